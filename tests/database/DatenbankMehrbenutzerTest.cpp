// The company file as several real Unix users share it (the suite runs as root
// in CI): one user compacts it or takes the dated backup under its own umask and
// group, and the others still open, read and write the file and read the backup.
#include "Firmendatenbank.h"

#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankReparieren.h"
#include "database/DatenbankSicherheitskopie.h"
#include "database/DatenbankZustand.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "platform/system/FileAccess.h"
#include "platform/system/NewFile.h"
#include "platform/system/Permissions.h"
#include "platform/zip/Zip.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Namenstausch.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarfin;
using test::AlsBenutzer;
using test::Unixbenutzer;

namespace {

class Mehrbenutzer : public test::Firmendatenbank {
protected:
    void SetUp() override {
        test::Firmendatenbank::SetUp();
        test::UnixbenutzerOderÜberspringen(benutzer, ordner);
        if (IsSkipped()) return;
        geteilt = ordner->datei("FIRMA.MDB");
        test::FirmendatenbankAnlegen(geteilt);
        DatenbankPfad = geteilt;
    }
    struct stat rechte(const QString& datei) const {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(datei).constData(), &info), 0) << datei.toStdString();
        return info;
    }
    // The user opens the file, adds a customer and counts them; the count, or the error.
    std::string arbeiten(const Unixbenutzer& wer, int nummer) {
        AlsBenutzer als(wer, 077);
        try {
            jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(geteilt);
            db.Execute("INSERT INTO Kunden (OPKontoNr, Name) VALUES (?, ?)", jet::dbFailOnError, {nummer, wer.name});
            const QString anzahl = db.OpenRecordset("SELECT Count(*) FROM Kunden").value(0).toString();
            db.Close();
            return anzahl.toStdString();
        } catch (const jet::JetError& fehler) {
            return QStringLiteral("Fehler %1: %2").arg(fehler.number()).arg(fehler.description()).toStdString();
        }
    }

    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    QString geteilt;
};

// Compacted by one user, whatever its umask and with or without a setgid folder,
// the file keeps its group and bits; the others go on working in it. A file another
// user has open is not compacted.
TEST_F(Mehrbenutzer, ACompactedFileStaysTheFileOfEveryUser) {
    int kunden = 0;
    for (const mode_t maske : {mode_t(022), mode_t(077)})
        for (const bool setgid : {false, true}) {
            SCOPED_TRACE(std::string(maske == 022 ? "umask 022" : "umask 077") + (setgid ? ", setgid" : ""));
            test::Zuweisen(ordner->pfad(), 0, benutzer->team, setgid ? 02770 : 0770);
            test::Zuweisen(geteilt, benutzer->b.uid, benutzer->team, 0660);
            {
                AlsBenutzer als(benutzer->a, maske);
                ASSERT_EQ(DatenbankReparieren(), 0);
            }
            EXPECT_EQ(rechte(geteilt).st_gid, benutzer->team);
            EXPECT_EQ(rechte(geteilt).st_mode & 0777, 0660u);
            kunden += 2;
            EXPECT_EQ(arbeiten(benutzer->b, kunden - 1), std::to_string(kunden - 1));
            EXPECT_EQ(arbeiten(benutzer->a, kunden), std::to_string(kunden));
        }

    jet::Database offen;
    {
        AlsBenutzer als(benutzer->b, 077);
        offen = jet::DBEngine::Workspaces(0).OpenDatabase(geteilt);
    }
    {
        AlsBenutzer als(benutzer->a, 077);
        EXPECT_EQ(DatenbankReparieren(), jet::kExclusive);
    }
    offen.Close();
    ++kunden;
    EXPECT_EQ(arbeiten(benutzer->b, kunden), std::to_string(kunden)) << "the file stays as it was";
}

