// The DTA direct-debit export without its dialog, where it differs from the
// SEPA one: two name lines, text keys, the bank-code rule and check, its
// settings, and the holder's name stored whole.
#include "banking/DtaLastschrift.h"
#include "banking/LastschriftFixture.h"
#include "core/Einstellungen.h"
#include "database/KundeFinden.h"
#include "support/Fehlerprotokollprüfung.h"

namespace zarfin {
namespace {

using test::LastschriftFirma;

// Follows a direct debit through the DTA export: settings are read, the inputs filled in from the
// invoice, checked field by field, and written as rows of the export database. The run also marks
// the invoice as exported and, if asked, stores the bank data with the customer. The checks and
// the run both start from gültigeDta. This name is longer than the 27 characters of the first name
// line, so it shows both the splitting and the joining.
const QString kLangerName = "Erika Mustermann-Gabler von der Heide"; // 37 characters

TEST_F(LastschriftFirma, DtaLoadSplitsTheHolderAndKeepsItsSettings) {
    HauptDatenbank.Execute("UPDATE Kunden SET BankEmpfaenger = '" + kLangerName + "'", jet::dbFailOnError);
    const DtaEinstellungen einstellungen = DtaEinstellungenLesen();
    // The values in force before this test stores its own.
    EXPECT_EQ(einstellungen.textschlüssel, "05000");
    EXPECT_TRUE(einstellungen.blzPrüfen);
    EXPECT_FALSE(einstellungen.bankSpeichern);
    const DtaEingaben e = DtaVorbelegen(einstellungen, RechnungLesen(rechnung));
    // Cut at 27 characters, whatever stands there. The blank at the cut stays at the start of
    // name2, so that the two joined give the whole holder again: 27 + 10 = 37.
    EXPECT_EQ(e.name1, "Erika Mustermann-Gabler von");
    EXPECT_EQ(e.name2, " der Heide");
    EXPECT_EQ(e.blz, "37040044");
    EXPECT_EQ(e.kontoNr, "532013000");
    EXPECT_EQ(e.betrag, jet::Currency::fromString("119.5"));

    DtaEinstellungen neu = einstellungen;
    neu.textschlüssel = "051";
    neu.verwendungszweck = "Nur SEPA schreibt das";
    neu.absenderNummer = 3;
    neu.bankSpeichern = true;
    DtaEinstellungenSchreiben(neu);
    EXPECT_EQ(EinstellungLesen("DTADirektTextschlüssel"), "051");
    EXPECT_EQ(EinstellungLesen("DTADirektAbsender"), "3");
    EXPECT_EQ(EinstellungLesen("DTADirektBankspeichern"), "1");
    EXPECT_EQ(EinstellungLesen("DTADirektBLZPrüfen"), "1");
    // The purpose set in neu is not saved with the DTA settings; its key stays empty.
    EXPECT_EQ(EinstellungLesen(kVerwendungszweckSchlüssel), "");
}

// Inputs the check accepts. A case below changes at most one field of them, so what is reported
// comes from that field.
DtaEingaben gültigeDta() {
    DtaEingaben e;
    e.name1 = "Erika Mustermann";
    e.textschlüssel = "05000";
    e.blz = "37040044";
    e.kontoNr = "532013000";
    e.verwendungszweck = kVerwendungszweckVorgabe;
    e.betrag = jet::Currency::fromString("119.5");
    e.absenderNummer = 3;
    return e;
}

TEST(DtaEingabenPrüfen, TextKeysBankCodesAndAmounts) {
    struct Fall {
        const char* was;
        std::function<void(DtaEingaben&)> ändern;
        // The field reported first, or -1 if none is invalid. It is kept apart from knopf because
        // the hint row, sender -1, has no invalid field and still locks the export.
        int ungültig;
        bool knopf;
    };
    // Keys pass with five characters that begin with 04, 05, 51 or 58; bank codes need eight
    // digits and may not begin with 0 or 9. The amount is tried at zero, below zero and missing,
    // since it is an optional value.
    const Fall fälle[] = {
        {"all valid", [](DtaEingaben&) {}, -1, true},
        {"key 04", [](DtaEingaben& e) { e.textschlüssel = "04000"; }, -1, true},
        {"key 51", [](DtaEingaben& e) { e.textschlüssel = "51000"; }, -1, true},
        {"key 58", [](DtaEingaben& e) { e.textschlüssel = "58999"; }, -1, true},
        {"key 06", [](DtaEingaben& e) { e.textschlüssel = "06000"; }, DtaTextschlüssel, false},
        {"key 50", [](DtaEingaben& e) { e.textschlüssel = "50000"; }, DtaTextschlüssel, false},
        {"key of four", [](DtaEingaben& e) { e.textschlüssel = "0500"; }, DtaTextschlüssel, false},
        {"bank code of 7", [](DtaEingaben& e) { e.blz = "3704004"; }, DtaBLZ, false},
        {"bank code with 0", [](DtaEingaben& e) { e.blz = "07040044"; }, DtaBLZ, false},
        {"bank code with 9", [](DtaEingaben& e) { e.blz = "97040044"; }, DtaBLZ, false},
        {"blank name 1", [](DtaEingaben& e) { e.name1 = " "; }, DtaName1, false},
        {"name 2 is free", [](DtaEingaben& e) { e.name2 = ""; }, -1, true},
        {"blank account", [](DtaEingaben& e) { e.kontoNr = ""; }, DtaKonto, false},
        {"blank purpose", [](DtaEingaben& e) { e.verwendungszweck = ""; }, DtaZweck, false},
        {"amount 0", [](DtaEingaben& e) { e.betrag = jet::Currency(); }, DtaBetrag, false},
        {"negative amount", [](DtaEingaben& e) { e.betrag = jet::Currency::fromString("-0,01"); }, DtaBetrag, false},
        {"no amount", [](DtaEingaben& e) { e.betrag.reset(); }, DtaBetrag, false},
        {"hint row", [](DtaEingaben& e) { e.absenderNummer = -1; }, -1, false},
    };
    for (const Fall& f : fälle) {
        // A fresh copy, so that the changes of the cases do not add up.
        DtaEingaben e = gültigeDta();
        f.ändern(e);
        const Eingabeprüfung p = DtaEingabenPrüfen(e);
        EXPECT_EQ(p.ersteUngültige(), f.ungültig) << f.was;
        EXPECT_EQ(p.exportFreigegeben, f.knopf) << f.was;
    }
}

TEST_F(LastschriftFirma, DtaRunWritesItsRowsAndStoresTheWholeHolder) {
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(tolvu);
    DtaEingaben e = gültigeDta();
    // Split as DtaVorbelegen does it, with the blank at the start of name2.
    e.name1 = kLangerName.left(27);
    e.name2 = kLangerName.mid(27);
    // The placeholder becomes the invoice number 4711, and the brackets and the colon are dropped:
    // Rechnung Kopie 4711 in both tables.
    e.verwendungszweck = "Rechnung (Kopie): {Vorgang.IdentNr}";
    e.bankSpeichern = true;
    const LastschriftErgebnis ergebnis = DtaExportAusführen(db, RechnungLesen(rechnung), e, "10004");
    ASSERT_TRUE(ergebnis.erledigt()) << ergebnis.meldung().toStdString();
    EXPECT_EQ(zeilen(db, "Zahlungen"),
              QStringList({"ZahlungNr=1;AbsenderNr=3;Art=L;Währung=true;Name1=Erika Mustermann-Gabler von;"
                           "Name2= der Heide;BLZ=37040044;KontoNr=532013000;Textschlüssel=05000;ZahlungGesamt=119.5;"
                           "Verwendungszweck1=Rechnung Kopie 4711"}));
    EXPECT_EQ(zeilen(db, "Verwendungszweck"),
              QStringList({"ZahlungNr=1;ZeilenNr=1;Verwendungszweck=Rechnung Kopie 4711;OPBetrag=119.5;"
                           "Zahlungsbetrag=119.5"}));
    // Reads the invoice again, since the mark was set by the run after this recordset was filled.
    daten.Requery();
    EXPECT_TRUE(daten.value("TolvuExport").toBool());
    // Moves the shared KundenSatz to the customer; the holder is read from it next.
    ASSERT_TRUE(KundeFinden("10004"));
    EXPECT_EQ(KundenSatz.value("BankEmpfaenger").toString(), kLangerName);

    // A bank code the directory lacks: nothing written, focus to the bank code.
    e.blz = "50010517";
    const LastschriftErgebnis fehlt = DtaExportAusführen(db, RechnungLesen(rechnung), e, "10004");
    EXPECT_EQ(fehlt.meldung(), "Die angegebene BLZ 50010517 ist nicht vorhanden!");
    EXPECT_TRUE(fehlt.fokusBank);
    // Still the one row of the first run.
    EXPECT_EQ(zeilen(db, "Zahlungen").size(), 1);
    db.Close();

    test::ErwarteteFehlerprotokollEinträge(1);
    // Not opened, so the bank-code check fails. The error comes back as the message instead of
    // leaving the function, and accounts for the one log entry expected above.
    jet::Database keine;
    EXPECT_TRUE(DtaExportAusführen(keine, RechnungLesen(rechnung), e, "10004").meldung().startsWith("Fehler bei der BLZ-Prüfung!\r\r"));
}

} // namespace
} // namespace zarfin
