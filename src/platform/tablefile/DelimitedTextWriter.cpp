#include "platform/tablefile/TableFile.h"

#include "platform/system/CodePage.h"
#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"

#include <QFileInfo>
#include <QStringList>

namespace zarfin::tablefile {

namespace {

bool istText(FieldKind kind) { return kind == FieldKind::Text || kind == FieldKind::Memo; }

QString typName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Boolean: return QStringLiteral("Bit");
    case FieldKind::Byte: return QStringLiteral("Byte");
    case FieldKind::Short: return QStringLiteral("Short");
    case FieldKind::Long: return QStringLiteral("Long");
    case FieldKind::Currency: return QStringLiteral("Currency");
    case FieldKind::Single: return QStringLiteral("Single");
    case FieldKind::Double: return QStringLiteral("Double");
    case FieldKind::Date: return QStringLiteral("DateTime");
    case FieldKind::Memo: return QStringLiteral("Memo");
    case FieldKind::Text: break;
    }
    return QStringLiteral("Text");
}

// The text driver's description of one file: a section named after the file.
QString schemaAbschnitt(const QString& datei, const QList<Column>& spalten) {
    QStringList zeilen{u'[' + datei + u']', QStringLiteral("ColNameHeader=True"), QStringLiteral("CharacterSet=ANSI"),
                       QStringLiteral("Format=Delimited(;)"), QStringLiteral("DecimalSymbol=,")};
    for (qsizetype i = 0; i < spalten.size(); ++i)
        zeilen << QStringLiteral("Col%1=%2 %3").arg(i + 1).arg(quotedField(spalten[i].name), typName(spalten[i].kind));
    return zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

class DelimitedText final : public Writer {
public:
    explicit DelimitedText(const QString& path) : datei_(path), schema_(QFileInfo(path).dir().filePath(QStringLiteral("Schema.ini"))) {}

    bool begin(const QList<Column>& columns) override {
        spalten_ = columns;
        if (!datei_.open(QIODevice::WriteOnly)) return fehler(datei_);
        QStringList namen;
        for (const Column& c : columns) namen << quotedField(c.name);
        return zeile(namen.join(u';'));
    }

    bool row(const QVariantList& values) override {
        QStringList felder;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const FieldKind art = i < spalten_.size() ? spalten_[i].kind : FieldKind::Text;
            const QString text = cellText(values[i], art);
            felder << (istText(art) && !values[i].isNull() ? quotedField(text) : text);
        }
        return zeile(felder.join(u';'));
    }

    bool finish() override {
        if (!system::commitComplete(datei_)) return fehler(datei_);
        system::SharedSaveFile schema(schema_);
        if (!schema.open(QIODevice::WriteOnly)) return fehler(schema);
        const QString name = QFileInfo(datei_.fileName()).fileName();
        system::writeWhole(schema, system::fromUnicode(schemaAbschnitt(name, spalten_)));
        return system::commitComplete(schema) || fehler(schema);
    }

private:
    bool zeile(const QString& text) {
        return system::writeWhole(datei_, system::fromUnicode(text + QStringLiteral("\r\n"))) ||
               fehler(datei_);
    }
    bool fehler(const system::SharedSaveFile& datei) {
        error_ = datei.fileName() + QStringLiteral(": ") + datei.errorString();
        return false;
    }

    system::SharedSaveFile datei_;
    QString schema_;
    QList<Column> spalten_;
};

} // namespace

std::unique_ptr<Writer> delimitedTextWriter(const QString& path) { return std::make_unique<DelimitedText>(path); }

} // namespace zarfin::tablefile
