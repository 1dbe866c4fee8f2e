// The record navigator: buttons for the first, previous page, previous, next,
// next page and last record around a caption area. It moves nothing itself: a
// click asks the window to move, which then sets the caption. The parts under
// the mouse carry the codes the navigator's tips are chosen by.
#pragma once

#include <QStyle>
#include <QWidget>

class QLabel;
class QToolButton;

namespace zarfin::grid {

// Codes of the navigator's parts.
namespace Navigatorteil {
enum : int { Beschriftung = 1, Erster = 3, Letzter = 4, SeiteZurück = 5, SeiteVor = 6, Vorheriger = 7, Nächster = 8 };
}

class SSDBData : public QWidget {
    Q_OBJECT
public:
    explicit SSDBData(QWidget* parent = nullptr);

    void setCaption(const QString& text);
    QString caption() const;
    // The field whose value the window shows as caption in browse mode.
    QString captionField;
    void setColours(const QColor& hintergrund, const QColor& text);
    // The code of the part under a point of the navigator, 0 for none.
    int teilBei(const QPoint& punkt) const;

signals:
    void Bewegen(int teil);
    // Mouse over the navigator, for its tips.
    void Mausbewegung(const QPoint& punkt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* knopf(int teil, QStyle::StandardPixmap symbol, const QString& name);
    QLabel* caption_;
};

} // namespace zarfin::grid
