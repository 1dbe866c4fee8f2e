// A database of our own format as an import source: its tables without system
// objects, read in one pass each. A file is opened read-only in the company
// database's workspace and closed with the source.
#include "exchange/Importquelle.h"

#include "core/DateiHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Errors.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"


namespace zarfin {

namespace {

// The shared body of both factories. Every reading method goes through db_, and eigene_ alone
// decides whether the destructor closes that database.
class Enginequelle final : public Importquelle {
public:
    Enginequelle(jet::Database datenbank, bool eigene) : db_(std::move(datenbank)), eigene_(eigene) {}
    ~Enginequelle() override {
        if (!eigene_) return;
        // An exception leaving a destructor would end the program, so a failed Close is only
        // logged.
        try {
            db_.Close();
        } catch (const std::exception& fehler) {
            jet::logIgnored(QStringLiteral("AllgImp.QuelleSchließen"), fehler);
        }
    }

    QStringList Tabellen() const override {
        QStringList namen;
        for (const jet::TableDef& t : db_.TableDefs())
            if ((t.Attributes() & jet::dbSystemObject) == 0) namen.append(t.Name());
        return NachNamenSortiert(namen);
    }

    QList<Quellfeld> Felder(const QString& tabelle) const override {
        QList<Quellfeld> felder;
        for (const jet::Field& f : tabelleDef(tabelle).Fields()) felder.append({f.Name(), f.Type(), f.Size()});
        return felder;
    }

    QStringList Indizes(const QString& tabelle) const override {
        QStringList namen;
        for (const jet::Index& i : tabelleDef(tabelle).Indexes()) namen.append(i.Name());
        return namen;
    }

    // Passes each row to `zeile` as one list of values. The positions 0 to count - 1 are all
    // requested, so a table with three fields asks for 0, 1 and 2.
    void Lesen(const QString& tabelle, const std::function<void(const QVariantList&)>& zeile) const override {
        const int spalten = tabelleDef(tabelle).Fields().Count();
        jet::Recordset satz = db_.OpenRecordset(QStringLiteral("SELECT * FROM ") + jet::sql::name(tabelle), jet::dbOpenSnapshot);
        QList<int> alle;
        for (int i = 0; i < spalten; ++i) alle.append(i);
        satz.ScanColumns(alle, zeile);
        satz.Close();
    }

private:
    // Looks the name up before indexing, so an unknown table raises kNoSuchTable with its name.
    // Lesen also comes through here before it builds its SQL.
    jet::TableDef tabelleDef(const QString& tabelle) const {
        const jet::Collection<jet::TableDef> tabellen = db_.TableDefs();
        if (!tabellen.Contains(tabelle)) jet::raise(jet::kNoSuchTable, tabelle);
        return tabellen[tabelle];
    }

    // Mutable, so that the const reading methods can also call members of the database that are
    // not const.
    mutable jet::Database db_;
    bool eigene_;
};

} // namespace

// Opened shared and read-only. The last argument makes the source the owner, which closes the
// database when it is destroyed.
std::unique_ptr<Importquelle> Datenbankquelle(const QString& datei) {
    return std::make_unique<Enginequelle>(HauptArbeitsbereich.OpenDatabase(DateisystemPfad(datei), false, true), true);
}

// For a database that is already open: the source never closes it, that stays with the caller.
std::unique_ptr<Importquelle> Datenbankquelle(const jet::Database& datenbank) {
    return std::make_unique<Enginequelle>(datenbank, false);
}

} // namespace zarfin
