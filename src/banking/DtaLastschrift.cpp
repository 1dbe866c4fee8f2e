/*
 * Carries a DTA direct debit from stored settings to a written order. The settings and the invoice
 * give the first inputs, the check turns the inputs into a flag for each field plus a release
 * flag, and the run writes the order through LastschriftSchreiben. Customer data passes through
 * the shared record KundenSatz, which KundeFinden must have filled before its bank fields are
 * read. The customer's bank data is written back last, and only for a transferred order.
 */
#include "banking/DtaLastschrift.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"

namespace zarfin {
namespace {

// Joins both name lines without a separator because DtaVorbelegen cuts the stored holder at
// character 27 without one: 40 characters become 27 and 13 and join to the same 40.
void bankdatenSpeichern(const DtaEingaben& e, const QString& kundenNummer) {
    KundeNachExportÄndern(kundenNummer, QStringLiteral("Bankangaben nach DTA-Export speichern"), [&] {
        KundenSatz.setValue("BankEmpfaenger", FürKundenfeld("BankEmpfaenger", e.name1 + e.name2));
        KundenSatz.setValue("BankKontoNr", e.kontoNr);
        KundenSatz.setValue("BankBLZ", e.blz);
    });
}

} // namespace

DtaEinstellungen DtaEinstellungenLesen() {
    DtaEinstellungen e;
    e.datenbankPfad = EinstellungLesen("DTADirektMDB");
    e.absenderNummer = FührendeZahl(EinstellungLesen("DTADirektAbsender"));
    e.textschlüssel = EinstellungLesen("DTADirektTextschlüssel", "05000");
    e.verwendungszweck = EinstellungLesen(kVerwendungszweckSchlüssel, kVerwendungszweckVorgabe);
    // Switches are stored as text, and a leading number other than 0 means on. Without an entry
    // the bank-code check is on and the saving of bank data is off.
    e.blzPrüfen = FührendeZahl(EinstellungLesen("DTADirektBLZPrüfen", "1")) != 0;
    e.bankSpeichern = FührendeZahl(EinstellungLesen("DTADirektBankspeichern", "0")) != 0;
    return e;
}

void DtaEinstellungenSchreiben(const DtaEinstellungen& e) {
    // The keys must match those in DtaEinstellungenLesen, or a saved value would be read back as
    // the default.
    EinstellungSchreiben("DTADirektMDB", e.datenbankPfad);
    EinstellungSchreiben("DTADirektAbsender", QString::number(e.absenderNummer));
    EinstellungSchreiben("DTADirektTextschlüssel", e.textschlüssel);
    EinstellungSchreiben("DTADirektBLZPrüfen", Schalterwert(e.blzPrüfen));
    EinstellungSchreiben("DTADirektBankspeichern", Schalterwert(e.bankSpeichern));
}

DtaEingaben DtaVorbelegen(const DtaEinstellungen& einstellungen, const LastschriftRechnung& rechnung) {
    DtaEingaben e;
    // Cut to the five characters that DtaEingabenPrüfen demands.
    e.textschlüssel = einstellungen.textschlüssel.left(5);
    e.verwendungszweck = einstellungen.verwendungszweck;
    e.blzPrüfen = einstellungen.blzPrüfen;
    e.bankSpeichern = einstellungen.bankSpeichern;
    e.absenderNummer = einstellungen.absenderNummer;
    e.betrag = rechnung.fällig;
    try {
        if (KundeFinden(rechnung.kundenNr)) {
            const QString empfänger = WertAlsText(KundenSatz.value("BankEmpfaenger"));
            e.name1 = empfänger.left(27);
            // Characters 28 to 54; a holder of up to 27 characters leaves this line empty.
            e.name2 = empfänger.mid(27, 27);
            e.kontoNr = WertAlsText(KundenSatz.value("BankKontoNr")).left(10);
            e.blz = WertAlsText(KundenSatz.value("BankBLZ")).left(8);
        }
    } catch (const std::exception& fehler) {
        // A failed read is only logged, so the values from settings and invoice still reach the
        // caller.
        jet::logIgnored(QStringLiteral("Kunde für DTA-Export lesen"), fehler);
    }
    return e;
}

Eingabeprüfung DtaEingabenPrüfen(const DtaEingaben& e) {
    Eingabeprüfung p;
    // DtaFelder, the last enumerator, is the number of fields. Flags start as true, and DtaName2
    // keeps that value because the second name line may be empty.
    p.gültig.resize(DtaFelder, true);
    p.gültig[DtaName1] = !e.name1.trimmed().isEmpty();
    p.gültig[DtaTextschlüssel] =
        e.textschlüssel.trimmed().size() == 5 &&
        QStringLiteral("04 05 51 52 53 54 55 56 57 58").contains(e.textschlüssel.left(2));
    const QString blz = e.blz.trimmed();
    p.gültig[DtaBLZ] = blz.size() == 8 && !blz.startsWith(u'0') && !blz.startsWith(u'9');
    p.gültig[DtaKonto] = !e.kontoNr.trimmed().isEmpty();
    p.gültig[DtaZweck] = !e.verwendungszweck.trimmed().isEmpty();
    p.gültig[DtaBetrag] = e.betrag && *e.betrag > jet::Currency();
    // The sender number has no flag of its own: 0 passes, while a negative one blocks the export
    // even with every field valid.
    p.exportFreigegeben = e.absenderNummer >= 0 && !p.gültig.contains(false);
    return p;
}

LastschriftErgebnis DtaExportAusführen(jet::Database& zahlungsdatenbank, const LastschriftRechnung& rechnung,
                                       const DtaEingaben& e, const QString& kundenNummer) {
    if (e.blzPrüfen) {
        const LastschriftErgebnis prüfung =
            BankverbindungPrüfen(zahlungsdatenbank, QStringLiteral("PrimaryKey"), e.blz,
                                 "Die angegebene BLZ " + e.blz + " ist nicht vorhanden!",
                                 QStringLiteral("Fehler bei der BLZ-Prüfung!"));
        // Leaves before the order is built, so a failed bank check writes nothing.
        if (!prüfung.erledigt()) return prüfung;
    }
    const jet::Currency betrag = e.betrag.value_or(jet::Currency());
    Zahlungsauftrag auftrag;
    auftrag.felder = {
        {"AbsenderNr", e.absenderNummer},
        {"Art", QStringLiteral("L")},
        {"Währung", true},
        {"Name1", e.name1},
        {"Name2", e.name2},
        {"BLZ", e.blz},
        {"KontoNr", e.kontoNr},
        {"Textschlüssel", e.textschlüssel},
        {"ZahlungGesamt", betrag.toDouble()},
    };
    auftrag.betrag = betrag;
    const LastschriftErgebnis ergebnis =
        LastschriftSchreiben(zahlungsdatenbank, rechnung, auftrag, e.verwendungszweck, Zahlungsprogramm::Tolvu);
    // An export that was not transferred leaves the customer's bank data as it was.
    if (ergebnis.übertragen && e.bankSpeichern) bankdatenSpeichern(e, kundenNummer);
    return ergebnis;
}

} // namespace zarfin
