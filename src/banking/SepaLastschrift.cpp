/*
 * Takes a SEPA direct debit from stored settings to a written order. SepaVorbelegen merges
 * settings, invoice and customer into SepaEingaben, SepaEingabenPrüfen judges those values, and
 * SepaExportAusführen checks the BIC, writes the order and then prepares the customer for the next
 * debit. The mandate kind travels as a row from 0 to 7 of kMandatArten; the customer stores its
 * text, the order its number. Orders written here carry the customer number, reference and kind
 * that the later search for a first debit compares. Customer data is read and changed through the
 * shared KundenSatz.
 */
#include "banking/SepaLastschrift.h"

#include "core/Einstellungen.h"
#include "core/Hochzaehlen.h"
#include "core/Iban.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {
namespace {

QString hochgezählt(const QString& referenz) {
    QVariant wert(referenz);
    return WertHochzählen(wert, false).toString();
}

void kundeAktualisieren(const SepaEingaben& e, const QString& kundenNummer, const LastschriftRechnung& rechnung,
                        const QString& verwendungszweck) {
    KundeNachExportÄndern(kundenNummer, QStringLiteral("Kundendaten nach SEPA-Export speichern"), [&] {
        if (e.bankSpeichern) {
            KundenSatz.setValue("BankEmpfaenger", FürKundenfeld("BankEmpfaenger", e.name));
            KundenSatz.setValue("BankIBAN", e.iban);
            KundenSatz.setValue("BankBIC", e.bic);
        }
        if (e.referenzSpeichern) {
            // Must be 0 to 7, as the list is indexed with it below. Rows 0 to 3 are the basic
            // kinds and 4 to 7 the company kinds in the same sequence, so the remainder gives the
            // stage for both: row 6 gives 2, recurring.
            const int zeile = e.mandatArt;
            const int stufe = zeile % 4; // 0 one-off, 1 first, 2 recurring, 3 final
            const QVariant datum = e.mandatDatum ? QVariant(*e.mandatDatum) : QVariant();
            // A one-off or final debit uses the mandate up, so its date is cleared and the
            // reference counted up for the next one. After a final debit the kind goes back to the
            // first debit of the same group: row 3 to row 1, row 7 to row 5. A one-off leaves the
            // stored kind alone.
            if (stufe == 0 || stufe == 3) {
                if (stufe == 3) KundenSatz.setValue("SEPALastschriftMandatArt", kMandatArten[zeile - 2]);
                KundenSatz.setValue("SEPALastschriftMandatDatum", QVariant());
                KundenSatz.setValue("SEPALastschriftMandatReferenz", hochgezählt(e.mandatReferenz));
            } else {
                // A first debit is followed by recurring ones, so row 1 is stored as row 2 and row
                // 5 as row 6. A recurring debit keeps its row, and in both cases date and
                // reference stay in use.
                KundenSatz.setValue("SEPALastschriftMandatArt", kMandatArten[stufe == 1 ? zeile + 1 : zeile]);
                KundenSatz.setValue("SEPALastschriftMandatDatum", datum);
                KundenSatz.setValue("SEPALastschriftMandatReferenz", e.mandatReferenz);
            }
        }
        if (e.referenzHistorie) {
            // Caught here because an exception leaving the callback would make
            // KundeNachExportÄndern drop the bank and mandate values set above.
            try {
                jet::Recordset vario = HauptDatenbank.OpenRecordset("KundenVario", jet::dbOpenTable);
                vario.AddNew();
                vario.setValue("KundenNr", kundenNummer);
                vario.setValue("Variofeld1", kMandatArten.value(e.mandatArt));
                vario.setValue("Variofeld2", e.mandatReferenz);
                vario.setValue("Variofeld3", e.datumAnzeige);
                vario.setValue("Variofeld4", WertAlsText(rechnung.identNr));
                vario.setValue("Variofeld5", verwendungszweck);
                vario.setValue("Variofeld6", e.betragAnzeige);
                vario.Update();
                vario.Close();
            } catch (const std::exception& fehler) {
                jet::logIgnored(QStringLiteral("Referenz-Historie speichern"), fehler);
            }
        }
    });
}

} // namespace

