/*
 * Brings the company database up to the structure of the template database. Missing tables and
 * fields come first, then missing relations, and finally both are closed and the company database
 * is repaired. What exists is left alone except for a few letter texts, which are turned into Memo
 * fields, and one index that is added. The single changes run as separate database::attempt()
 * steps under one step name.
 */
#include "database/DatenbankUmstellen.h"

#include "database/DatenbankDienste.h"
#include "database/Attempt.h"
#include "database/DatenbankReparieren.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/sql/Quoting.h"

#include <QCoreApplication>
#include <QDir>

namespace zarfin {
namespace {

const QString kSchrittUmstellen = QStringLiteral("DatenbankUmstellen");

QString fehlerText(const jet::JetError& fehler) {
    return jet::errorMessage({}, fehler, "\n");
}

// A name counts as present only when it is spelled exactly alike.
template <class T> bool genauVorhanden(const jet::Collection<T>& sammlung, const QString& name) {
    // Contains() is asked first, so that an element is fetched only if there is one; the second
    // test then rejects a name in another spelling.
    return sammlung.Contains(name) && sammlung[name].Name() == name;
}

// The new field is not yet part of the table: the caller has to append it.
jet::Field feldNach(const jet::TableDef& ziel, const jet::Field& muster) {
    jet::Field feld = ziel.CreateField(muster.Name(), muster.Type(), muster.Size());
    feld.setAllowZeroLength(muster.AllowZeroLength());
    feld.setDefaultValue(muster.DefaultValue());
    feld.setRequired(muster.Required());
    feld.setAttributes(muster.Attributes());
    return feld;
}

// Fields and indexes are gathered on the new definition, and only the last line adds the table to
// the database.
void tabelleAnlegen(jet::Database& firma, const jet::TableDef& muster) {
    jet::TableDef neu = firma.CreateTableDef(muster.Name());
    for (const jet::Field& feld : muster.Fields())
        database::attempt(kSchrittUmstellen, [&] { neu.Fields().Append(feldNach(neu, feld)); });
    for (const jet::Index& index : muster.Indexes()) {
        // Indexes of this kind belong to relations and come with them in beziehungenAbgleichen().
        if (index.Foreign()) continue;
        database::attempt(kSchrittUmstellen, [&] {
            jet::Index kopie = neu.CreateIndex(index.Name());
            for (const jet::Field& feld : index.Fields()) kopie.Fields().Append(kopie.CreateField(feld.Name()));
            kopie.setClustered(index.Clustered());
            kopie.setIgnoreNulls(index.IgnoreNulls());
            kopie.setCondition(index.Condition());
            kopie.setPrimary(index.Primary());
            kopie.setRequired(index.Required());
            kopie.setUnique(index.Unique());
            neu.Indexes().Append(kopie);
        });
    }
    firma.TableDefs().Append(neu);
}

// Replaces a field by a Memo field of the same name, its texts carried over
// through a temporary field; a field that already is Memo stays as it is.
void alsMemo(jet::Database& firma, jet::TableDef& tabelle, const QString& name) {
    // For "MahnText1" the texts pass through "MahnText1_Memo".
    const QString zwischen = name + "_Memo";
    if (!tabelle.Fields().Contains(name)) {
        jet::Field feld = tabelle.CreateField(name, jet::dbMemo, 0);
        feld.setAllowZeroLength(true);
        tabelle.Fields().Append(feld);
        return;
    }
    if (tabelle.Fields()[name].Type() == jet::dbMemo) {
        tabelle.Fields()[name].setAllowZeroLength(true);
        return;
    }
    // A temporary field left by an earlier, interrupted run would block the new one. The original
    // field is still there at this point, so no text is lost.
    if (tabelle.Fields().Contains(zwischen)) tabelle.Fields().Delete(zwischen);
    jet::Field feld = tabelle.CreateField(zwischen, jet::dbMemo, 0);
    feld.setAllowZeroLength(true);
    tabelle.Fields().Append(feld);
    // With dbFailOnError a failed copy throws here, before the original field is deleted.
    firma.Execute("UPDATE " + jet::sql::name(tabelle.Name()) + " SET " + jet::sql::name(zwischen) + " = " + jet::sql::name(name),
                  jet::dbFailOnError);
    // The old field has to go first, because its name must be free for the renaming.
    tabelle.Fields().Delete(name);
    tabelle.Fields()[zwischen].setName(name);
}

void tabellenAbgleichen(jet::Database& firma, const jet::Database& muster) {
    // The check for missing fields follows for new tables too, which gives a second try to fields
    // that could not be added in tabelleAnlegen().
    for (const jet::TableDef& vorlage : muster.TableDefs()) {
        if (vorlage.Attributes() & jet::dbSystemObject) continue;
        const QString name = vorlage.Name();
        if (!genauVorhanden(firma.TableDefs(), name))
            database::attempt(kSchrittUmstellen, [&] { tabelleAnlegen(firma, vorlage); });
        database::attempt(kSchrittUmstellen, [&] {
            jet::TableDef tabelle = firma.TableDefs()[name];
            for (const jet::Field& feld : vorlage.Fields())
                if (!genauVorhanden(tabelle.Fields(), feld.Name()))
                    database::attempt(kSchrittUmstellen, [&] { tabelle.Fields().Append(feldNach(tabelle, feld)); });
            if (name == "Vorgangszeilen" && !tabelle.Indexes().Contains("ArtikelNr")) {
                database::attempt(kSchrittUmstellen, [&] {
                    jet::Index index = tabelle.CreateIndex("ArtikelNr");
                    index.Fields().Append(index.CreateField("ArtikelNr"));
                    tabelle.Indexes().Append(index);
                });
            } else if (name == "Formulartexte") {
                // Each field has its own attempt, separate from the other five.
                for (const char* feld :
                     {"BriefBetreff", "BriefText1", "BriefText2", "MahnBetreff", "MahnText1", "MahnText2"})
                    database::attempt(kSchrittUmstellen, [&] { alsMemo(firma, tabelle, feld); });
            }
        });
    }
}

// Has to run after tabellenAbgleichen(), since a relation needs its tables and fields to exist.
// Only names are compared: a relation that exists under the same name but is built differently
// stays as it is.
void beziehungenAbgleichen(jet::Database& firma, const jet::Database& muster) {
    for (const jet::Relation& vorlage : muster.Relations()) {
        if (genauVorhanden(firma.Relations(), vorlage.Name())) continue;
        database::attempt(kSchrittUmstellen, [&] {
            jet::Relation neu = firma.CreateRelation(vorlage.Name());
            neu.setAttributes(vorlage.Attributes());
            neu.setForeignTable(vorlage.ForeignTable());
            neu.setTable(vorlage.Table());
            for (const jet::Field& feld : vorlage.Fields()) {
                jet::Field kopie = neu.CreateField(feld.Name());
                // Pairs the field of the main table with its partner in the foreign table, which
                // may be named differently.
                kopie.setForeignName(feld.ForeignName());
                neu.Fields().Append(kopie);
            }
            firma.Relations().Append(neu);
        });
    }
}

void schließen(jet::Database& datenbank) {
    database::attempt(kSchrittUmstellen, [&] {
        // The test makes a second call harmless, which DatenbankUmstellen() relies on.
        if (datenbank.isOpen()) datenbank.Close();
    });
}

} // namespace

QString MusterDatenbankPfad() {
    return QDir(ProgrammOrdner.isEmpty() ? QCoreApplication::applicationDirPath() : ProgrammOrdner).filePath("ZARF.MDB");
}

void DatenbankUmstellen() {
    const QString musterPfad = MusterDatenbankPfad();
    // The help text shown before is kept so that it can be put back at the end, after a failure
    // too.
    const QString vorher = Dienste().hilfeLesen ? Dienste().hilfeLesen() : QString();
    HilfeZeigen("Strukturprüfung für: " + DatenbankPfad);
    jet::Database muster;
    jet::Database firma;
    try {
        muster = HauptArbeitsbereich.OpenDatabase(musterPfad, false);
        // The inner try keeps an error on the company database from being reported as one of the
        // template.
        try {
            firma = HauptArbeitsbereich.OpenDatabase(DatenbankPfad, true);
            tabellenAbgleichen(firma, muster);
            beziehungenAbgleichen(firma, muster);
            // Both databases are closed before the repair, so that it does not meet connections
            // opened here.
            schließen(firma);
            schließen(muster);
            DatenbankReparieren();
        } catch (const jet::JetError& fehler) {
            dialogs::message("Fehler beim Öffnen der umzuwandelnden Datenbank!\n" + fehlerText(fehler));
        }
    } catch (const jet::JetError& fehler) {
        dialogs::message("Fehler beim Öffnen der Muster-Datenbank!\n" + musterPfad + "\n" + fehlerText(fehler));
    }
    // Closes whatever an exception left open; after a normal run both are closed already and
    // nothing happens.
    schließen(firma);
    schließen(muster);
    HilfeZeigen(vorher);
}

} // namespace zarfin
