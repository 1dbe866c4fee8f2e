// SELECT ... INTO [name] IN '<location>' '<type>;' FROM ...: the rows of the
// SELECT go into a text, HTML or Excel file through the file writers. OLE
// fields are left out, as the engine's own writers did.
#include "platform/jet/DatabaseImpl.h"

#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"
#include "platform/jet/Sqlite.h"
#include "platform/tablefile/TableFile.h"

#include <QDir>
#include <QFileInfo>

namespace zarfin::jet::detail {

namespace {

tablefile::FieldKind artDesFelds(int jetType) {
    using tablefile::FieldKind;
    switch (jetType) {
    case dbBoolean: return FieldKind::Boolean;
    case dbByte: return FieldKind::Byte;
    case dbInteger: return FieldKind::Short;
    case dbLong: return FieldKind::Long;
    case dbCurrency: return FieldKind::Currency;
    case dbSingle: return FieldKind::Single;
    case dbDouble: return FieldKind::Double;
    case dbDate: return FieldKind::Date;
    case dbMemo: return FieldKind::Memo;
    default: return FieldKind::Text;
    }
}

// Paths in statements may be written with "\".
QString dateiPfad(const QString& pfad) { return QString(pfad).replace(u'\\', u'/'); }

QString zielDatei(const sql::ExportTarget& ziel) {
    if (ziel.type == u"EXCEL 5.0;") return dateiPfad(ziel.location);
    return QDir(dateiPfad(ziel.location)).filePath(ziel.table);
}

std::unique_ptr<tablefile::Writer> writerFür(const sql::ExportTarget& ziel) {
    if (ziel.type == u"EXCEL 5.0;") return tablefile::xlsxWriter(zielDatei(ziel), ziel.table);
    if (ziel.type == u"HTML EXPORT;") return tablefile::htmlWriter(zielDatei(ziel), QFileInfo(ziel.table).completeBaseName());
    return tablefile::delimitedTextWriter(zielDatei(ziel));
}

[[noreturn]] void schreibfehler(const tablefile::Writer& writer) {
    throw JetError(kDiskError, errorText(kDiskError) + u' ' + writer.errorString());
}

} // namespace

// Like the engine, an existing file is never overwritten: callers delete it first.
void DatabaseImpl::exportInto(const sql::Translation& t) {
    if (QFileInfo::exists(zielDatei(*t.exportTarget))) raise(kTableExists, t.exportTarget->table);
    Statement s(db(), t.sql);
    const bool zeile = s.step();
    QList<int> spalten, typen;
    QList<tablefile::Column> namen;
    for (int i = 0; i < s.columnCount(); ++i) {
        long größe = 0;
        const int typ = fieldTypeOf(s, i, [this](const QString& schema) { return catalogFor(schema); }, &größe);
        if (typ == dbLongBinary || typ == dbBinary) continue;
        spalten << i;
        typen << typ;
        namen << tablefile::Column{s.columnName(i), artDesFelds(typ)};
    }
    std::unique_ptr<tablefile::Writer> writer = writerFür(*t.exportTarget);
    if (!writer->begin(namen)) schreibfehler(*writer);
    qint64 zeilen = 0;
    QVariantList werte;
    for (bool da = zeile; da; da = s.step()) {
        werte.clear();
        for (qsizetype n = 0; n < spalten.size(); ++n) werte << s.value(spalten[n], typen[n]);
        if (!writer->row(werte)) schreibfehler(*writer);
        ++zeilen;
    }
    if (!writer->finish()) {
        if (!writer->refusal().isEmpty()) throw JetError(kGenericError, writer->refusal());
        schreibfehler(*writer);
    }
    recordsAffected = zeilen;
}

} // namespace zarfin::jet::detail
