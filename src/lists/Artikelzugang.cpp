/*
 * Checks and writes a line of the stock-receipt list and removes the posted ones.
 * ZugangszeilePrüfen comes before ZugangszeileSchreiben, which does no checking of its own.
 * Database errors go on to the caller, except when reading the field size.
 */
#include "lists/Artikelzugang.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"

namespace zarfin {

namespace {
const QString kFehlt = QStringLiteral("\r\rBitte ergänzen Sie die Eingabe!");
} // namespace

QString ArtikelAuswahlSQL() {
    // In Jet, `+` with Null gives Null, so without the IIF an article lacking a Suchname would
    // have an empty picker entry.
    return QStringLiteral("SELECT Artikel.*, (Trim(Nummer) + ' ' + IIF(ISNULL(Suchname), '', Suchname)) AS NrSuchname "
                          "FROM Artikel");
}

int ZugangSerienNrLänge() {
    try {
        return int(HauptDatenbank.TableDefs()[QStringLiteral("Artikelzugang")].Fields()[QStringLiteral("SerienNr")].Size());
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ZugangSerienNrLänge"), fehler);
        return 0;
    }
}

Zugangsprüfung ZugangszeilePrüfen(const Zugangseingabe& e, bool eingegeben) {
    if (!eingegeben) return {"Es sind keine Eingabedaten vorhanden!" + kFehlt, Zugangsfeld::ArtikelNr};
    // A number that names no article would only be counted as wrong when posting.
    bool vorhanden = false;
    if (!e.Nummer.isEmpty()) {
        // Seek moves the current record of ArtikelSatz. An empty number skips it and counts as not
        // found.
        ArtikelSatz.Seek(QStringLiteral("="), {e.Nummer});
        vorhanden = !ArtikelSatz.NoMatch();
    }
    if (!vorhanden) return {"Die Artikel-Nr fehlt noch oder ist nicht vorhanden!" + kFehlt, Zugangsfeld::ArtikelNr};
    if (e.Veränderung.isNull()) return {"Die Bestandsveränderung fehlt noch!" + kFehlt, Zugangsfeld::Veränderung};
    return {};
}

void ZugangszeileSchreiben(jet::Recordset& liste, const Zugangseingabe& e, bool neu) {
    try {
        if (neu) {
            liste.AddNew();
            liste.setValue(QStringLiteral("Verbucht"), false);
        } else if (liste.EditMode() == jet::dbEditNone) {
            // An edit already open on the row is continued, and Update writes its pending values
            // too.
            liste.Edit();
        }
        liste.setValue(QStringLiteral("Nummer"), e.Nummer);
        liste.setValue(QStringLiteral("SerienNr"), e.SerienNr.isEmpty() ? QVariant() : QVariant(e.SerienNr));
        liste.setValue(QStringLiteral("Veränderung"), e.Veränderung);
        liste.Update();
    } catch (const jet::JetError&) {
        // Drops the half-filled row before rethrowing, so that no open edit stays behind in the
        // list.
        if (liste.EditMode() != jet::dbEditNone) liste.CancelUpdate();
        throw;
    }
}

// Null counts as not posted.
bool ZugangBearbeitbar(const QVariant& verbucht) { return verbucht.isNull() || !verbucht.toBool(); }

void VerbuchteZugängeLöschen() {
    HauptDatenbank.Execute(QStringLiteral("DELETE FROM Artikelzugang WHERE Verbucht = TRUE"), jet::dbFailOnError);
}

} // namespace zarfin
