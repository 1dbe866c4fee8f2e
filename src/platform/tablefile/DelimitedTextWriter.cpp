#include "platform/tablefile/TableFile.h"

#include "platform/system/CodePage.h"
#include "platform/system/FileAccess.h"
#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"

#include <QFileInfo>
#include <QStringList>
#include <cerrno>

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

// A section header "[name]", blanks around it allowed; empty for any other line.
QString abschnittsname(const QByteArray& zeile) {
    const QByteArray t = zeile.trimmed();
    return t.size() > 2 && t.startsWith('[') && t.endsWith(']') ? system::toUnicode(t.mid(1, t.size() - 2)) : QString();
}

// The file's section takes the place of its old one (the name compared without
// regard to case, as the text driver does) or is added at the end; the other
// sections and lines of a user's "Schema.ini" stay byte for byte.
QByteArray abschnittEinsetzen(const QByteArray& alt, const QString& datei, const QByteArray& abschnitt) {
    QByteArray neu;
    bool eingesetzt = false, imAbschnitt = false;
    const auto einsetzen = [&] {
        if (!neu.isEmpty() && !neu.endsWith('\n')) neu += "\r\n";
        neu += abschnitt;
        eingesetzt = true;
    };
    for (qsizetype anfang = 0; anfang < alt.size();) {
        const qsizetype ende = alt.indexOf('\n', anfang);
        const qsizetype nächste = ende < 0 ? alt.size() : ende + 1;
        const QByteArray zeile = alt.mid(anfang, nächste - anfang);
        anfang = nächste;
        if (const QString name = abschnittsname(zeile); !name.isEmpty())
            imAbschnitt = name.compare(datei, Qt::CaseInsensitive) == 0;
        if (!imAbschnitt) neu += zeile;
        else if (!eingesetzt) einsetzen();
    }
    if (!eingesetzt) einsetzen();
    return neu;
}

// The largest "Schema.ini" read: the text driver's descriptions take kilobytes.
constexpr qint64 kSchemaGrenze = qint64(4) << 20;

class DelimitedText final : public Writer {
public:
    explicit DelimitedText(const QString& path) : datei_(path), schema_(QFileInfo(path).dir().filePath(QStringLiteral("Schema.ini"))) {}

    bool begin(const QList<Column>& columns) override {
        spalten_ = columns;
        if (!datei_.open(QIODevice::WriteOnly)) return fehler(datei_);
        QStringList namen, felder;
        for (const Column& c : columns) {
            namen << c.name;
            felder << quotedField(c.name);
        }
        return zeile(namen, felder);
    }

    bool row(const QVariantList& values) override {
        QStringList texte, felder;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const FieldKind art = i < spalten_.size() ? spalten_[i].kind : FieldKind::Text;
            const QString text = cellText(values[i], art);
            texte << text;
            felder << (istText(art) && !values[i].isNull() ? quotedField(text) : text);
        }
        return zeile(texte, felder);
    }

    bool finish() override {
        // A value that would arrive with "?" for its letters refuses the file; an older one stays.
        if (verlust_.rows > 0) {
            datei_.cancelWriting();
            error_ = refusal_ = system::codePageLossMessage(datei_.fileName(), verlust_);
            return false;
        }
        // The sections of a "Schema.ini" there are kept; one that cannot be read (a
        // colleague's link, a pipe, a huge file) leaves the older files as they were.
        QByteArray alt;
        if (QString verweigert; !system::readWhole(schema_, kSchemaGrenze, &alt, &verweigert) &&
                                (!verweigert.isEmpty() || errno != ENOENT)) {
            datei_.cancelWriting();
            error_ = verweigert.isEmpty() ? schema_ + QStringLiteral(": ") + qt_error_string(errno) : verweigert;
            return false;
        }
        if (!system::commitComplete(datei_)) return fehler(datei_);
        system::SharedSaveFile schema(schema_);
        if (!schema.open(QIODevice::WriteOnly)) return fehler(schema);
        const QString name = QFileInfo(datei_.fileName()).fileName();
        system::writeWhole(schema, abschnittEinsetzen(alt, name, system::fromUnicode(schemaAbschnitt(name, spalten_))));
        return system::commitComplete(schema) || fehler(schema);
    }

private:
    // `werte` as the row's values are, `felder` as the file writes them.
    bool zeile(const QStringList& werte, const QStringList& felder) {
        verlust_.noteRow(++zeilen_, werte);
        return system::writeWhole(datei_, system::fromUnicode(felder.join(u';') + QStringLiteral("\r\n"))) ||
               fehler(datei_);
    }
    bool fehler(const system::SharedSaveFile& datei) {
        error_ = datei.fileName() + QStringLiteral(": ") + datei.errorString();
        return false;
    }

    system::SharedSaveFile datei_;
    QString schema_;
    QList<Column> spalten_;
    system::CodePageLoss verlust_;
    qint64 zeilen_ = 0;
};

} // namespace

std::unique_ptr<Writer> delimitedTextWriter(const QString& path) { return std::make_unique<DelimitedText>(path); }

} // namespace zarfin::tablefile