// Rows 0 to 3 give 1 to 4, rows 4 to 7 give 11 to 14.
int MandatSequenz(int zeile) { return zeile < 4 ? zeile + 1 : zeile + 7; }

QString ErsteinzugSQL(const QString& kundenNr, const QString& mandatReferenz, int mandatkennung) {
    // The numbers sought, 2 and 12, are those MandatSequenz writes for rows 1 and 5, so the two
    // must change together. One hit is enough, since only its existence is asked for.
    return "SELECT TOP 1 MandatSequenz FROM Zahlungen WHERE MandatSequenz = " + QString::number(mandatkennung - 3) +
           " AND MandatReferenz = " + jet::sql::quoted(mandatReferenz) +
           " AND OPKontoNr = " + jet::sql::quoted(kundenNr);
}

bool ErsteinzugVorhanden(jet::Database& datenbank, const QString& kundenNr, const QString& mandatReferenz,
                         int mandatkennung) {
    // Without an open payment database the answer is no, so a stored kind 5 or 15 then loads as a
    // first debit.
    if (!datenbank.isOpen()) return false;
    try {
        jet::Recordset treffer = datenbank.OpenRecordset(ErsteinzugSQL(kundenNr, mandatReferenz, mandatkennung),
                                                         jet::dbOpenSnapshot);
        return !treffer.Eof();
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("Ersteinzug suchen"), fehler);
        return false;
    }
}

int MandatZeileBeimLaden(const QVariant& mandatArt, jet::Database& datenbank, const QString& kundenNr,
                         const QString& mandatReferenz) {
    // The stored text begins with its number: "13-Mehrfach-Einzug Folgeeinzug (Firmen)" gives 13
    // and so row 6. The two ranges below undo MandatSequenz.
    const int k = FührendeZahl(WertAlsText(mandatArt));
    if (k >= 1 && k <= 4) return k - 1;
    if (k >= 11 && k <= 14) return k - 7;
    if (k == 5) return ErsteinzugVorhanden(datenbank, kundenNr, mandatReferenz, 5) ? 2 : 1;
    if (k == 15) return ErsteinzugVorhanden(datenbank, kundenNr, mandatReferenz, 15) ? 6 : 5;
    return 1;
}

QString MandatReferenzAusSchablone(const QString& schablone, const jet::Recordset& kunde) {
    QString text = schablone;
    // Fields are replaced one after another in the same text: "M-{Kunden.BankEmpfaenger}" with the
    // value Meier becomes "M-Meier". The cut comes after the loop, so it counts the inserted
    // values and not the placeholders.
    for (const jet::Field& feld : kunde.Fields()) {
        const QVariant wert = feld.Value();
        if (wert.isNull()) continue;
        TextErsetzen(text, "{Kunden." + feld.Name() + "}", WertAlsText(wert));
    }
    return text.left(35);
}

QString MandatReferenzFürKunden(const QString& schablone, const QString& kundenNr) {
    try {
        if (KundeFinden(kundenNr)) return MandatReferenzAusSchablone(schablone, KundenSatz);
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("Mandat-Referenz aus Schablone"), fehler);
    }
    // A missing customer and an error both end here. SepaEingabenPrüfen rejects the empty
    // reference, which keeps the export closed until one is entered.
    return {};
}

SepaEinstellungen SepaEinstellungenLesen() {
    SepaEinstellungen e;
    e.datenbankPfad = EinstellungLesen("DTADirektSEPAMDB");
    e.absenderNummer = FührendeZahl(EinstellungLesen("DTADirektSEPAAbsender"));
    e.textschlüssel = EinstellungLesen("DTADirektSEPATextschlüssel");
    e.verwendungszweck = EinstellungLesen(kVerwendungszweckSchlüssel, kVerwendungszweckVorgabe);
    e.schablone = EinstellungLesen("DTADirektSEPASchabloneLeerReferenz");
    // Any leading number other than 0 counts as on. With nothing stored, the BIC check is on and
    // the three switches below are off.
    e.bicPrüfen = FührendeZahl(EinstellungLesen("DTADirektSEPABICPrüfen", "1")) != 0;
    e.bankSpeichern = FührendeZahl(EinstellungLesen("DTADirektSEPABankspeichern", "0")) != 0;
    e.referenzHistorie = FührendeZahl(EinstellungLesen("DTADirektSEPAReferenzHistoriespeichern", "0")) != 0;
    e.referenzSpeichern = FührendeZahl(EinstellungLesen("DTADirektSEPAReferenzAutospeichern", "0")) != 0;
    return e;
}

