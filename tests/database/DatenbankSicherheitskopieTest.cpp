#include "database/DatenbankSicherheitskopie.h"

#include "database/DatenbankKopie.h"
#include "database/DatenbankZustand.h"
#include "database/Vorlage.h"
#include "platform/zip/Zip.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Umgebungswert.h"
#include "support/Unixbenutzer.h"
#include "support/VollerDatenträger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

using namespace zarfin;

TEST(DatenbankSicherheitskopie, BackupNameReplacesEveryMdbInAnyCase) {
    const QDate tag(2024, 1, 31);
    EXPECT_EQ(SicherungsPfad("/firma/Daten.mdb", tag), "/firma/Daten_20240131.BAK");
    EXPECT_EQ(SicherungsPfad("/firma/ZARFIN.MDB", tag), "/firma/ZARFIN_20240131.BAK");
    EXPECT_EQ(SicherungsPfad("/firma/daten.dat", tag), "/firma/daten.dat");
}

TEST(DatenbankSicherheitskopie, RetentionDeletesBackupsBeforeTheCutOffDay) {
    const QStringList namen{"ZARFIN_20240308.BAK", "ZARFIN_20240309.BAK", "zarfin_20240307.bak",
                            "ZARFIN_ABCDEFGH.BAK", "ZARFIN_0000XXXX.BAK"};
    struct Fall {
        int tage;
        QStringList veraltet;
    };
    for (const Fall& f : {Fall{1, {"ZARFIN_20240308.BAK", "zarfin_20240307.bak", "ZARFIN_0000XXXX.BAK"}},
                          Fall{2, {"zarfin_20240307.bak", "ZARFIN_0000XXXX.BAK"}}, Fall{0, {}}, Fall{-3, {}}})
        EXPECT_EQ(VeralteteSicherungen("/firma/ZARFIN.MDB", namen, QDate(2024, 3, 10), f.tage), f.veraltet)
            << f.tage;
}

class Sicherung : public ::testing::Test {
protected:
    void SetUp() override {
        DatenbankPfad = dir.write("Firma.mdb", "datenbank");
    }
    // Packs as the program does, or fails with `fehler`, or leaves `kaputt` behind and says all went well.
    int packen(const QString& datenbank, const QString& archiv) {
        ++gepackt;
        if (fehler != 0) return fehler;
        if (!kaputt.isNull()) {
            dir.write(QFileInfo(archiv).fileName(), kaputt);
            return 0;
        }
        return int(zip::createZip(archiv, datenbank, QFileInfo(datenbank).fileName()).code);
    }
    SicherungPacker packer() {
        return [this](const QString& d, const QString& a, QString*) { return packen(d, a); };
    }
    QStringList dateien() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    test::TempDir dir;
    test::ScriptedDialogsScope dialoge;
    int gepackt = 0;
    int fehler = 0;
    QByteArray kaputt;
};

TEST_F(Sicherung, OncePerDayAndOldBackupsRemoved) {
    dir.write("Firma_20240101.BAK", "alt");
    dir.write("Firma_20231231.BAK", "zu alt");
    dir.write("Anders_20231231.BAK", "fremd");

    DatenbankSicherheitskopie(QDate(2024, 1, 31), packer());
    EXPECT_EQ(gepackt, 1);
    EXPECT_EQ(dateien(), (QStringList{"Anders_20231231.BAK", "Firma.mdb", "Firma_20240101.BAK", "Firma_20240131.BAK"}));

    // The same day again: neither a backup nor the clean-up.
    dir.write("Firma_20231230.BAK", "zu alt");
    DatenbankSicherheitskopie(QDate(2024, 1, 31), packer());
    EXPECT_EQ(gepackt, 1);
    EXPECT_TRUE(QFile::exists(dir.file("Firma_20231230.BAK")));
    EXPECT_TRUE(dialoge->shown().empty());
}

// A backup that fails, day after day, must not cost the older ones: they are
// removed only after a new backup was written and read back whole.
TEST_F(Sicherung, AFailingBackupKeepsTheOlderOnes) {
    dir.write("Firma_20231231.BAK", "zu alt");
    struct Fall {
        int fehler;
        QByteArray kaputt;
        int nummer;
    };
    const Fall fälle[] = {{14, {}, 14}, {0, "kein Zip", int(zip::ZipCode::NotAnArchive)}};
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.nummer);
        dialoge->clear();
        fehler = f.fehler;
        kaputt = f.kaputt;
        DatenbankSicherheitskopie(QDate(2024, 1, 31), packer());
        ASSERT_EQ(dialoge->shown().size(), 1u);
        EXPECT_EQ(dialoge->shown()[0].text,
                  "Fehler beim Packen der aktuellen Datenbank in die Sicherheitskopie(.BAK). Die Datei könnte "
                  "beschädigt sein.\n\nFehler-Nr: " + QString::number(f.nummer));
        EXPECT_EQ(dateien(), (QStringList{"Firma.mdb", "Firma_20231231.BAK"}));
    }
    test::ErwarteteFehlerprotokollEinträge(2);

    // The next day's good backup cleans up.
    fehler = 0;
    kaputt = {};
    DatenbankSicherheitskopie(QDate(2024, 2, 1), packer());
    EXPECT_EQ(dateien(), (QStringList{"Firma.mdb", "Firma_20240201.BAK"}));
    EXPECT_EQ(SicherungPrüfen(DatenbankPfad, dir.file("Firma_20240201.BAK")), 0);
}

