/*
 * Builds a dialog around a nested main window: the picture panel is its central widget, and a
 * BarView shows the bar with the status band in it. Font and band are set before the view is made
 * and rebuilt; the picture comes later from the caller.
 */
#include "shell/windows/GrfAnz.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/windows/FensterPosition.h"
#include "platform/bars/windows/BarView.h"
#include "platform/input/windows/PicturePanel.h"

#include <QMainWindow>
#include <QVBoxLayout>

namespace zarfin {

GrfAnz::GrfAnz(QWidget* parent) : QDialog(parent) {
    setObjectName("GrfAnz");
    setWindowTitle(QStringLiteral("Grafikanzeige"));

    // The bar needs a main window to dock to; it lives inside the dialog.
    hülle_ = new QMainWindow(this);
    // QMainWindow makes itself a top-level window even with a parent; this flag turns it back into
    // a child the layout can hold.
    hülle_->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hülle_);

    ActiveBar21.fontFamily = SymbolleistenSchrift.name;
    ActiveBar21.fontPointSize = SymbolleistenSchrift.punkte;
    bars::Band& msb = ActiveBar21.addBand("msb", bars::BandKind::Status);
    msb.add(1, "Hilfstext");
    connect(&ActiveBar21, &bars::Bar::bandOpen, this, [](const QString&, bool& cancel) { cancel = true; });

    VideoSoftElastic1 = new input::PicturePanel(hülle_);
    VideoSoftElastic1->setObjectName("VideoSoftElastic1");
    hülle_->setCentralWidget(VideoSoftElastic1);
    ActiveBar21View = new bars::BarView(ActiveBar21, *hülle_);
    ActiveBar21View->rebuild();
    FensterPosition(this, false);
}

void GrfAnz::done(int result) {
    FensterPosition(this, true);
    QDialog::done(result);
}

} // namespace zarfin
