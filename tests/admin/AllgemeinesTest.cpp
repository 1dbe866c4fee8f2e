/*
 * Checks how the general options travel from a loaded AllgemeinesWerte back into the program. A
 * test loads the values, changes some, runs the save steps and compares the global variables, the
 * settings in the company file and the open print job. The save steps overwrite those globals, so
 * an old value has to be read before they run. Saving can also refuse or skip a value, as with a
 * missing administrator password, an unknown mail provider or an empty password field. Dialogs are
 * answered and looked up through the fixture's d.
 */
#include "admin/Allgemeines.h"

#include "core/Benutzer.h"
#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "core/Passwort.h"
#include "core/PasswortHash.h"
#include "database/FirmenEinstellungen.h"
#include "reports/DruckAusgabeParameter.h"
#include "shell/Druckjob.h"
#include "support/DruckmodulAufnahme.h"
#include "support/OffeneFirma.h"

#include <QFile>

namespace zarfin {
namespace {

using Allgemeines = test::OffeneFirma;

// Runs the save steps in rising order. The steps are numbered from 1, so the count is also the
// number of the last step and the loop has to include it.
void alleSchritte(const AllgemeinesWerte& w) {
    for (int n = 1; n <= SpeicherschrittAnzahl; ++n) AllgemeinesSpeichern(w, Speicherschritt(n));
}

TEST_F(Allgemeines, EachOptionReachesItsVariableAndCompanySettingsTheirRow) {
    ArbeitsplatzOptionenLaden(1080);
    // Kept as raw bytes, so the comparison after saving notices even a single changed option.
    const QByteArray iniVorher = dir.read("ZARFIN.INI");
    QList<std::pair<int, long>> optionen;
    // The recording module fills optionen, so it has to be in place before the job opens. Clearing
    // the list afterwards drops what opening recorded and leaves the options sent by the save
    // steps.
    DruckmodulEinsetzen(std::make_unique<test::DruckmodulAufnahme>(optionen));
    DruckjobÖffnen();
    optionen.clear();
    AllgemeinesWerte w = AllgemeinesLaden(true);
    EXPECT_FALSE(w.statuszeileAusblenden);
    EXPECT_TRUE(w.protokollierung) << "the audit is on by default";
    EXPECT_TRUE(w.vorschauSofortAnzeige);

    // Every switch turned round.
    for (bool* an : {&w.variableSchriftgröße, &w.arbeitsfensterMaximieren, &w.ohneZebramuster,
                     &w.pfeiltastenVerlassen, &w.modaleFensterPositionen, &w.maskenGeneratorSperre,
                     &w.globaleFunktionenSperre, &w.löschSperre, &w.löschAbfrage, &w.protokollierung,
                     &w.druckKopienManuell, &w.eMailDruckMitDialog, &w.zeilenAbstandGenauer, &w.reportdateiSperre,
                     &w.etikettenKopienSpeziell, &w.summenTeilzeilen, &w.vorschauSofortAnzeige,
                     &w.vorschauKomprimiert, &w.xmlBeiPdfExport, &w.xmlBeiMailPdfExport, &w.sicherungBeimBeenden,
                     &w.geburtstagePrüfen})
        *an = !*an;
    w.mailProvider = 4;
    w.reportDatum = QDate(2026, 12, 24);
    w.bildschirmSchrift = {"DejaVu Serif", 11, false};
    w.symbolleistenSchrift = {"DejaVu Sans", 8, false};
    // Loaded after w was changed but before it is saved, so this still holds the old state from
    // which the expected values are derived.
    const AllgemeinesWerte vorher = AllgemeinesLaden(true);
    alleSchritte(w);

    // The pairs copy the globals as they stand here, so the array must be built after the save
    // steps. An expected literal true also pins the starting value: the switch was turned round,
    // so it must have been off when loaded.
    const std::pair<bool, bool> variablen[] = {
        {VariableSchriftgröße, !vorher.variableSchriftgröße}, {KindFensterMaximiert, !vorher.arbeitsfensterMaximieren},
        {OhneZebramuster, !vorher.ohneZebramuster}, {PfeiltastenVerlassen, !vorher.pfeiltastenVerlassen},
        {ModaleFensterPositionenAktiv, !vorher.modaleFensterPositionen}, {SperreMaskenGenerator, !vorher.maskenGeneratorSperre},
        {GlobaleFunktionenSperre, !vorher.globaleFunktionenSperre}, {LöschSperreAktiv, !vorher.löschSperre},
        {LöschAbfrageAktiv, !vorher.löschAbfrage}, {StammdatenProtokollAktiv, false},
        {DruckKopienManuell, !vorher.druckKopienManuell}, {EMailDruckMitDialog, !vorher.eMailDruckMitDialog},
        {ZeilenAbstandGenauer, true}, {ReportdateiNichtÄnderbar, true},
        {EtikettenKopienSpeziellBehandeln, true}, {SummenZeilenSofortBerechnen, !vorher.summenTeilzeilen},
        {VorschaumitKomprimierung, true}, {AutoSichernProgEnde, true}, {GeburtstagPrüfenProgStart, true},
    };
    for (std::size_t i = 0; i < std::size(variablen); ++i) EXPECT_EQ(variablen[i].first, variablen[i].second) << i;
    EXPECT_EQ(VorschauSofortAnzeigeform, 0);
    EXPECT_EQ(EmailVorgabeProvider, "SMTP");
    EXPECT_EQ(ReportDatum, QDate(2026, 12, 24));
    EXPECT_EQ(BildschirmSchrift.name, "DejaVu Serif");
    EXPECT_EQ(SymbolleistenSchrift.punkte, 8);

    EXPECT_EQ(EinstellungLesen("StammdatenProtokollFunktion"), "0");
    EXPECT_EQ(EinstellungLesen("ERgZusatzdateiXMLbeiPDFExport"), "1");
    EXPECT_EQ(EinstellungLesen("ERgZusatzdateiXMLbeiEMailAusgabeundPDFExport"), "1");
    // User management was not among the switches turned round, so its setting stays off.
    EXPECT_EQ(EinstellungLesen("FormZustand"), "0");
    EXPECT_EQ(dir.read("ZARFIN.INI"), iniVorher) << "workstation options wait for the program's end";

    // The running job got the four options at once, in this order.
    const QList<std::pair<int, long>> erwartet = {{135, 0}, {79, -1}, {31, -1}, {107, vorher.summenTeilzeilen ? 0 : -1}};
    // Equality covers order and number, so an extra or repeated option fails too. On is passed as
    // -1 and off as 0: if summenTeilzeilen was on before, it is now off and 107 comes with 0.
    EXPECT_EQ(optionen, erwartet);
}

TEST_F(Allgemeines, MailProviderAndReportDateKeepTheirRules) {
    const std::pair<const char*, int> werte[] = {{"", 0}, {"MSMAPI", 1}, {"SMAPI", 2}, {"XMAPI", 3},
                                                 {"SMTP", 4}, {"smtp", 0}, {"Outlook", 0}};
    // Names match exactly, capitals included: SMTP gives 4 but smtp gives 0, the index an empty or
    // unknown name gets.
    for (const auto& [wert, index] : werte) EXPECT_EQ(MailProviderIndex(QString::fromUtf8(wert)), index) << wert;
    EXPECT_EQ(MailProviderTexte().size(), 5);
    EXPECT_EQ(MailProviderTexte()[0], "Keine Vorgabe Mail-Provider");

    // An unknown name loads as index 0 and index 0 is saved as empty text, so loading and saving
    // without a change already replaces the name.
    EmailVorgabeProvider = "Outlook";
    ReportDatum = QDate(2026, 3, 1);
    AllgemeinesWerte w = AllgemeinesLaden(true);
    EXPECT_EQ(w.mailProvider, 0);
    w.reportDatum.reset();
    alleSchritte(w);
    EXPECT_EQ(EmailVorgabeProvider, "") << "an unknown provider is stored empty";
    EXPECT_EQ(ReportDatum, QDate(2026, 3, 1)) << "an empty report date keeps the date";
}

TEST_F(Allgemeines, FontSizesAreOfferedAsWholePoints) {
    // A half goes to the even neighbour: 9.5 and 10.5 both give 10, while 11.5 gives 12. Rounding
    // halves up would turn 10.5 into 11.
    const std::pair<double, int> größen[] = {{9.5, 10}, {10.5, 10}, {11.5, 12}, {8.25, 8}, {12, 12}};
    for (const auto& [punkte, ganz] : größen) EXPECT_EQ(SchriftgrößeGerundet(punkte), ganz) << punkte;
}

TEST_F(Allgemeines, UserManagementNeedsTheAdministratorsPasswordToBeSwitchedOn) {
    AllgemeinesWerte w = AllgemeinesLaden(true);
    w.benutzerverwaltung = true;
    EXPECT_TRUE(BenutzerKnopfFrei(true)) << "with user management off the administrator counts as logged in";
    EXPECT_FALSE(BenutzerKnopfFrei(false));
    // No administrator password is stored yet, so saving shows the message and leaves both the
    // global and the setting off, although w asks for on.
    alleSchritte(w);
    EXPECT_FALSE(BenutzerverwaltungAktiv);
    EXPECT_EQ(EinstellungLesen("FormZustand"), "0");
    EXPECT_TRUE(d->showed("Passwort für den Administrator"));

    // The record is read, given the hash and written back whole, which keeps its other fields. The
    // same w is then saved again, so the password alone makes the difference.
    Benutzerdaten admin = BenutzerdatenLesen(BenutzerAdministrator);
    admin.Passwort = PasswortHashBilden("Chef");
    BenutzerdatenSpeichern(BenutzerAdministrator, admin);
    alleSchritte(w);
    EXPECT_TRUE(BenutzerverwaltungAktiv);
    EXPECT_EQ(EinstellungLesen("FormZustand"), "1");

    AdministratorAngemeldet = false;
    EXPECT_FALSE(BenutzerKnopfFrei(true)) << "another user may not edit users";
}

TEST_F(Allgemeines, PasswordsAreHashedKeptWhenEmptyAndRemovedOnlyWhenConfirmed) {
    AllgemeinesWerte w = AllgemeinesLaden(true);
    w.hauptPasswort = "Haupt1";
    w.optionsPasswort = "Opt2";
    alleSchritte(w);
    EXPECT_TRUE(PasswortPrüfen(1, "Haupt1"));
    EXPECT_TRUE(PasswortPrüfen(2, "Opt2"));
    EXPECT_FALSE(EinstellungLesen("VGStatus1:").contains("Haupt1"));

    w.hauptPasswort.clear();
    w.optionsPasswort.clear();
    alleSchritte(w);
    EXPECT_TRUE(PasswortPrüfen(1, "Haupt1")) << "an empty field keeps the stored password";
    EXPECT_TRUE(PasswortPrüfen(2, "Opt2"));

    // The answer is set before the question is asked. The question acts on the password whose
    // number it gets: removing 1 leaves 2 in place.
    d->answer(dialogs::Answer::No);
    EXPECT_FALSE(PasswortEntfernenFragen(1));
    EXPECT_TRUE(PasswortVorhanden(1));
    d->answer(dialogs::Answer::Yes);
    EXPECT_TRUE(PasswortEntfernenFragen(1));
    EXPECT_FALSE(PasswortVorhanden(1));
    EXPECT_TRUE(PasswortVorhanden(2));
    EXPECT_TRUE(d->showed("Haupt-Passwort"));
}

} // namespace
} // namespace zarfin
