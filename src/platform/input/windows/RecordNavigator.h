// The record navigator: buttons for the first, previous page, previous, next,
// next page and last record around a caption field; it asks for the moves and
// the window moves its data.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace zarfin::input {

class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    // The parts of the navigator, numbered as its tool tips know them.
    enum Part { First = 3, Last = 4, PreviousPage = 5, NextPage = 6, Previous = 7, Next = 8 };

    explicit RecordNavigator(QWidget* parent = nullptr);

    // Records a page button moves.
    void setPageStep(int records) { pageStep_ = records; }
    int pageStep() const { return pageStep_; }
    void setCaption(const QString& caption);
    QString caption() const;
    QToolButton* button(Part part) const;
    void setColours(const QColor& text, const QColor& back);

signals:
    // The number of records to move (a page step for the page buttons);
    // First and Last move to the ends.
    void Move(int part, int records);

private:
    QLabel* caption_;
    QString text_;
    int pageStep_ = 10;
};

} // namespace zarfin::input
