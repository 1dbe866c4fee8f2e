/*
 * Checks the command that hands the company to a backup component, for backup and for restore,
 * with a recording callback in the component's place. The first test needs only the path globals;
 * the others run on an open company, and the fixture's callback notes what the command had done by
 * the time it called out. What happens afterwards, such as reopening, is read from the globals and
 * the INI file once the command returns.
 */
#include "shell/Datensicherung.h"

#include "support/OffeneFirma.h"
#include "core/Ini.h"
#include "shell/Programmstart.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

TEST(DatensicherungAufruf, MasksAndTheValuesOfTheCall) {
    DatenbankPfad = "C:\\Firma\\ZARFIN.MDB";
    ReportOrdner = "C:\\Rep\\";
    DruckerOrdner = "C:\\Druck\\";
    LokalerOrdner = "C:\\Lokal\\";
    GlobalerOrdner = "\\\\srv\\global\\";
    GrafikOrdner = "C:\\Zarfin\\Grafik\\";
    // The database folder is DatenbankPfad without its file name, so C:\Firma\ZARFIN.MDB yields
    // C:\Firma\*.MDB; the other folders are used as they stand, with the trailing backslash
    // already in them.
    EXPECT_EQ(DateiMaskenText(),
              "C:\\Firma\\*.MDB;C:\\Firma\\*.Extern.Bak;C:\\Rep\\*.LST;C:\\Rep\\*.CRD;C:\\Rep\\*.LBL;"
              "C:\\Druck\\*.LSP;C:\\Druck\\*.CRP;C:\\Druck\\*.LBP;C:\\Lokal\\*.INI;C:\\Lokal\\*.cb2;"
              "C:\\Lokal\\*.chg;\\\\srv\\global\\*.TXT;\\\\srv\\global\\*.GRD");

    HauptfensterZustand fenster;
    fenster.höhe = 9000;
    fenster.links = 150;
    const DatensicherungAufruf sichern = DatensicherungAufrufBilden(true, fenster);
    const DatensicherungAufruf zurück = DatensicherungAufrufBilden(false, fenster);
    EXPECT_EQ(sichern.datenbankOrdner, "C:\\Firma\\");
    EXPECT_EQ(sichern.titel, "Datensicherung Zarfin");
    EXPECT_EQ(sichern.iconDatei, "C:\\Zarfin\\Grafik\\Sichern32.ico");
    EXPECT_EQ(zurück.iconDatei, "C:\\Zarfin\\Grafik\\RückSichern32.ico");
    EXPECT_EQ(sichern.hilfeKontext, 190);
    EXPECT_EQ(zurück.hilfeKontext, 191);
    EXPECT_FALSE(zurück.sichern);
    EXPECT_EQ(sichern.iniDatei, "C:\\Lokal\\ZARFIN.INI");
    EXPECT_EQ(sichern.sicherungsName, "ZarfinSicherung");
    EXPECT_EQ(sichern.programmTitel, "Zarfin für Windows");
    EXPECT_EQ(sichern.iniAbschnitt, "Backup");
    EXPECT_EQ(sichern.höhe, 9000);
    EXPECT_EQ(sichern.links, 150);
}

struct Datensicherung : test::OffeneFirma {
    QList<DatensicherungAufruf> aufrufe;
    std::function<void()> imAufruf = [] {};
    bool währendOffen = true;
    QString ininNeuLesenWährend;

    DatensicherungUmgebung umgebung() {
        // The callback captures this, so an environment must not outlive its fixture. It reads the
        // database state and the flag during the call, since both may differ again by the time the
        // command returns.
        return {HauptfensterZustand(), 768, [this](const DatensicherungAufruf& a) {
                    aufrufe << a;
                    währendOffen = HauptDatenbank.isOpen();
                    ininNeuLesenWährend = IniLesen("Window State", "ININeuLesen", "");
                    imAufruf();
                }};
    }
};

TEST_F(Datensicherung, ClosesWritesTheOptionsCallsTheComponentAndReopens) {
    struct Fall {
        bool sichern;
        bool iniZurück; // the component restores an INI file written before a backup
        int historie;   // HistorieMaximum afterwards
        bool inListe;   // reopened with the login flag
    };
    for (const Fall f :
         {Fall{true, false, 10, false}, Fall{false, false, 10, true}, Fall{false, true, 3, true}}) {
        SCOPED_TRACE(testing::Message() << f.sichern << f.iniZurück);
        aufrufe.clear();
        ZuletztGeöffneteListe.clear();
        HistorieMaximum = 10;
        // Captures f by reference, so it is set anew in each pass. In the third case it puts the
        // flag and a 3 into the INI file while memory holds 10; the 3 found later in
        // HistorieMaximum shows that the INI file was read again after the call.
        imAufruf = [&] {
            if (!f.iniZurück) return;
            IniSchreiben("Window State", "ININeuLesen", true);
            IniSchreiben("Window State", "HistorieMaximalAnzahl", 3);
        };
        DatensicherungBefehl(f.sichern, umgebung());
        ASSERT_EQ(aufrufe.size(), 1);
        EXPECT_EQ(aufrufe[0].sichern, f.sichern);
        EXPECT_FALSE(währendOffen);
        EXPECT_EQ(ininNeuLesenWährend, f.sichern ? "True" : "False");
        EXPECT_EQ(IniLesen("Backup", "SicherungmitAnfügeOption", ""), "True");
        EXPECT_EQ(IniLesen("Backup", "ZusatzDateienMitSpeicherort", ""), "True");
        EXPECT_EQ(IniLesen("Window State", "Version", ""), QString::number(ProgrammStrukturVersion() / 100));
        EXPECT_EQ(IniLesen("Window State", "MDB-Datei", ""), firma);
        EXPECT_EQ(HistorieMaximum, f.historie);
        EXPECT_TRUE(HauptDatenbank.isOpen());
        EXPECT_EQ(ZuletztGeöffneteListe.size(), f.inListe ? 1 : 0);
        IniSchreiben("Window State", "HistorieMaximalAnzahl", 10);
    }
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Datensicherung, NoReopeningWhenTheDatabaseFileIsGone) {
    // Runs when the database is already closed and not yet reopened, so the command meets the
    // missing file on its way back.
    imAufruf = [&] { QFile::remove(firma); };
    DatensicherungBefehl(true, umgebung());
    EXPECT_FALSE(HauptDatenbank.isOpen());
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Datensicherung, AtExitOnlyWithTheRightToBackUp) {
    DatenbankSchließen();
    BenutzerverwaltungAktiv = true;
    AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, true);
    // All rights but index 8 are granted, so the refusal can only come from that one; the still
    // empty INI option below shows that it comes before the options are written.
    AngemeldeterBenutzer.Rechte[8] = false;
    DatensicherungBeimBeenden(umgebung());
    EXPECT_TRUE(aufrufe.isEmpty());
    EXPECT_TRUE(d->showed("Diese Aktion ist über die Benutzerverwaltung"));
    EXPECT_EQ(IniLesen("Backup", "SicherungmitAnfügeOption", ""), "");

    AngemeldeterBenutzer.Rechte[8] = true;
    DatensicherungBeimBeenden(umgebung());
    ASSERT_EQ(aufrufe.size(), 1);
    EXPECT_TRUE(aufrufe[0].sichern);
    EXPECT_EQ(ininNeuLesenWährend, "True");
    EXPECT_FALSE(HauptDatenbank.isOpen());
}

} // namespace