// A writer who is not the owner repairs and compacts the file: the new file takes
// exactly its group and ACL, whether the group reaches it through the folder's setgid
// bit or his own membership; a reader of the group never gets more. Where the file
// could not take its group, the repair is refused before anything changes.
TEST_F(Mehrbenutzer, AFileCompactedByAWriterWhoIsNotItsOwnerKeepsExactlyItsAccess) {
    QString grund;
    const std::optional<Unixbenutzer> d = test::GruppengastEinrichten(*benutzer, &grund);
    ASSERT_TRUE(d) << grund.toStdString();
    const QString mitC = QStringLiteral("u::rw-,u:%1:rw-,g::r--,m::rw-,o::---").arg(benutzer->c.name);
    const struct {
        const char* was;
        const Unixbenutzer& wer;
        mode_t ordnerRechte;
        uid_t eigner;
        gid_t gruppe;
        QString acl;
        std::string bLiest; // what b reads afterwards; empty: refused
    } fälle[] = {
        {"ACL with a writer outside the group", benutzer->c, 02770, benutzer->a.uid, benutzer->team, mitC, "SQLite"},
        {"a group of writers beside the folder's", *d, 02770, benutzer->c.uid, benutzer->c.gruppe, {}, "nicht lesbar"},
        {"a group the writer cannot give", benutzer->c, 0770, benutzer->a.uid, benutzer->team, mitC, ""},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.was);
        QFile::remove(geteilt);
        test::FirmendatenbankAnlegen(geteilt);
        test::Zuweisen(ordner->pfad(), 0, benutzer->team, fall.ordnerRechte);
        test::AclSetzen(ordner->pfad(), QStringLiteral("u::rwx,u:%1:rwx,u:%2:rwx,g::rwx,m::rwx,o::---")
                                            .arg(benutzer->c.name, d->name));
        test::Zuweisen(geteilt, fall.eigner, fall.gruppe, 0660);
        if (!fall.acl.isEmpty()) test::AclSetzen(geteilt, fall.acl);
        const ino_t vorher = rechte(geteilt).st_ino;
        QString beschreibung;
        int fehler = 0;
        {
            AlsBenutzer als(fall.wer, 022);
            fehler = DatenbankReparieren(&beschreibung);
        }
        if (fall.bLiest.empty()) {
            EXPECT_EQ(fehler, 75);
            EXPECT_TRUE(beschreibung.contains("ihre Gruppe „" + system::groupNameOf(fall.gruppe) + "“")) << beschreibung.toStdString();
            EXPECT_EQ(rechte(geteilt).st_ino, vorher) << "nothing changed";
            continue;
        }
        ASSERT_EQ(fehler, 0) << beschreibung.toStdString();
        EXPECT_NE(rechte(geteilt).st_ino, vorher);
        EXPECT_EQ(rechte(geteilt).st_uid, fall.wer.uid);
        EXPECT_EQ(rechte(geteilt).st_gid, fall.gruppe);
        EXPECT_EQ(test::LesenAls(benutzer->b, geteilt).substr(0, 6), fall.bLiest.substr(0, 6));
        EXPECT_FALSE(test::SchreibenAls(benutzer->b, geteilt, "b")) << "a reader of the group writes no byte";
        EXPECT_EQ(arbeiten(fall.wer, 1), "1");
        EXPECT_EQ(arbeiten(fall.eigner == benutzer->a.uid ? benutzer->a : benutzer->c, 2), "2") << "its owner works on";
    }
}

// A new company that one user makes in a folder its group shares is the group's.
TEST_F(Mehrbenutzer, ANewCompanyInAFolderItsGroupSharesIsTheGroups) {
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0770);
    const QString vorlage = ordner->datei("ZARF.MDB");
    ASSERT_TRUE(QFile::rename(geteilt, vorlage));
    bool fehlgeschlagen = true;
    {
        AlsBenutzer als(benutzer->a, 022);
        DatenbankNeuAnlegen(vorlage, geteilt, fehlgeschlagen);
    }
    ASSERT_FALSE(fehlgeschlagen);
    EXPECT_EQ(arbeiten(benutzer->b, 1), "1");
}

// The dated backup that one user's opening takes is readable by every user of the file.
TEST_F(Mehrbenutzer, EveryUserOfTheFileReadsTheDatedBackup) {
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0770);
    test::Zuweisen(geteilt, benutzer->b.uid, benutzer->team, 0660);
    const QString archiv = SicherungsPfad(geteilt, QDate::currentDate());
    {
        AlsBenutzer als(benutzer->a, 077);
        DatenbankSicherheitskopie(QDate::currentDate());
    }
    EXPECT_TRUE(dialoge->shown().empty());
    EXPECT_EQ(rechte(archiv).st_gid, benutzer->team);
    AlsBenutzer als(benutzer->b, 077);
    EXPECT_EQ(zip::testArchive(archiv).code, zip::ZipCode::Ok) << zip::testArchive(archiv).message.toStdString();
}

