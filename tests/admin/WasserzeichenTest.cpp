/*
 * Tests how watermark pictures are assigned to the copies of a report. An assignment is a settings
 * row whose key carries the report file and the copy number, and both displayed columns are worked
 * out from that key. The tests create rows, read the list, write remark and picture by key, and
 * delete by report.
 */
#include "admin/Wasserzeichen.h"

#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "database/FirmenEinstellungen.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

using Wasserzeichen = test::OffeneFirma;

TEST_F(Wasserzeichen, NineCopiesPerReportTheTenthRefusedAndOneReportDeleted) {
    ReportOrdner = dir.path() + "/";
    // Just this report gets a file in the folder; the second one has none and is therefore listed
    // with "(fehlt)".
    dir.write("VGFORM1.LST", "x");
    for (int kopie = 1; kopie <= 9; ++kopie)
        EXPECT_EQ(WasserzeichenZuweisungAnlegen("VGFORM1.LST"), QString("WasserzeichenGrafik:VGFORM1.LST:Kopie%1").arg(kopie));
    EXPECT_EQ(WasserzeichenZuweisungAnlegen("VGFORM1.LST"), "");
    EXPECT_TRUE(d->showed("sind schon 9 Zuweisungen vorhanden."));
    // The limit of nine counts per report, so another report starts again at copy 1. Its
    // apostrophe must survive storing, reading and deleting.
    EXPECT_EQ(WasserzeichenZuweisungAnlegen("VGFORM_O'K.LST"), "WasserzeichenGrafik:VGFORM_O'K.LST:Kopie1");

    QList<WasserzeichenZeile> zeilen = WasserzeichenLesen();
    ASSERT_EQ(zeilen.size(), 10);
    EXPECT_EQ(WasserzeichenReportdatei(zeilen[0].einstellung), "VGFORM1.LST");
    EXPECT_EQ(WasserzeichenReportdatei(zeilen[9].einstellung), "VGFORM_O'K.LST (fehlt)");
    EXPECT_EQ(WasserzeichenKopie(zeilen[1].einstellung), "2");
    EXPECT_TRUE(WasserzeichenBemerkungSpeichern(zeilen[9].einstellung, "Kopie für die Buchhaltung"));
    EXPECT_TRUE(WasserzeichenGrafikSpeichern(zeilen[9].einstellung, QByteArray("bild")));
    zeilen = WasserzeichenLesen();
    EXPECT_EQ(zeilen[9].bemerkung, "Kopie für die Buchhaltung");
    EXPECT_EQ(zeilen[9].grafik, QByteArray("bild"));

    d->answer(dialogs::Answer::No);
    EXPECT_FALSE(WasserzeichenZuweisungenLöschenFragen("VGFORM1.LST"));
    d->answer(dialogs::Answer::Yes);
    // The list shows names with a possible " (fehlt)", but rows are keyed by the bare name, so the
    // mark has to come off first. A name without it passes unchanged.
    EXPECT_TRUE(WasserzeichenZuweisungenLöschenFragen(WasserzeichenReportOhneFehlt("VGFORM1.LST")));
    EXPECT_TRUE(d->showed("Vorhandene Zuweisungen: 9"));
    zeilen = WasserzeichenLesen();
    ASSERT_EQ(zeilen.size(), 1) << "the other report's rows stay";
    EXPECT_EQ(WasserzeichenReportOhneFehlt(WasserzeichenReportdatei(zeilen[0].einstellung)), "VGFORM_O'K.LST");
}

TEST_F(Wasserzeichen, ComputedColumnsOfOddKeysAndTheTwoSwitches) {
    // A key with no copy part, or with one that is not a number, yields "0" and no error.
    const std::tuple<const char*, const char*> kopien[] = {
        {"WasserzeichenGrafik:A.LST:Kopie3", "3"}, {"WasserzeichenGrafik:A.LST", "0"}, {"WasserzeichenGrafik:A.LST:KopieX", "0"}};
    for (const auto& [schlüssel, kopie] : kopien) EXPECT_EQ(WasserzeichenKopie(schlüssel), kopie) << schlüssel;

    WasserzeichenSchalter s = WasserzeichenSchalterLaden();
    EXPECT_FALSE(s.kopienAnhandZuweisungen);
    s = {true, true};
    // Saving is split into numbered steps. Running through them in order stores both switches
    // without the test knowing which step they belong to.
    for (int n = 1; n <= SpeicherschrittAnzahl; ++n) WasserzeichenSchalterSpeichern(s, Speicherschritt(n));
    EXPECT_TRUE(KopienWasserzeichenZuweisungAktiv);
    EXPECT_EQ(EinstellungLesen("KopienWasserzeichenanhandZuweisung"), "1");
    EXPECT_EQ(EinstellungLesen("KopienWasserzeichenDruckEinzelmodus"), "1");
    EXPECT_TRUE(WasserzeichenSchalterLaden().einzeldruckVorgabe);
}

} // namespace
} // namespace zarfin
