#include "shell/SicherungsArchiv.h"

#include "Fremdsitzung.h"
#include "database/Vorlage.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Namenstausch.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace zarfin;

namespace {

QStringList einträge(const QList<SicherungsDatei>& dateien) {
    QStringList namen;
    for (const SicherungsDatei& d : dateien)
        namen << d.eintrag;
    return namen;
}

struct Archiv : ::testing::Test {
    test::TempDir dir;
    QString daten, lokal;
    QList<DateiMaske> masken;
    void SetUp() override {
        daten = dir.file("daten") + "/";
        lokal = dir.file("lokal") + "/";
        dir.write("daten/ZARFIN.MDB", "firma");
        dir.write("daten/zweite.mdb", "zweite");
        dir.write("daten/Firma.Extern.BAK", "archiv");
        dir.write("daten/notiz.txt", "nicht gesichert");
        dir.write("lokal/ZARFIN.INI", "[Window State]");
        dir.write("lokal/ZarfinMenu.CB2", "layout");
        masken = DateiMaskenZerlegen(daten + "*.MDB;" + daten + "*.Extern.Bak;" + lokal + "*.INI;" + lokal +
                                     "*.cb2;" + daten + "*.mdb");
    }
};

TEST_F(Archiv, MasksSplitAtTheirLastSeparator) {
    const QList<DateiMaske> m = DateiMaskenZerlegen("C:\\Firma\\*.MDB;/srv/rep/*.LST;\\\\srv\\g\\*.GRD");
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0].ordner, "C:\\Firma\\");
    EXPECT_EQ(m[0].muster, "*.MDB");
    EXPECT_EQ(m[1].ordner, "/srv/rep/");
    EXPECT_EQ(m[2].ordner, "\\\\srv\\g\\");
    EXPECT_EQ(m[2].muster, "*.GRD");
}

TEST_F(Archiv, EveryMatchingFileOnceWithoutRegardToCaseAndNotTheArchive) {
    dir.write("daten/Sicherung.mdb", "das Archiv selbst");
    const QList<SicherungsDatei> dateien = SicherungsDateienSammeln(masken, daten + "Sicherung.mdb");
    EXPECT_EQ(einträge(dateien), (QStringList{"01/ZARFIN.MDB", "01/zweite.mdb", "02/Firma.Extern.BAK",
                                              "03/ZARFIN.INI", "04/ZarfinMenu.CB2"}));
    EXPECT_EQ(dateien[0].pfad, dir.file("daten/ZARFIN.MDB"));
    EXPECT_EQ(dateien[0].größe, 5);
}

TEST_F(Archiv, RestorePutsEachFileIntoTheFolderOfItsMaskAtRestoreTime) {
    const QString archiv = dir.file("S.zip");
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB").ok());
    const QString neu = dir.file("neu") + "/";
    const QList<DateiMaske> anderswo =
        DateiMaskenZerlegen(neu + "*.MDB;" + neu + "*.Extern.Bak;" + lokal + "*.INI;" + lokal + "*.cb2");
    dir.write("lokal/ZARFIN.INI", "geändert");

    QList<SicherungsDatei> dateien;
    ASSERT_TRUE(RücksicherungLesen(archiv, anderswo, dateien).ok());
    ASSERT_EQ(dateien.size(), 5);
    EXPECT_EQ(dateien[0].pfad, neu + "ZARFIN.MDB");
    ASSERT_TRUE(RücksicherungSchreiben(archiv, dateien).ok());
    EXPECT_EQ(dir.read("neu/ZARFIN.MDB"), "firma");
    EXPECT_EQ(dir.read("neu/Firma.Extern.BAK"), "archiv");
    EXPECT_EQ(dir.read("lokal/ZARFIN.INI"), "[Window State]");
    EXPECT_EQ(QDir(lokal).entryList(QDir::Files).size(), 2);
}

// The archive holds the company's data: no wider open than the company file, whatever the umask.
TEST_F(Archiv, TheArchiveTakesTheCompanyFilesAccess) {
    const QString archiv = dir.file("S.zip");
    const auto rechte = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(daten + "ZARFIN.MDB", rechte));
    const mode_t maske = ::umask(022);
    const bool geschrieben = SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB").ok();
    ::umask(maske);
    ASSERT_TRUE(geschrieben);
    EXPECT_EQ(QFile::permissions(archiv) & ~(QFile::ReadUser | QFile::WriteUser), rechte);
}

