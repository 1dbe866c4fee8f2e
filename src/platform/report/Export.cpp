/*
 * Reads the text operations of rendered pages back into lines and cells and writes them as RTF, an
 * xlsx workbook or XML. writeTextExport chooses the writer, and all three get their lines from
 * zeilenDerSeite, so they agree on which texts share a line and in what order they stand. RTF and
 * XML go into one save file that is committed as the last step, while the workbook writer receives
 * the path itself.
 */
#include "platform/report/Export.h"

#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"
#include "platform/tablefile/TableFile.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <map>

namespace zarfin::report {

namespace {

struct Zelle {
    double x = 0;
    QString text;
};
struct Zeile {
    double y = 0;
    QList<Zelle> zellen;
};

// Texts whose baselines lie within half a millimetre share a line.
QList<Zeile> zeilenDerSeite(const Page& seite) {
    std::map<long, Zeile> zeilen;
    for (const DrawOp& o : seite.ops) {
        if (o.kind != DrawOp::Text || o.text.trimmed().isEmpty()) continue;
        // The key is the top edge in steps of half a millimetre: 9.8 mm gives 19.6 and 10.1 mm
        // gives 20.2, both rounded to 20 and so one line, while 10.3 mm gives 21. The map's key
        // order later puts the lines from top to bottom, whatever order they were drawn in.
        const long schlüssel = std::lround(o.rect.top() / (unitsPerMm / 2));
        Zeile& z = zeilen[schlüssel];
        z.y = o.rect.top() / unitsPerMm;
        z.zellen << Zelle{o.rect.left() / unitsPerMm, o.text};
    }
    QList<Zeile> liste;
    for (auto& [schlüssel, z] : zeilen) {
        // Stable, so texts with the same left edge keep their drawing order.
        std::stable_sort(z.zellen.begin(), z.zellen.end(), [](const Zelle& a, const Zelle& b) { return a.x < b.x; });
        liste << z;
    }
    return liste;
}

QByteArray rtfText(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (c == '\\' || c == '{' || c == '}') out += '\\' + QByteArray(1, char(u));
        else if (u < 0x80) out += char(u);
        else out += "\\u" + QByteArray::number(qint16(u)) + "?";
    }
    return out;
}

QByteArray rtf(const RenderedPages& pages) {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\n";
    for (qsizetype i = 0; i < pages.pages.size(); ++i) {
        if (i > 0) out += "\\page\n";
        for (const Zeile& z : zeilenDerSeite(pages.pages[i])) {
            QByteArrayList zellen;
            for (const Zelle& c : z.zellen) zellen << rtfText(c.text);
            out += zellen.join("\\tab ") + "\\par\n";
        }
    }
    return out + "}\n";
}

// One sheet row per line of text, one cell per text in it.
bool xls(const RenderedPages& pages, const QString& path) {
    const std::unique_ptr<tablefile::Writer> blatt = tablefile::xlsxWriter(path, QStringLiteral("Report"));
    if (!blatt->begin({})) return false;
    for (const Page& seite : pages.pages) {
        for (const Zeile& z : zeilenDerSeite(seite)) {
            QVariantList zellen;
            for (const Zelle& c : z.zellen) zellen << c.text;
            if (!blatt->row(zellen)) return false;
        }
    }
    return blatt->finish();
}

void xml(QXmlStreamWriter& w, const RenderedPages& pages) {
    w.writeStartElement("Report");
    for (qsizetype i = 0; i < pages.pages.size(); ++i) {
        w.writeStartElement("Seite");
        w.writeAttribute("Nr", QString::number(i + 1));
        for (const Zeile& z : zeilenDerSeite(pages.pages[i])) {
            w.writeStartElement("Zeile");
            w.writeAttribute("y", QString::number(z.y, 'f', 1));
            for (const Zelle& c : z.zellen) {
                w.writeStartElement("Text");
                w.writeAttribute("x", QString::number(c.x, 'f', 1));
                w.writeCharacters(c.text);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

} // namespace

bool isTextExportFormat(const QString& format) {
    const QString f = format.toUpper();
    return f == "RTF" || f == "XLS" || f == "XML";
}

bool writeTextExport(const RenderedPages& pages, const QString& format, const QString& path) {
    const QString f = format.toUpper();
    if (!isTextExportFormat(f)) return false;
    if (f == "XLS") return xls(pages, path);
    system::SharedSaveFile datei(path);
    if (!datei.open(QIODevice::WriteOnly)) return false;
    if (f == "RTF") {
        system::writeWhole(datei, rtf(pages));
    } else {
        QXmlStreamWriter w(&datei);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        xml(w, pages);
        w.writeEndDocument();
        // The stream writer remembers a failed write, so one check after the end of the document
        // covers every element; on failure the file is left uncommitted.
        if (w.hasError()) return false;
    }
    return system::commitComplete(datei);
}

} // namespace zarfin::report