// A colleague swaps every file made in the folder for a link to a private file of
// the user at work, the moment it appears: the repair command and the dated backup
// fail and say so, the private file keeps its owner, group, mode and bytes, and the
// company file stays a regular file with all its customers.
TEST_F(Mehrbenutzer, ARacerSwappingEveryNewFileForALinkReachesNoFileOfTheUserAtWork) {
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0770);
    test::Zuweisen(geteilt, benutzer->a.uid, benutzer->team, 0660);
    ASSERT_EQ(arbeiten(benutzer->a, 1), "1");
    const test::Opferdatei opfer(benutzer->a);
    {
        const test::Namensräuber räuber(benutzer->b, ordner->pfad(), opfer.pfad(), test::Raubzeit::Benannt);
        AlsBenutzer als(benutzer->a, 022);
        QString beschreibung;
        EXPECT_NE(DatenbankReparieren(&beschreibung), 0);
        EXPECT_FALSE(beschreibung.isEmpty());
        DatenbankSicherheitskopie(QDate::currentDate());
        EXPECT_GT(räuber.getauscht(), 0);
    }
    EXPECT_TRUE(opfer.unverändert());
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Fehler beim Packen der aktuellen Datenbank")) << dialoge->shown()[0].text.toStdString();
    test::VerknüpfungenEntfernen(ordner->pfad());
    struct stat firma {};
    ASSERT_EQ(::lstat(QFile::encodeName(geteilt).constData(), &firma), 0);
    EXPECT_TRUE(S_ISREG(firma.st_mode));
    EXPECT_EQ(arbeiten(benutzer->b, 2), "2");
    test::ErwarteteFehlerprotokollEinträge(1);
}

// A colleague leaves a link leading nowhere under the name the old file moves to:
// the repair takes the link away, never creates what it leads to, and keeps the old
// file there; a link put back in between makes the move fail with its name, and
// the company file stays where it was.
TEST_F(Mehrbenutzer, ALinkUnderTheOldFilesNameTakesNoCompanyData) {
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0770);
    test::Zuweisen(geteilt, benutzer->a.uid, benutzer->team, 0660);
    ASSERT_EQ(arbeiten(benutzer->a, 1), "1");
    const test::Opferdatei opfer(benutzer->a);
    const QString angelegt = QFileInfo(opfer.pfad()).dir().filePath("FIRMA.kopie");
    const QString kopie = ordner->datei("FIRMA.BAK");
    const auto vorhanden = [](const QString& pfad) {
        struct stat info {};
        return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? std::optional(info) : std::nullopt;
    };
    test::Verknüpfen(benutzer->b, kopie, angelegt);
    {
        AlsBenutzer als(benutzer->a, 022);
        QString beschreibung;
        EXPECT_EQ(DatenbankReparieren(&beschreibung), 0) << beschreibung.toStdString();
    }
    EXPECT_FALSE(vorhanden(angelegt)) << "nothing made where the link leads";
    ASSERT_TRUE(vorhanden(kopie));
    EXPECT_TRUE(S_ISREG(vorhanden(kopie)->st_mode));

    ASSERT_TRUE(QFile::remove(kopie));
    test::Verknüpfen(benutzer->b, kopie, angelegt);
    {
        AlsBenutzer als(benutzer->a, 022);
        system::NewFile kompaktiert(geteilt);
        const QString grund = KompaktierteDateiEinsetzen(geteilt, kopie, kompaktiert);
        EXPECT_TRUE(grund.contains(kopie) && grund.contains("symbolische Verknüpfung")) << grund.toStdString();
    }
    EXPECT_FALSE(vorhanden(angelegt));
    EXPECT_TRUE(S_ISLNK(vorhanden(kopie)->st_mode));
    EXPECT_TRUE(opfer.unverändert());
    EXPECT_EQ(arbeiten(benutzer->b, 2), "2");
}

// A link under the name of today's backup, to another user's file or to nothing:
// the opening says so, naming it, writes nothing through it, and takes the backup
// under the day's next name.
TEST_F(Mehrbenutzer, ALinkUnderTheDatedBackupsNameIsToldNotSkipped) {
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0770);
    test::Zuweisen(geteilt, benutzer->a.uid, benutzer->team, 0660);
    const test::Opferdatei opfer(benutzer->a);
    const QString archiv = SicherungsPfad(geteilt, QDate::currentDate());
    const QString angelegt = QFileInfo(opfer.pfad()).dir().filePath("FIRMA.zip");
    for (const QString& ziel : {opfer.pfad(), angelegt}) {
        SCOPED_TRACE(ziel.toStdString());
        test::Verknüpfen(benutzer->b, archiv, ziel);
        {
            AlsBenutzer als(benutzer->a, 022);
            DatenbankSicherheitskopie(QDate::currentDate());
        }
        ASSERT_EQ(dialoge->shown().size(), 1u);
        const QString text = dialoge->shown()[0].text;
        EXPECT_TRUE(text.contains(archiv) && text.contains("symbolische Verknüpfung")) << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(angelegt));
        EXPECT_TRUE(QFileInfo(archiv).isSymLink());
        EXPECT_TRUE(text.endsWith("angelegt unter:\n\n" + SicherungsPfad(geteilt, QDate::currentDate(), 2)));
        ASSERT_TRUE(QFile::remove(archiv) && QFile::remove(SicherungsPfad(geteilt, QDate::currentDate(), 2)));
        dialoge->clear();
    }
    EXPECT_TRUE(opfer.unverändert());
    test::ErwarteteFehlerprotokollEinträge(2);
}