void SepaEinstellungenSchreiben(const SepaEinstellungen& e) {
    EinstellungSchreiben("DTADirektSEPAMDB", e.datenbankPfad);
    EinstellungSchreiben("DTADirektSEPAAbsender", QString::number(e.absenderNummer));
    EinstellungSchreiben("DTADirektSEPATextschlüssel", e.textschlüssel);
    // The purpose template goes under the common key of the direct-debit exports, so a change here
    // is not limited to SEPA.
    EinstellungSchreiben(kVerwendungszweckSchlüssel, e.verwendungszweck);
    EinstellungSchreiben("DTADirektSEPASchabloneLeerReferenz", e.schablone);
    EinstellungSchreiben("DTADirektSEPABICPrüfen", Schalterwert(e.bicPrüfen));
    EinstellungSchreiben("DTADirektSEPABankspeichern", Schalterwert(e.bankSpeichern));
    EinstellungSchreiben("DTADirektSEPAReferenzHistoriespeichern", Schalterwert(e.referenzHistorie));
    EinstellungSchreiben("DTADirektSEPAReferenzAutospeichern", Schalterwert(e.referenzSpeichern));
}

SepaEingaben SepaVorbelegen(const SepaEinstellungen& einstellungen, const LastschriftRechnung& rechnung,
                            jet::Database& zahlungsdatenbank, const QDate& heute) {
    SepaEingaben e;
    e.textschlüssel = einstellungen.textschlüssel.left(5);
    e.verwendungszweck = einstellungen.verwendungszweck;
    e.schablone = einstellungen.schablone;
    e.bicPrüfen = einstellungen.bicPrüfen;
    e.bankSpeichern = einstellungen.bankSpeichern;
    e.referenzHistorie = einstellungen.referenzHistorie;
    e.referenzSpeichern = einstellungen.referenzSpeichern;
    e.absenderNummer = einstellungen.absenderNummer;
    // Today stands unless the customer has a mandate date of its own.
    e.mandatDatum = heute;
    e.betrag = rechnung.fällig;
    // An error during the look-up is only logged; the settings, the amount and whatever was read
    // before it remain.
    try {
        if (KundeFinden(rechnung.kundenNr)) {
            e.name = WertAlsText(KundenSatz.value("BankEmpfaenger")).left(70);
            const QString referenz = WertAlsText(KundenSatz.value("SEPALastschriftMandatReferenz"));
            e.mandatReferenz = referenz.left(35);
            e.bic = WertAlsText(KundenSatz.value("BankBIC")).left(11);
            // Blanks go first so that the cut counts only real characters: an IBAN of 34
            // characters written in groups of four takes 42 places.
            e.iban = WertAlsText(KundenSatz.value("BankIBAN")).remove(u' ').left(34);
            const QVariant datum = KundenSatz.value("SEPALastschriftMandatDatum");
            if (!datum.isNull()) e.mandatDatum = datum.toDate();
            e.mandatArt = MandatZeileBeimLaden(KundenSatz.value("SEPALastschriftMandatArt"), zahlungsdatenbank,
                                               rechnung.kundenNr, referenz);
        }
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("Kunde für SEPA-Export lesen"), fehler);
    }
    // Only a customer without a stored reference gets one from the template, so an existing
    // mandate is not replaced.
    if (e.mandatReferenz.isEmpty() && !e.schablone.isEmpty())
        e.mandatReferenz = MandatReferenzFürKunden(e.schablone, rechnung.kundenNr);
    return e;
}

