/*
 * Records drawing steps in a Page, stores and reloads whole page sets as a preview file, and
 * replays them on a painter. Text, lines, rectangles and pictures become DrawOps in the order they
 * were added, and paintPage() draws them in that order, so later ones cover earlier ones.
 * pdfBytes() uses the same replay, which keeps preview and PDF alike. The writer and the reader of
 * the preview file must agree on the order of fields.
 */
#include "platform/report/Pages.h"

#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace zarfin::report {

namespace {
constexpr quint32 vorschauKennung = 0x5A524C4C;   // "ZRLL"
// Must be raised when the stored fields change: the reader accepts this number only and would
// misread another layout.
constexpr quint32 vorschauVersion = 2;
} // namespace

bool writePreviewFile(const RenderedPages& pages, const QString& path) {
    system::SharedSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Fixes how Qt encodes fonts, colours and images, so a file stays readable under a later Qt.
    // The reader sets the same version.
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_4);
    s << vorschauKennung << vorschauVersion << pages.pageMm << quint32(pages.pages.size());
    for (const Page& p : pages.pages) {
        s << p.fonts << quint32(p.ops.size());
        for (const DrawOp& o : p.ops) {
            s << quint8(o.kind) << o.rect << o.text << o.font << o.pen << o.fill;
            if (o.kind == DrawOp::Image) s << o.image;
        }
    }
    // Write errors collect in the stream's status, so one check before the commit covers the steps
    // above.
    return s.status() == QDataStream::Ok && system::commitComplete(f);
}

std::optional<RenderedPages> readPreviewFile(const QString& path) {
    QFile f;
    QString verweigert;
    if (!system::openToRead(f, path, &verweigert)) {
        if (!verweigert.isEmpty()) errorlog::record(QStringLiteral("Vorschau"), 0, verweigert);
        return std::nullopt;
    }
    if (f.size() > kPreviewFileLimit) {
        errorlog::record(QStringLiteral("Vorschau"), 0, system::tooLargeToRead(path, f.size(), kPreviewFileLimit));
        return std::nullopt;
    }
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 kennung = 0, version = 0, anzahl = 0;
    RenderedPages pages;
    s >> kennung >> version >> pages.pageMm >> anzahl;
    if (s.status() != QDataStream::Ok || kennung != vorschauKennung || version != vorschauVersion) return std::nullopt;
    for (quint32 i = 0; i < anzahl; ++i) {
        Page p;
        quint32 schritte = 0;
        s >> p.fonts >> schritte;
        // The count comes from the file and may be far larger than its contents; checking the
        // status ends the loop as soon as the data runs out.
        for (quint32 k = 0; k < schritte && s.status() == QDataStream::Ok; ++k) {
            DrawOp o;
            quint8 art = 0;
            s >> art >> o.rect >> o.text >> o.font >> o.pen >> o.fill;
            // The kind is checked before the cast to the enum. With two fonts on the page, a font
            // index of 2 is already refused.
            if (art > DrawOp::Image || o.font >= p.fonts.size()) return std::nullopt;
            o.kind = DrawOp::Kind(art);
            if (o.kind == DrawOp::Image) s >> o.image;
            p.ops << o;
        }
        if (s.status() != QDataStream::Ok) return std::nullopt;
        pages.pages << p;
    }
    return pages;
}

void Page::text(QPointF baseline, const QString& text, const QFont& font) {
    // Equal fonts are stored once per page, and the steps refer to them by index.
    qsizetype i = fonts.indexOf(font);
    if (i < 0) {
        fonts << font;
        i = fonts.size() - 1;
    }
    DrawOp o;
    o.rect = QRectF(baseline, QSizeF());
    o.text = text;
    o.font = qint32(i);
    ops << o;
}

void Page::line(QPointF from, QPointF to, double width) {
    DrawOp o;
    o.kind = DrawOp::Line;
    // The two corners are kept unnormalised, so a line running up or to the left keeps its
    // direction.
    o.rect = QRectF(from, to);
    o.pen = width;
    ops << o;
}

void Page::rect(const QRectF& r, double width, const QColor& fill) {
    DrawOp o;
    o.kind = DrawOp::Rect;
    o.rect = r;
    o.pen = width;
    o.fill = fill;
    ops << o;
}

void Page::image(const QRectF& r, const QImage& image) {
    DrawOp o;
    o.kind = DrawOp::Image;
    o.rect = r;
    o.image = image;
    ops << o;
}

void paintPage(QPainter& painter, const Page& page, double dotsPerMm) {
    painter.save();
    // The steps are in tenths of a millimetre. At 600 dpi, 23.62 dots per millimetre give a factor
    // of 2.362; pen widths and fonts scale with it.
    painter.scale(dotsPerMm / unitsPerMm, dotsPerMm / unitsPerMm);
    qint32 schrift = -1;
    for (const DrawOp& o : page.ops) {
        switch (o.kind) {
        case DrawOp::Text:
            if (o.font != schrift) {
                schrift = o.font;
                painter.setFont(page.fonts.value(o.font));
            }
            painter.setPen(Qt::black);
            painter.drawText(o.rect.topLeft(), o.text);
            break;
        case DrawOp::Line:
            painter.setPen(QPen(Qt::black, o.pen));
            painter.drawLine(o.rect.topLeft(), o.rect.bottomRight());
            break;
        case DrawOp::Rect:
            // A pen of width 0 would still draw a thin line in Qt, so no outline needs NoPen.
            painter.setPen(o.pen > 0 ? QPen(Qt::black, o.pen) : QPen(Qt::NoPen));
            painter.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(o.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case DrawOp::Image: painter.drawImage(o.rect, o.image); break;
        }
    }
    painter.restore();
}

QByteArray pdfBytes(const RenderedPages& pages, const PdfInfo& info) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the painter and then the writer before bytes is returned, so
        // the PDF is complete by then.
        QPdfWriter pdf(&puffer);
        pdf.setCreator(QStringLiteral("Zarfin"));
        pdf.setTitle(info.title);
        if (info.pdfa) pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(pages.pageMm, QPageSize::Millimeter));
        // Without margins the painter's origin is the corner of the sheet, which the page
        // coordinates count from.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf)) return {};
        const double dotsPerMm = pdf.resolution() / 25.4;
        for (qsizetype i = 0; i < pages.pages.size(); ++i) {
            // The writer starts with a page already open; a new one is needed only from the second
            // on.
            if (i > 0) pdf.newPage();
            paintPage(painter, pages.pages[i], dotsPerMm);
        }
        painter.end();
    }
    return bytes;
}

} // namespace zarfin::report
