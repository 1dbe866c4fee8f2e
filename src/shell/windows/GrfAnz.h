// The picture viewer "Grafikanzeige": the picture of a picture element in a
// window of its own, with the caller's text in the status band.
#pragma once

#include "platform/bars/Bar.h"

#include <QDialog>

class QMainWindow;

namespace zarfin {
namespace bars { class BarView; }
namespace input { class PicturePanel; }

class GrfAnz : public QDialog {
    Q_OBJECT
public:
    explicit GrfAnz(QWidget* parent = nullptr);

    // Band "msb" with the text tool "Hilfstext"; it opens no other bands.
    bars::Bar ActiveBar21;
    // The client area of the bar; the caller sets its picture and alignment.
    input::PicturePanel* VideoSoftElastic1;
    bars::BarView* ActiveBar21View;

    void done(int result) override;

private:
    QMainWindow* hülle_;
};

} // namespace zarfin