Eingabeprüfung SepaEingabenPrüfen(const SepaEingaben& e, const QDate& heute) {
    Eingabeprüfung p;
    // Every input starts as valid, and SepaFelder, the last enumerator, is their number. Text key
    // and template get no check below and so never block the export.
    p.gültig.resize(SepaFelder, true);
    p.gültig[SepaName] = !e.name.trimmed().isEmpty();
    p.gültig[SepaReferenz] = !e.mandatReferenz.trimmed().isEmpty();
    const QString bic = e.bic.trimmed();
    if (bic.isEmpty())
        p.gültig[SepaBIC] = heute >= (e.iban.startsWith(QLatin1String("DE")) ? QDate(2014, 2, 1) : QDate(2016, 2, 1));
    else
        p.gültig[SepaBIC] = bic.size() == 8 || bic.size() == 11;
    QString meldung;
    p.gültig[SepaIBAN] = IbanLängePrüfen(e.iban, meldung);
    p.gültig[SepaZweck] = !e.verwendungszweck.trimmed().isEmpty();
    // A missing amount, zero and a negative rest, as after an overpayment, are all invalid.
    p.gültig[SepaBetrag] = e.betrag && *e.betrag > jet::Currency();
    p.gültig[SepaMandatDatum] = e.mandatDatum.has_value() && e.mandatDatum->isValid();
    // A negative sender number closes the export without marking an input, so ersteUngültige can
    // return -1 while the export is still closed. Sender 0 passes.
    p.exportFreigegeben = e.absenderNummer >= 0 && !p.gültig.contains(false);
    return p;
}

// The inputs are not checked again here, so the caller must have passed them through
// SepaEingabenPrüfen first; a missing amount would be written as zero.
LastschriftErgebnis SepaExportAusführen(jet::Database& zahlungsdatenbank, const LastschriftRechnung& rechnung,
                                        const SepaEingaben& e, const QString& kundenNummer) {
    if (e.bicPrüfen) {
        // The directory is searched with eleven characters, so a BIC of eight gets "XXX" appended.
        // This affects only the key; the order takes the BIC as entered.
        const LastschriftErgebnis prüfung = BankverbindungPrüfen(
            zahlungsdatenbank, QStringLiteral("BankBIC"), e.bic.size() == 8 ? e.bic + "XXX" : e.bic,
            "Die angegebene BIC " + e.bic + " ist in der internen\rBIC-Datenbank von Pelmox nicht vorhanden!\r"
                                            "Bitte korrigieren Sie die Eingabe.",
            QStringLiteral("Fehler bei der BIC-Prüfung!"));
        if (!prüfung.erledigt()) return prüfung;
    }
    const jet::Currency betrag = e.betrag.value_or(jet::Currency());
    Zahlungsauftrag auftrag;
    // The order takes the mandate kind and reference as they are in the inputs; the customer moves
    // on to the next ones only after the write.
    auftrag.felder = {
        {"AbsenderNr", e.absenderNummer},
        {"Art", QStringLiteral("L")},
        {"MandatSequenz", MandatSequenz(e.mandatArt)},
        {"MandatDatum", e.mandatDatum ? QVariant(*e.mandatDatum) : QVariant()},
        {"MandatReferenz", e.mandatReferenz},
        {"Währung", true},
        {"Name", e.name},
        {"BIC", e.bic},
        {"IBAN", e.iban},
        {"Textschlüssel", e.textschlüssel},
        {"ZahlungGesamt", betrag.toDouble()},
        // So that the first-debit look-up finds the orders written here.
        {"OPKontoNr", kundenNummer},
    };
    auftrag.betrag = betrag;
    const LastschriftErgebnis ergebnis =
        LastschriftSchreiben(zahlungsdatenbank, rechnung, auftrag, e.verwendungszweck, Zahlungsprogramm::Pelmox);
    // Depends on the transfer and not on overall success: if only the invoice's mark failed, the
    // debit still exists and the mandate has to advance. A failure in this update does not change
    // the returned outcome.
    if (ergebnis.übertragen && (e.bankSpeichern || e.referenzSpeichern || e.referenzHistorie))
        kundeAktualisieren(e, kundenNummer, rechnung, ergebnis.verwendungszweck);
    return ergebnis;
}

} // namespace zarfin