// The engine's copy onto a full disk: the message names the full folder and blames
// no file; no backup and no copy stay.
TEST_F(Sicherung, AFullDiskIsToldByItsFolder) {
    const test::Temporärordner eigenerTemp(dir.path());
    ASSERT_TRUE(QFile::remove(DatenbankPfad));
    database::VorlageSchreiben(DatenbankPfad);
    test::ErwarteteFehlerprotokollEinträge(2);
    {
        const test::VollerDatenträger voll;
        DatenbankSicherheitskopie(QDate(2024, 1, 31));
    }
    ASSERT_EQ(dialoge->shown().size(), 1u);
    const QString text = dialoge->shown()[0].text;
    EXPECT_TRUE(text.startsWith("Die Sicherheitskopie(.BAK) der aktuellen Datenbank kann nicht angelegt werden:\n\n"
                                "Nicht genügend Speicherplatz auf dem Datenträger. Der Ordner " +
                                QDir::tempPath() + "/Zarfin-Sicherungskopien-"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Fehler-Nr")) << text.toStdString();
    EXPECT_EQ(dateien(), QStringList{"Firma.mdb"});
    EXPECT_EQ(QDir::temp().entryList({QString("Zarfin-Sicherungskopien-%1-*").arg(::geteuid())}, QDir::Dirs),
              QStringList{});
}

// What dated backups of other days left when they were killed while packing goes at
// the next backup; a file of that kind that a living backup locks stays.
TEST_F(Sicherung, WhatKilledBackupsOfAnyDayLeftGoesAtTheNext) {
    dir.write("Firma_20240129.BAK.Archiv-in-Arbeit.k1Ll3d", "halb");
    dir.write("Firma_20240130.BAK.Archiv-in-Arbeit.k2Ll3d", "halb");
    QFile lebt(dir.write("Firma_20240130.BAK.Archiv-in-Arbeit.l3bt00", "in Arbeit"));
    ASSERT_TRUE(lebt.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(lebt.handle(), LOCK_EX | LOCK_NB), 0);
    DatenbankSicherheitskopie(QDate(2024, 1, 31), packer());
    EXPECT_EQ(dateien(), (QStringList{"Firma.mdb", "Firma_20240130.BAK.Archiv-in-Arbeit.l3bt00", "Firma_20240131.BAK"}));
}

TEST_F(Sicherung, PathWithoutMdbTakesNoBackup) {
    DatenbankPfad = dir.write("Firma.dat", "x");
    dir.write("Firma_20001231.BAK", "alt");
    DatenbankSicherheitskopie(QDate(2024, 1, 31), packer());
    EXPECT_EQ(gepackt, 0);
    EXPECT_TRUE(QFile::exists(dir.file("Firma_20001231.BAK")));
}

// b, who may only read the company file, zips a changed copy of it under the names of
// a's dated backups of today and tomorrow (real Unix users): a's opening takes neither
// for today's backup, names b's file and takes the backup under the day's next name;
// neither of b's is listed among the backups.
TEST(Sicherheitskopien, AReadersFilesUnderBackupNamesAreNeitherTakenNorListed) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 03770);
    const QString firma = ordner->datei("FIRMA.MDB");
    database::VorlageSchreiben(firma);
    test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0640);
    const QDate heute = QDate::currentDate();
    QStringList geplant;
    for (const QDate& tag : {heute, heute.addDays(1)}) {
        geplant << SicherungsPfad(firma, tag);
        ASSERT_TRUE(zip::createZip(geplant.last(), firma, "FIRMA.MDB").ok());
        test::Zuweisen(geplant.last(), benutzer->b.uid, benutzer->team, 0644);
    }
    DatenbankPfad = firma;
    test::ScriptedDialogsScope dialoge;
    test::ErwarteteFehlerprotokollEinträge(1);
    QStringList fremde;
    QStringList eigene;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        DatenbankSicherheitskopie(heute);
        eigene = SicherungenImOrdner(firma, &fremde);
    }
    ASSERT_EQ(dialoge->shown().size(), 1u);
    const QString text = dialoge->shown()[0].text;
    EXPECT_TRUE(text.contains(geplant[0] + ": eine Datei (Eigentümer „" + benutzer->b.name + "“") &&
                text.endsWith("angelegt unter:\n\n" + SicherungsPfad(firma, heute, 2)))
        << text.toStdString();
    EXPECT_EQ(eigene, QStringList{QFileInfo(SicherungsPfad(firma, heute, 2)).fileName()});
    ASSERT_EQ(fremde.size(), 2);
    EXPECT_TRUE(fremde[0].startsWith(geplant[0] + ": eine Datei (Eigentümer „" + benutzer->b.name + "“"))
        << fremde[0].toStdString();
    DatenbankPfad.clear();
}

// Backups of one user started together, again and again: neither one's sweep of the
// copies' folders that killed backups left takes the folder the other is making.
TEST(Kopienordner, BackupsStartedTogetherKeepTheirFolders) {
    test::TempDir dir;
    const test::Temporärordner eigenerTemp(dir.path());
    std::atomic<int> verloren{0};
    const auto sichern = [&] {
        for (int i = 0; i < 500; ++i) {
            const Kopienordner ordner;
            if (!ordner.isValid() || !QDir().mkdir(ordner.filePath("1"))) ++verloren;
        }
    };
    std::vector<std::thread> sicherungen;
    for (int i = 0; i < 6; ++i) sicherungen.emplace_back(sichern);
    for (std::thread& sicherung : sicherungen) sicherung.join();
    EXPECT_EQ(verloren, 0);
}
