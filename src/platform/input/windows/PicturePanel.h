// A panel that shows a picture, placed by its picture position: 0 top left
// unscaled, 4 centred, 9 stretched to the panel, 11 zoomed with its proportions.
#pragma once

#include <QImage>
#include <QWidget>

namespace zarfin::input {

class PicturePanel : public QWidget {
    Q_OBJECT
public:
    enum Position { TopLeft = 0, Centred = 4, Stretched = 9, Zoomed = 11 };

    explicit PicturePanel(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    QImage picture() const { return picture_; }
    void setPicturePos(int position);
    int picturePos() const { return position_; }
    // Where the picture is drawn in the panel.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    int position_ = Zoomed;
};

} // namespace zarfin::input
