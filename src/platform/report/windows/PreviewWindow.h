// The engine's preview window: the pages of a preview file one by one, zoom,
// page navigation and print from the preview.
#pragma once

#include "platform/report/Pages.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QSpinBox;
class QComboBox;

namespace zarfin::report {

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(RenderedPages pages, const QString& title, QWidget* parent = nullptr);

    int currentPage() const { return page_; }
    void showPage(int page);       // from 0
    void setZoom(double percent);
    double zoom() const { return zoom_; }
    // The page as shown, for tests and the print from the preview.
    QImage pageImage(int page, double dotsPerMm) const;
    const RenderedPages& pages() const { return pages_; }

private:
    void render();

    RenderedPages pages_;
    int page_ = 0;
    double zoom_ = 100;
    QLabel* bild_ = nullptr;
    QLabel* seitenText_ = nullptr;
    QScrollArea* fläche_ = nullptr;
    QComboBox* zoomWahl_ = nullptr;
};

} // namespace zarfin::report