TEST_F(Archiv, ADatabaseThatAnotherWorkstationHasOpenIsNotReplacedNorAnyOtherFile) {
    const QString archiv = dir.file("S.zip");
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB").ok());
    QFile::remove(daten + "ZARFIN.MDB");
    database::VorlageSchreiben(daten + "ZARFIN.MDB");
    dir.write("lokal/ZARFIN.INI", "geändert");
    const QByteArray datenbank = dir.read("daten/ZARFIN.MDB");
    test::Fremdsitzung andere(daten + "ZARFIN.MDB");
    ASSERT_TRUE(andere.hältOffen());

    QList<SicherungsDatei> dateien;
    ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    const zip::ZipStatus status = RücksicherungSchreiben(archiv, dateien);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message, "Die Datenbank '" + daten + "ZARFIN.MDB' ist von einem anderen Benutzer geöffnet und "
                              "kann nicht exklusiv oder nicht neben einer exklusiven Sitzung geöffnet werden.\r\r"
                              "Es wurde keine Datei verändert.");
    EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), datenbank);
    EXPECT_EQ(dir.read("lokal/ZARFIN.INI"), "geändert");
}

TEST_F(Archiv, EntriesOutsideTheMasksAreNotRestored) {
    const QString archiv = dir.file("F.zip");
    const QString quelle = dir.write("quelle", "x");
    ASSERT_TRUE(zip::createZip(archiv, {{quelle, "01/OK.MDB"},
                                        {quelle, "01/unter/Tief.MDB"},
                                        {quelle, "01/skript.sh"},
                                        {quelle, "99/Weit.MDB"},
                                        {quelle, "ZARFIN.MDB"}})
                    .ok());
    QList<SicherungsDatei> dateien;
    ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    EXPECT_EQ(einträge(dateien), QStringList{"01/OK.MDB"});

    ASSERT_TRUE(zip::createZip(archiv, {{quelle, "ZARFIN.MDB"}}).ok());
    const zip::ZipStatus fremd = RücksicherungLesen(archiv, masken, dateien);
    EXPECT_FALSE(fremd.ok());
    EXPECT_TRUE(fremd.message.contains("enthält keine Dateien einer Zarfin-Datensicherung"));
}

TEST_F(Archiv, ADamagedArchiveIsRefusedBeforeAnyFileChanges) {
    const QString archiv = dir.file("S.zip");
    QByteArray groß;
    for (int i = 0; i < 20000; ++i)
        groß += "Zeile " + QByteArray::number(i) + "\r\n";
    dir.write("daten/ZARFIN.MDB", groß);
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB").ok());
    QByteArray bytes = dir.read("S.zip");
    bytes[bytes.size() / 4] = char(bytes[bytes.size() / 4] ^ 0x55);
    dir.write("S.zip", bytes);
    dir.write("daten/ZARFIN.MDB", "neuer");

    QList<SicherungsDatei> dateien;
    const zip::ZipStatus status = RücksicherungLesen(archiv, masken, dateien);
    EXPECT_EQ(status.code, zip::ZipCode::Damaged);
    EXPECT_TRUE(dateien.isEmpty());
    EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), "neuer");
}

// A database the engine cannot copy (here cut off behind half its pages) fails the
// backup, named, and no archive is made; it is never packed as it lies there.
TEST_F(Archiv, ADatabaseThatCannotBeCopiedFailsTheBackupNamed) {
    test::ErwarteteFehlerprotokollEinträge(1);
    ASSERT_TRUE(QFile::remove(daten + "ZARFIN.MDB"));
    database::VorlageSchreiben(daten + "ZARFIN.MDB");
    const QByteArray bytes = dir.read("daten/ZARFIN.MDB");
    dir.write("daten/ZARFIN.MDB", bytes.left(bytes.size() / 2));
    const QString archiv = dir.file("S.zip");
    const zip::ZipStatus status = SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), daten + "ZARFIN.MDB");
    EXPECT_EQ(status.code, zip::ZipCode::SourceMissing);
    EXPECT_TRUE(status.message.startsWith("Die Datenbank " + daten + "ZARFIN.MDB kann nicht gesichert werden: "))
        << status.message.toStdString();
    EXPECT_FALSE(QFile::exists(archiv));
}

