/*
 * Keeps the table Formulartexte as a single row with key 1 and passes its contents on as a list of
 * texts plus the logo. Loading repairs the row count before it reads, saving writes the list back
 * field by field, and importing swaps the table's contents for those of another database. The size
 * stored with each text on loading is what saving later cuts it to.
 */
#include "admin/Formulartexte.h"

#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

namespace {

const QString kTabelle = QStringLiteral("Formulartexte");
const QString kLogo = QStringLiteral("Grafik");
const QString kSchlüssel = QStringLiteral("LfdNr");

} // namespace

// The two words are searched anywhere in the name, in any letter case, so a field "Mahntext1"
// would be hidden just like the logo and the key.
bool FormulartextFeldSichtbar(const QString& feld) {
    if (feld.compare(kLogo, Qt::CaseInsensitive) == 0 || feld.compare(kSchlüssel, Qt::CaseInsensitive) == 0) return false;
    return !feld.contains(QStringLiteral("Brief"), Qt::CaseInsensitive) &&
           !feld.contains(QStringLiteral("Mahn"), Qt::CaseInsensitive);
}

std::optional<FormulartexteWerte> FormulartexteLaden() {
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(kTabelle, jet::dbOpenTable);
        if (satz.Eof()) {
            satz.AddNew();
            satz.setValue(kSchlüssel, 1);
            satz.Update();
        }
        // One row: the first stays.
        satz.MoveLast();
        // Deletes from the end until one row is left: three rows take two passes. The current
        // record is gone after a Delete, so MoveLast has to find a valid one before the next pass.
        while (satz.RecordCount() >= 2) {
            satz.Delete();
            satz.MoveLast();
        }
        satz.MoveFirst();
        FormulartexteWerte w;
        for (const jet::Field& feld : satz.Fields()) {
            if (!FormulartextFeldSichtbar(feld.Name())) continue;
            const bool memo = feld.Type() == jet::dbMemo;
            // Size 0 marks a memo, which FormulartexteSpeichern stores uncut.
            w.texte << Formulartext{feld.Name(), satz.value(feld.Name()).toString(), memo ? 0 : int(feld.Size())};
        }
        // Read on its own because the filter above leaves the logo out of the list.
        w.logo = satz.value(kLogo).toByteArray();
        satz.Close();
        return w;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("FormulartexteLaden"), fehler);
        return std::nullopt;
    }
}

QString FormulartexteSpeichern(const FormulartexteWerte& w) {
    QString meldung;
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(kTabelle, jet::dbOpenTable);
        if (satz.Eof()) satz.AddNew();
        else satz.Edit();
        satz.setValue(kSchlüssel, 1);
        for (const Formulartext& t : w.texte) {
            // The inner try confines a failure to one field: the loop goes on and the row is still
            // updated, so a returned message does not mean that nothing was stored.
            try {
                // With a size of 50, a text of 60 characters keeps its first 50.
                satz.setValue(t.feld, t.größe > 0 ? t.text.left(t.größe) : t.text);
            } catch (const jet::JetError& fehler) {
                // A field the table no longer has: the others are still stored.
                jet::logError(QStringLiteral("FormulartexteSpeichern ") + t.feld, fehler);
                meldung = jet::errorMessage(QStringLiteral("Fehler bei den Formulartexten!"), fehler);
            }
        }
        // No logo is stored as an empty variant, not as a byte array of length zero.
        satz.setValue(kLogo, w.logo.isEmpty() ? QVariant() : QVariant(w.logo));
        satz.Update();
        satz.Close();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("FormulartexteSpeichern"), fehler);
        meldung = jet::errorMessage(QStringLiteral("Fehler bei den Formulartexten!"), fehler);
    }
    return meldung;
}

QString FormulartexteImportieren(const QString& datenbank) {
    try {
        // Leaving the block without commit undoes the DELETE, so the old texts survive a failed
        // INSERT.
        database::Transaktion transaktion;
        // dbFailOnError turns a failing statement into an exception; without it the commit could
        // be reached after an incomplete copy.
        HauptDatenbank.Execute(QStringLiteral("DELETE * FROM Formulartexte"), jet::dbFailOnError);
        // Copies however many rows the other database holds; the next FormulartexteLaden brings
        // the table back to one.
        HauptDatenbank.Execute(QStringLiteral("INSERT INTO Formulartexte SELECT Formulartexte.* FROM Formulartexte IN ") +
                                   jet::sql::quoted(datenbank),
                               jet::dbFailOnError);
        transaktion.commit();
        return {};
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("FormulartexteImportieren"), fehler);
        return jet::errorMessage(QStringLiteral("Die Formulartexte konnten nicht importiert werden, die bisherigen bleiben "
                                            "erhalten.\r\rDatei: ") +
                                 datenbank,
                             fehler);
    }
}

} // namespace zarfin
