/*
 * Checks how a start command line becomes switches, an optional XP setting and a database path,
 * and how it is split into parts and joined from arguments. `vorhanden` answers for the file
 * system, so none of the paths has to exist.
 */
#include "shell/Befehlszeile.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {
// Compares exactly, case included; any other path, such as D:\fehlt.mdb, counts as missing.
bool vorhanden(const QString& pfad) {
    return pfad == "D:\\Daten\\Firma.mdb" || pfad == "/srv/firma/ZARFIN.MDB" || pfad == "C:\\NOMULTI\\a.mdb" ||
           pfad == "/home/x/FIRMA.MDB";
}
} // namespace

// A switch word counts anywhere inside a part and in any case, as XNOMULTIX shows, but a part
// yields one switch: "NOMENU NOMULTI" has no slash and sets `exklusiv` alone. "MDB:" must begin
// its part, so a leading blank loses the path, and a folder called NOMULTI turns the part into
// that switch. Of several paths the last existing one wins.
TEST(Befehlszeile, SwitchesAsThePartsFindThem) {
    struct Fall {
        const char* zeile;
        bool exklusiv, ohneMenü, nichtSpeichern, strukturTest, maxLocks, keineSperre;
        const char* datenbank;
    } fälle[] = {
        {"", false, false, false, false, false, false, ""},
        {"    ", false, false, false, false, false, false, ""},
        {"NOMULTI", true, false, false, false, false, false, ""},
        {"XNOMULTIX", true, false, false, false, false, false, ""},
        {"NOMENU NOMULTI", true, false, false, false, false, false, ""},
        {"/nomenu/NOSPEICHERNMENU", false, true, true, false, false, false, ""},
        {"/STRUKTURTEST /maxlocks /NoSatzSperre", false, false, false, true, true, true, ""},
        {"mdb:D:\\Daten\\Firma.mdb", false, false, false, false, false, false, "D:\\Daten\\Firma.mdb"},
        {"MDB:D:\\fehlt.mdb", false, false, false, false, false, false, ""},
        {" MDB:D:\\Daten\\Firma.mdb", false, false, false, false, false, false, ""},
        {"/MDB:C:\\NOMULTI\\a.mdb", true, false, false, false, false, false, ""},
        {"/MDB:/srv/firma/ZARFIN.MDB /NOMULTI", true, false, false, false, false, false, "/srv/firma/ZARFIN.MDB"},
        {"/MDB:/home/x/FIRMA.MDB /MDB:D:\\fehlt.mdb", false, false, false, false, false, false, "/home/x/FIRMA.MDB"},
        {"/MDB:/home/x/FIRMA.MDB /MDB:D:\\Daten\\Firma.mdb", false, false, false, false, false, false,
         "D:\\Daten\\Firma.mdb"},
    };
    for (const Fall& f : fälle) {
        const Startschalter s = BefehlszeileAuswerten(QString::fromUtf8(f.zeile), vorhanden);
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(s.exklusiv, f.exklusiv);
        EXPECT_EQ(s.ohneMenüLayout, f.ohneMenü);
        EXPECT_EQ(s.menüNichtSpeichern, f.nichtSpeichern);
        EXPECT_EQ(s.strukturTest, f.strukturTest);
        EXPECT_EQ(s.maxLocks, f.maxLocks);
        EXPECT_EQ(s.keineSatzsperre, f.keineSperre);
        EXPECT_EQ(s.datenbank, QString::fromUtf8(f.datenbank));
    }
}

TEST(Befehlszeile, TheLastXpSwitchWins) {
    EXPECT_EQ(BefehlszeileAuswerten("/XPCHECKEIN/XPCHECKAUS", vorhanden).xpPrüfung, false);
    EXPECT_EQ(BefehlszeileAuswerten("/XPCHECKAUS /xpcheckein", vorhanden).xpPrüfung, true);
    // Without an XP switch the value stays empty, which differs from false.
    EXPECT_FALSE(BefehlszeileAuswerten("/NOMULTI", vorhanden).xpPrüfung.has_value());
}

TEST(Befehlszeile, ASlashSplitsOnlyBeforeASwitchWord) {
    // The line begins with a slash, hence the empty first part. The blank before the next slash
    // stays on the path's part.
    EXPECT_EQ(BefehlszeileZerlegen("/MDB:/srv/a/b.mdb /NOMULTI"), QStringList({"", "MDB:/srv/a/b.mdb ", "NOMULTI"}));
    EXPECT_EQ(BefehlszeileZerlegen("/XPCHECKEIN/XPCHECKAUS"), QStringList({"", "XPCHECKEIN", "XPCHECKAUS"}));
    EXPECT_EQ(Befehlszeile({"/MDB:/a b/c.mdb", "/NOMENU"}), "/MDB:/a b/c.mdb /NOMENU");
}
