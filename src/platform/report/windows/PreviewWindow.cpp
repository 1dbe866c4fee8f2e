/*
 * Shows finished report pages one at a time and can send them to a printer. The buttons and the
 * zoom box only change the page number or the zoom factor through showPage() and setZoom(); both
 * clamp their value and then call render(), which draws the current page into a new image and
 * updates the page text. The pages are held by the window and are not laid out again for a
 * different zoom.
 */
#include "platform/report/windows/PreviewWindow.h"

#include "platform/report/windows/PrinterOutput.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarfin::report {

PreviewWindow::PreviewWindow(RenderedPages pages, const QString& title, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)) {
    setObjectName("Vorschau");
    setWindowTitle(title.isEmpty() ? QStringLiteral("Vorschau") : "Vorschau - " + title);
    auto* leiste = new QHBoxLayout;
    // Each button joins the toolbar as it is created, so the order of these calls is the order on
    // screen. That is why the page text is added between "back" and "forward".
    auto knopf = [&](const QString& name, const QString& text, const QString& tipp) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tipp);
        b->setAutoDefault(false);
        leiste->addWidget(b);
        return b;
    };
    QPushButton* erste = knopf("ErsteSeite", "|<", "Erste Seite");
    QPushButton* zurück = knopf("VorherigeSeite", "<", "Vorherige Seite");
    seitenText_ = new QLabel(this);
    seitenText_->setObjectName("SeitenText");
    leiste->addWidget(seitenText_);
    QPushButton* vor = knopf("NächsteSeite", ">", "Nächste Seite");
    QPushButton* letzte = knopf("LetzteSeite", ">|", "Letzte Seite");
    zoomWahl_ = new QComboBox(this);
    zoomWahl_->setObjectName("Zoom");
    for (int z : {50, 75, 100, 150, 200}) zoomWahl_->addItem(QString::number(z) + " %", z);
    // Entry 2 is 100 %. It is chosen before the signal is connected, so this does not draw
    // anything yet.
    zoomWahl_->setCurrentIndex(2);
    leiste->addWidget(new QLabel("Zoom:", this));
    leiste->addWidget(zoomWahl_);
    leiste->addStretch();
    QPushButton* drucken = knopf("Drucken", "&Drucken...", "Die Seiten auf einem Drucker ausgeben");
    QPushButton* schließen = knopf("Schließen", "&Schließen", "Die Vorschau schließen");

    // Created without a parent, because the scroll area takes ownership in setWidget().
    bild_ = new QLabel;
    bild_->setObjectName("Seite");
    bild_->setAlignment(Qt::AlignCenter);
    fläche_ = new QScrollArea(this);
    fläche_->setWidget(bild_);
    // Lets the label fill the visible area, so a page smaller than the window is centred on the
    // dark background.
    fläche_->setWidgetResizable(true);
    fläche_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(leiste);
    layout->addWidget(fläche_, 1);

    connect(erste, &QPushButton::clicked, this, [this] { showPage(0); });
    // The buttons need no range check of their own, since showPage() limits the number.
    connect(zurück, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(vor, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(letzte, &QPushButton::clicked, this, [this] { showPage(int(pages_.pages.size()) - 1); });
    connect(zoomWahl_, &QComboBox::currentIndexChanged, this, [this] { setZoom(zoomWahl_->currentData().toDouble()); });
    connect(drucken, &QPushButton::clicked, this, [this] { SeitenDruckenMitDialog(this, pages_); });
    connect(schließen, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 800);
    render();
}

// With three pages, a call with 3 stays on index 2, and -1 gives 0. Without pages the index is 0,
// for which pageImage() returns a blank sheet.
void PreviewWindow::showPage(int page) {
    page_ = qBound(0, page, qMax(0, int(pages_.pages.size()) - 1));
    render();
}

// The limits are wider than the choices in the zoom box, so other callers can go from 10 to 400
// percent.
void PreviewWindow::setZoom(double percent) {
    zoom_ = qBound(10.0, percent, 400.0);
    render();
}

// The size in pixels is cut to whole numbers: a page 210 mm wide at 96 dpi, about 3.78 dots per
// mm, becomes 793 pixels wide. An index outside the pages returns the white image without
// painting.
QImage PreviewWindow::pageImage(int page, double dotsPerMm) const {
    QImage bild(QSize(int(pages_.pageMm.width() * dotsPerMm), int(pages_.pageMm.height() * dotsPerMm)),
                QImage::Format_RGB32);
    bild.fill(Qt::white);
    if (page < 0 || page >= pages_.pages.size()) return bild;
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, pages_.pages[page], dotsPerMm);
    return bild;
}

// Has to run after each change of page or zoom, as the label shows a fixed picture. The page
// number is counted from 0 inside and shown from 1.
void PreviewWindow::render() {
    // 100 % shows the page at its real size on a screen of about 96 dpi.
    const double dotsPerMm = 96 / 25.4 * zoom_ / 100;
    bild_->setPixmap(QPixmap::fromImage(pageImage(page_, dotsPerMm)));
    seitenText_->setText(pages_.pages.isEmpty() ? QStringLiteral("Keine Seiten")
                                               : QString("Seite %1 von %2").arg(page_ + 1).arg(pages_.pages.size()));
}

} // namespace zarfin::report