// A colleague who may write the company file puts things of his under the names of
// the coming dated backups (an empty file, an archive of something else, a pipe, his
// own zip of an old copy of the company file): none is taken for the day's backup.
// The opening takes it under the day's next name and says so, naming what stands
// there, waits on nothing, and neither his files nor the company file change; a
// second opening of that day finds its own backup.
TEST_F(Mehrbenutzer, AColleaguesFileUnderADatedBackupsNameNeverStopsTheDaysBackup) {
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0770);
    test::Zuweisen(geteilt, benutzer->a.uid, benutzer->team, 0660);
    const QString anderes = ordner->datei("ANDERS.TXT");
    {
        QFile datei(anderes);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("anderes") == 7);
    }
    const auto inhalt = [](const QString& pfad) {
        QFile datei(pfad);
        return datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? datei.readAll() : QByteArray("nicht lesbar");
    };
    const QByteArray firma = inhalt(geteilt);
    const struct {
        const char* was;
        std::function<void(const QString&)> hinlegen;
    } fälle[] = {
        {"leer", [](const QString& p) { QFile(p).open(QIODevice::WriteOnly); }},
        {"ein anderes Archiv", [&](const QString& p) { zip::createZip(p, anderes, "ANDERS.TXT"); }},
        {"eine Pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0666); }},
        {"seine Sicherung", [&](const QString& p) { zip::createZip(p, geteilt, "FIRMA.MDB"); }},
        {"eine echte Sicherung eines anderen Tages",
         [&](const QString& p) { ASSERT_EQ(SicherungPacken(geteilt, p + ".alt"), 0); ::rename(QFile::encodeName(p + ".alt").constData(), QFile::encodeName(p).constData()); }},
    };
    QDate tag = QDate::currentDate();
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.was);
        tag = tag.addDays(1);
        const QString archiv = SicherungsPfad(geteilt, tag), zweites = SicherungsPfad(geteilt, tag, 2);
        {
            AlsBenutzer als(benutzer->b, 022);
            fall.hinlegen(archiv);
        }
        struct stat vorher {};
        ASSERT_EQ(::lstat(QFile::encodeName(archiv).constData(), &vorher), 0);
        const QByteArray seines = S_ISREG(vorher.st_mode) ? inhalt(archiv) : QByteArray();
        for (int öffnung = 1; öffnung <= 2; ++öffnung) {
            dialoge->clear();
            {
                AlsBenutzer als(benutzer->a, 022);
                DatenbankSicherheitskopie(tag);
            }
            if (öffnung == 2) {
                EXPECT_TRUE(dialoge->shown().empty()) << "the day's backup is taken once";
                continue;
            }
            ASSERT_EQ(dialoge->shown().size(), 1u);
            EXPECT_EQ(dialoge->shown()[0].text,
                      "Unter dem Namen der heutigen Sicherheitskopie(.BAK) steht bereits, was Zarfin nicht als "
                      "Sicherheitskopie dieser Datenbank angelegt hat:\n\n" +
                          archiv + ": " + system::describeName(archiv) +
                          "\n\nDie Sicherheitskopie wurde angelegt unter:\n\n" + zweites);
        }
        EXPECT_EQ(SicherungPrüfen(geteilt, zweites), 0);
        struct stat nachher {};
        ASSERT_EQ(::lstat(QFile::encodeName(archiv).constData(), &nachher), 0);
        EXPECT_EQ(nachher.st_ino, vorher.st_ino);
        EXPECT_EQ(nachher.st_uid, benutzer->b.uid);
        EXPECT_EQ(nachher.st_mode, vorher.st_mode);
        if (S_ISREG(vorher.st_mode)) {
            EXPECT_EQ(inhalt(archiv), seines);
        }
    }
    EXPECT_EQ(inhalt(geteilt), firma);
    EXPECT_EQ(QDir(ordner->pfad()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 12)
        << "the company file, the other file, the five names of the colleague's and the five backups";
    test::ErwarteteFehlerprotokollEinträge(5);
}

} // namespace
