// Where the general import reads from: a dBASE III or IV file, an Access file
// (or a file of our own format) or a ";"-separated text file. Every database
// source is read only, through one interface: its tables without system
// objects, their fields with type and size, their indexes and their rows in
// order. Opening failures throw a JetError with the engine's number and text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class QFile;

namespace zarfin {

namespace jet {
class Database;
}

// The kinds of `importformat`.
enum Importformat : int { kDbaseIII = 1, kDbaseIV = 2, kAccess = 3, kTextdatei = 4 };

struct Quellfeld {
    QString Name;
    int Typ = 0;     // the engine's field type (jet::dbText ...)
    long Größe = 0;  // characters of a text field
};

class Importquelle {
public:
    virtual ~Importquelle() = default;
    // Sorted by name.
    virtual QStringList Tabellen() const = 0;
    // In field order; JetError 3078 for a table the source lacks.
    virtual QList<Quellfeld> Felder(const QString& tabelle) const = 0;
    virtual QStringList Indizes(const QString& tabelle) const = 0;
    // Every row in the table's order, values in field order (Null invalid; a
    // stored text its field's type cannot read as UnlesbarerWert). An exception
    // thrown by `zeile` ends the reading and passes on.
    virtual void Lesen(const QString& tabelle, const std::function<void(const QVariantList&)>& zeile) const = 0;
};

// A value as the source stores it that its field's type cannot read (a dBASE
// number field holding "zwoelf"): the run refuses the record, naming it.
QVariant UnlesbarerWert(const QString& text);
// The stored text of such a value; none for any other value.
std::optional<QString> UnlesbarerText(const QVariant& wert);

// Opens a source file the user picked for reading: a pipe or device under the
// name is never waited on, another user's link never followed. Throws JetError:
// 3024 where nothing stands there, 3051 naming what stands there otherwise.
void QuelldateiÖffnen(QFile& datei, const QString& pfad);

// A dBASE III or IV table with its memo file; the one table is named after the
// file up to its first ".".
std::unique_ptr<Importquelle> DbaseQuelle(const QString& datei);
// A file of our own format through the engine, opened read-only in the workspace.
std::unique_ptr<Importquelle> Datenbankquelle(const QString& datei);
// An open database of the engine (the company database as the wizard's target list).
std::unique_ptr<Importquelle> Datenbankquelle(const jet::Database& datenbank);
// A Jet (Access) file through mdbtools.
std::unique_ptr<Importquelle> MdbQuelle(const QString& datei);
// An Access file: one of our own format through the engine, any other through mdbtools.
std::unique_ptr<Importquelle> AccessQuelle(const QString& datei);

// Table names in the order of German text, without regard to case.
QStringList NachNamenSortiert(QStringList namen);

// The file name behind the last separator, up to its first ".".
QString QuelltabellenName(const QString& pfad);

// The same file by canonical path (links and other path forms resolved).
bool GleicheDatei(const QString& a, const QString& b);

struct GeöffneteImportquelle {
    std::unique_ptr<Importquelle> Quelle; // none for a text file
    QStringList Tabellen;                 // empty: nothing could be opened
};

// Opens the source of the kind at the path and lists its tables; refuses the
// company database and tells every failure through the dialogs. `gespeichert`: the
// path comes from a definition stored in the company file, a colleague's word: a
// database or table file is opened only where each who may change the company file
// may read it.
GeöffneteImportquelle ImportquelleÖffnen(int importformat, const QString& pfad, bool gespeichert = false);

} // namespace zarfin
