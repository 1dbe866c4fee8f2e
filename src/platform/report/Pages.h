// Rendered pages of one print: what each page draws, in tenths of a
// millimetre, the preview file (".LL": the pages themselves, so it shows again
// anywhere) and the PDF written from them.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

namespace zarfin::report {

// Drawing units of the pages: tenths of a millimetre.
constexpr double unitsPerMm = 10;

// One drawing step of a page. Text: rect's top left is the baseline's start.
// Line: from rect's top left to its bottom right.
struct DrawOp {
    enum Kind : quint8 { Text, Line, Rect, Image };
    Kind kind = Text;
    QRectF rect;
    QString text;
    qint32 font = -1;     // index into the page's fonts
    double pen = 0;       // line width; 0: no outline
    QColor fill;          // invalid: none
    QImage image;
};

struct Page {
    QList<QFont> fonts;
    QList<DrawOp> ops;

    void text(QPointF baseline, const QString& text, const QFont& font);
    void line(QPointF from, QPointF to, double width);
    void rect(const QRectF& r, double width, const QColor& fill);
    void image(const QRectF& r, const QImage& image);
};

struct RenderedPages {
    QSizeF pageMm{210, 297};
    QList<Page> pages;
};

bool writePreviewFile(const RenderedPages& pages, const QString& path);
// The largest preview file read: many pages with their pictures take a few hundred megabytes.
inline constexpr qint64 kPreviewFileLimit = qint64(512) << 20;
std::optional<RenderedPages> readPreviewFile(const QString& path);

struct PdfInfo {
    QString title;
    bool pdfa = false;   // no transparency, as PDF/A-1 demands
};
// The pages as a PDF file's bytes; empty when they cannot be drawn.
QByteArray pdfBytes(const RenderedPages& pages, const PdfInfo& info = {});

// Draws one page onto a painter whose device has `dotsPerMm` pixels per millimetre.
void paintPage(QPainter& painter, const Page& page, double dotsPerMm);

} // namespace zarfin::report
