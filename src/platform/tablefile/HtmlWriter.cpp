/*
 * Streams typed rows into a single HTML table as they arrive. begin() opens the save file, writes
 * everything above the first data row and leaves the table body open. Each row() adds to that
 * body, and finish() closes it and commits. All three share the stream writer and the save file,
 * so begin() has to succeed first.
 */
#include "platform/tablefile/TableFile.h"

#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"
#include <QXmlStreamWriter>

namespace zarfin::tablefile {

namespace {

// Written as well-formed XML, so XML tools read the page as well as browsers.
class HtmlTable final : public Writer {
public:
    HtmlTable(const QString& path, const QString& caption) : datei_(path), titel_(caption) {}

    bool begin(const QList<Column>& columns) override {
        spalten_ = columns;
        if (!datei_.open(QIODevice::WriteOnly)) return fehler();
        w_.setDevice(&datei_);
        w_.writeDTD(QStringLiteral("<!DOCTYPE html>"));
        w_.writeStartElement(QStringLiteral("html"));
        w_.writeAttribute(QStringLiteral("lang"), QStringLiteral("de"));
        w_.writeStartElement(QStringLiteral("head"));
        // The tag of an empty element stays open until the next write, so the charset attribute
        // that follows still lands in it.
        w_.writeEmptyElement(QStringLiteral("meta"));
        w_.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
        w_.writeTextElement(QStringLiteral("title"), titel_);
        w_.writeEndElement();
        w_.writeStartElement(QStringLiteral("body"));
        w_.writeStartElement(QStringLiteral("table"));
        w_.writeAttribute(QStringLiteral("border"), QStringLiteral("1"));
        w_.writeTextElement(QStringLiteral("caption"), titel_);
        w_.writeStartElement(QStringLiteral("thead"));
        w_.writeStartElement(QStringLiteral("tr"));
        for (const Column& c : columns) w_.writeTextElement(QStringLiteral("th"), c.name);
        w_.writeEndElement();
        w_.writeEndElement();
        w_.writeStartElement(QStringLiteral("tbody"));
        return !w_.hasError() || fehler();
    }

    bool row(const QVariantList& values) override {
        w_.writeStartElement(QStringLiteral("tr"));
        // Cells beyond the column list are still written, formatted as Text: there 2.5 gives
        // "2,5", while in a Currency column it gives "2,50".
        for (qsizetype i = 0; i < values.size(); ++i)
            w_.writeTextElement(QStringLiteral("td"), cellText(values[i], i < spalten_.size() ? spalten_[i].kind : FieldKind::Text));
        w_.writeEndElement();
        return !w_.hasError() || fehler();
    }

    bool finish() override {
        // Closes tbody, table, body and html, which begin() left open; it must come before the
        // commit, or the finished page would lack its end tags.
        w_.writeEndDocument();
        if (w_.hasError()) return fehler();
        return system::commitComplete(datei_) || fehler();
    }

private:
    bool fehler() {
        error_ = datei_.fileName() + QStringLiteral(": ") + datei_.errorString();
        return false;
    }

    system::SharedSaveFile datei_;
    QString titel_;
    QXmlStreamWriter w_;
    QList<Column> spalten_;
};

} // namespace

std::unique_ptr<Writer> htmlWriter(const QString& path, const QString& caption) { return std::make_unique<HtmlTable>(path, caption); }

} // namespace zarfin::tablefile