// A database in the archive that SQLite's integrity check fails (one packed byte by
// byte while a colleague saved) does not replace the company file, nor does any
// other file of the archive change; the same archive with the database whole restores.
TEST_F(Archiv, ADatabaseThatFailsTheIntegrityCheckIsNotRestoredNorAnyOtherFile) {
    const QString ganz = dir.file("ganz.MDB"), kaputt = dir.file("kaputt.MDB");
    database::VorlageSchreiben(ganz);
    QByteArray bytes = dir.read("ganz.MDB");
    const int seite = qFromBigEndian<quint16>(bytes.constData() + 16);
    ASSERT_GT(bytes.size(), 6 * seite);
    // Pages a commit had half-written when they were read: their headers are nonsense.
    for (int s = 1; s < 6; ++s)
        for (int i = 0; i < 40; ++i) bytes[s * seite + i] = char(0xA5);
    dir.write("kaputt.MDB", bytes);
    const QString archiv = dir.file("S.zip");
    dir.write("lokal/ZARFIN.INI", "geändert");
    for (const QString& db : {kaputt, ganz}) {
        ASSERT_TRUE(zip::createZip(archiv, {{db, "01/ZARFIN.MDB"}, {dir.write("ini", "[Window State]"), "03/ZARFIN.INI"}}).ok());
        QList<SicherungsDatei> dateien;
        ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
        const zip::ZipStatus status = RücksicherungSchreiben(archiv, dateien);
        if (db == kaputt) {
            EXPECT_EQ(status.code, zip::ZipCode::Damaged);
            EXPECT_EQ(status.message, "Die Datenbank " + daten + "ZARFIN.MDB ist beschädigt: Sie besteht die Prüfung der "
                                      "Datenbank nicht.\r\rEs wurde keine Datei verändert.");
            EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), "firma");
            EXPECT_EQ(dir.read("lokal/ZARFIN.INI"), "geändert");
        } else {
            EXPECT_TRUE(status.ok()) << status.message.toStdString();
            EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), dir.read("ganz.MDB"));
            EXPECT_EQ(dir.read("lokal/ZARFIN.INI"), "[Window State]");
        }
    }
}

} // namespace

// A colleague of the restoring user exchanges a folder the restore writes into for
// his link to the user's private folder, the moment the restore makes its first file
// (real Unix users; the suite runs as root in CI): nothing goes into the private
// folder, no copy is left there, the restore fails and says so, and no file changes.
TEST(Rücksicherung, AFolderExchangedDuringTheRestoreTakesNoFileElsewhere) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const test::Opferdatei opfer(benutzer->a);
    const QString privat = QFileInfo(opfer.pfad()).path();
    const QString groß = ordner->datei("gross"), lokal = ordner->datei("lokal");
    const auto schreiben = [](const QString& pfad, const QByteArray& inhalt) {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size());
    };
    ASSERT_TRUE(QDir().mkpath(groß) && QDir().mkpath(lokal));
    // The first file takes a while to write: the exchange comes before the next one.
    QByteArray viel;
    for (int i = 0; viel.size() < (24 << 20); ++i) viel += "Zeile " + QByteArray::number(i) + " der Sicherung\r\n";
    schreiben(groß + "/GROSS.DAT", viel);
    schreiben(lokal + "/privat.txt", "aus dem Archiv");
    schreiben(ordner->datei("FIRMA.MDB"), "Firma");
    const QList<DateiMaske> masken =
        DateiMaskenZerlegen(groß + "/*.DAT;" + lokal + "/*.txt;" + ordner->pfad() + "/*.MDB");
    const QString archiv = ordner->datei("SICHERUNG.ZIP");
    ASSERT_TRUE(SicherungSchreiben(archiv, SicherungsDateienSammeln(masken), ordner->datei("FIRMA.MDB")).ok());
    schreiben(ordner->datei("FIRMA.MDB"), "Firma, seither geändert");
    for (const QString& pfad : {groß, lokal}) test::Zuweisen(pfad, benutzer->a.uid, benutzer->team, 02770);
    for (const QString& pfad : {groß + "/GROSS.DAT", lokal + "/privat.txt", ordner->datei("FIRMA.MDB"), archiv})
        test::Zuweisen(pfad, benutzer->a.uid, benutzer->team, 0660);
    QList<SicherungsDatei> dateien;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        ASSERT_TRUE(RücksicherungLesen(archiv, masken, dateien).ok());
    }
    const test::Ordnertausch tausch(benutzer->b, groß, lokal, privat);
    zip::ZipStatus status;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        status = RücksicherungSchreiben(archiv, dateien);
    }
    ASSERT_TRUE(tausch.getauscht());
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.message.contains(lokal + " wurde während des Entpackens von einem anderen Benutzer") &&
                status.message.endsWith("Es wurde keine Datei ersetzt."))
        << status.message.toStdString();
    EXPECT_TRUE(opfer.unverändert());
    EXPECT_EQ(QDir(privat).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"privat.txt"});
    QFile firma(ordner->datei("FIRMA.MDB"));
    ASSERT_TRUE(firma.open(QIODevice::ReadOnly));
    EXPECT_EQ(firma.readAll(), "Firma, seither geändert");
    for (const QString& pfad : {groß, lokal + ".weg"})
        EXPECT_EQ(QDir(pfad).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no copy left in " << pfad.toStdString();
}
