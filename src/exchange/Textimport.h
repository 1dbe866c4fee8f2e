// The general import's run for a ";"-separated text file whose first line names
// its fields: every further line adds a row to the target table, or changes the
// row the line's search value finds when there are assignments for existing
// rows. Values are converted by the target field's type. One transaction: a
// duplicate key or a value its field cannot take refuses only its line, any
// other error rolls the whole run back.
#pragma once

#include "exchange/Importziel.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace zarfin {

struct TextImportAuftrag : ImportAuftrag {
    QString Datei;
    QStringList Quellfelder;          // the names of the file's first line, in order
};

// The 1-based place of the name among the source fields without regard to case; 0 when missing.
int QuellfeldPosition(const QStringList& quellfelder, const QString& feldname);

// The value a source text gives a field of the type and size; none for types
// that take no imported value. Throws a JetError when the text does not convert.
std::optional<QVariant> ImportWert(const QString& text, int feldtyp, long feldgröße);

// The names the file's first line gives, in column order; none when the file
// has no readable or a blank first line. `Fehler` (when given) gets the message
// for a file refused by its encoding, else "".
QStringList TextdateiFeldnamen(const QString& datei, QString* Fehler = nullptr);

// Runs the import; its message holds the result or the error, for the window to show.
ImportErgebnis TextdateiImportieren(const TextImportAuftrag& auftrag);

} // namespace zarfin
