/*
 * Takes transactions one after another through the posting steps and then sets or clears their
 * Verbucht mark. One Verbuchung object travels through the whole call: its recordsets and call
 * flags are set once, while neuerVorgang resets the fields that belong to a single transaction. A
 * reversal runs the same steps in the same order, with vorzeichen() at -1. An exception from a
 * step ends the loop before the commit and comes back as a failed Ergebnis.
 */
#include "posting/VorgangVerbuchen.h"

#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"
#include "posting/Verbuchungsschritte.h"
#include "transactions/Betragsrundung.h"

namespace zarfin {
namespace verbuchung {

jet::Currency Verbuchung::umrechnen(jet::Currency wert) const
{
    return BetragUmrechnen(wert, Fremdwährung, Einheit, Kurs);
}

// Has to run before the selection test, which reads art from here. Recordsets and call flags stay;
// everything else is reset, so that a rate or entry list of the previous transaction cannot reach
// this one.
void Verbuchung::neuerVorgang(jet::Recordset& satz)
{
    vorgang = &satz;
    art = satz.value("Vorgangsart").toString();
    bestellung = art == "B";
    gutschrift = art == "G";
    journalFall = !satz.value("KundenNr").toString().isEmpty() && (art == "R" || art == "G");
    Buchungsliste.assign(1, {});
    listeAufgebaut = false;
    LetzterUStEintrag = 1;
    ErlösEintragJeSchlüssel.fill(0);
    buchungstext.clear();
    Fremdwährung = false;
    Einheit = Kurs = 1;
    ZeilenNettoSumme = ZeilenBruttoSumme = {};
    KundenUStIdNr.clear();
}

bool kundeFinden(const QString& kundenNr)
{
    // Seek needs a table-type recordset, which Jet does not offer for linked tables, so linked
    // customers are searched with FindFirst.
    if (KundenVerknüpft) {
        KundenSatz.FindFirst("OPKontoNr = " + jet::sql::quoted(kundenNr));
    } else {
        KundenSatz.Seek("=", {kundenNr});
    }
    return !KundenSatz.NoMatch();
}

} // namespace verbuchung

namespace {

bool ja(const QVariant& wert) { return !wert.isNull() && wert.toBool(); }

// The selection rules: which kinds a call takes at all.
bool genommen(const jet::Recordset& vorgang, const QString& art, bool mitVerbuchten)
{
    if (art != "R" && art != "G" && art != "B" && art != "L") return false;
    if (art == "B" && !BestellungVerbuchungAktiv) return false;
    // Refused even when mitVerbuchten is set, because this test comes before the one on Verbucht.
    if (art == "L" && ja(vorgang.value("LSEinfügung"))) return false;
    return mitVerbuchten || !ja(vorgang.value("Verbucht"));
}

void markieren(jet::Recordset& vorgang, bool storno)
{
    vorgang.Edit();
    vorgang.setValue("Verbucht", !storno);
    vorgang.Update();
}

void vorgangVerbuchen(verbuchung::Verbuchung& v, jet::Recordset& vorgang)
{
    v.neuerVorgang(vorgang);
    const bool nimmt = genommen(vorgang, v.art, v.MitVerbuchtenZeilen);
    // Without a gross total the four steps are skipped, but the transaction is still marked below.
    if (nimmt && !vorgang.value("GesamtBrutto").isNull()) {
        verbuchung::buchungslisteAufbauen(v);
        verbuchung::zeilenVerbuchen(v);
        verbuchung::kundeVerbuchen(v);
        verbuchung::rechnungsbuchVerbuchen(v);
    }
    // Kind A fails genommen and books nothing, yet its mark follows the call; other refused
    // transactions keep theirs.
    if (nimmt || v.art == "A") markieren(vorgang, v.Storno);
}


} // namespace

Ergebnis VorgangVerbuchen(jet::Recordset& VorgangSatz, const std::vector<QByteArray>& Auswahl,
                      bool MitVerbuchtenZeilen, bool Storno, jet::Currency& RgBuchZahlung, bool& RgBuchExport)
{
    verbuchung::Verbuchung v;
    v.MitVerbuchtenZeilen = MitVerbuchtenZeilen;
    v.Storno = Storno;
    v.RgBuchZahlung = &RgBuchZahlung;
    v.RgBuchExport = &RgBuchExport;
    try {
        jet::Recordset vorgang = VorgangSatz.Clone();
        v.rechnungsbuch = HauptDatenbank.OpenRecordset("Rechnungsbuch", jet::dbOpenTable);
        v.rechnungsbuch.setIndex("PrimaryKey");
        v.buchungszeilen = HauptDatenbank.OpenRecordset("Buchungszeilen", jet::dbOpenTable);
        v.serienNummern = HauptDatenbank.OpenRecordset("SerienNummern", jet::dbOpenTable);
        v.serienNummern.setIndex("SerienNr");
        v.erlöskonten = HauptDatenbank.OpenRecordset("Erlöskonten", jet::dbOpenTable);
        v.erlöskonten.setIndex("PrimaryKey");

        // Lives inside the try block, so after an exception the rollback is done before the
        // message box waits for the user.
        database::Transaktion transaktion;
        if (Auswahl.empty()) {
            // MoveFirst raises an error on an empty recordset; Bof and Eof together tell that
            // case.
            if (!(vorgang.Bof() && vorgang.Eof())) vorgang.MoveFirst();
            for (; !vorgang.Eof(); vorgang.MoveNext()) vorgangVerbuchen(v, vorgang);
        } else {
            for (const QByteArray& lesezeichen : Auswahl) {
                vorgang.setBookmark(lesezeichen);
                vorgangVerbuchen(v, vorgang);
            }
        }
        transaktion.commit();
        return Ergebnis::erledigt();
    } catch (const std::exception& fehler) {
        const QString grund = QStringLiteral("Fehler bei der Verbuchung der Vorgangsdaten!");
        jet::logError(QStringLiteral("VorgangVerbuchen"), fehler);
        dialogs::message(jet::errorMessage(grund, fehler, QStringLiteral("\r\r")));
        return Ergebnis::fehlgeschlagen(grund, jet::errorMessage({}, fehler));
    }
}

} // namespace zarfin
