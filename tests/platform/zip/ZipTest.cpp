/*
 * Packs files into archives with createZip, reads them back through listEntries, testArchive and
 * the extract functions, and checks both the status and what lies on disk afterwards. A recurring
 * rule is that a failed call leaves the old archive or the target files as they were. Several
 * later tests work in a folder shared by a group, where the Unix users a, b and c meet umasks,
 * foreign owners, links and pipes; they return early when the users' setup marks the test skipped.
 * Preparation there runs under the process's own user, and an AlsBenutzer object switches to
 * another user until its scope ends, so the braces decide who performs a step.
 */
#include "platform/zip/Zip.h"
#include "platform/system/FileAccess.h"
#include "support/GepflanztesRohr.h"
#include "support/Namenstausch.h"
#include "support/Rohrtausch.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace zarfin;
using namespace zarfin::zip;

namespace {
// Gives 388,890 bytes: each of the 20,000 lines has 15 fixed bytes, and the numbers add 88,890
// digits. The text is long and repetitive, so it shrinks when compressed, and its \xDF byte is not
// valid UTF-8, so a text conversion on the way would show.
QByteArray sample() {
    QByteArray bytes;
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the e would be read as part of it.
    for (int i = 0; i < 20000; ++i)
        bytes += "Zeile " + QByteArray::number(i) +
                 " Stra\xDF"
                 "e\r\n";
    return bytes;
}
} // namespace

TEST(Zip, RoundTripOfOneFile) {
    test::TempDir dir;
    QString source = dir.write("daten/ZARFIN.MDB", sample());
    QString archive = dir.file("ZARFIN_20260315.BAK");

    // The third argument alone sets the name inside the archive; the folder daten of the source
    // path does not appear in it.
    ZipStatus made = createZip(archive, source, "ZARFIN.MDB");
    ASSERT_TRUE(made.ok()) << made.message.toStdString();
    EXPECT_TRUE(testArchive(archive).ok());

    QList<ZipEntry> entries;
    ASSERT_TRUE(listEntries(archive, entries).ok());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, "ZARFIN.MDB");
    EXPECT_EQ(entries[0].size, sample().size());
    // Strictly less, so an entry that was merely stored without compression fails here.
    EXPECT_LT(entries[0].compressedSize, entries[0].size);
    // The DOS time of a zip entry counts in steps of two seconds, so both sides are halved: a
    // source time of 13 and a stored 12 both give 6.
    EXPECT_EQ(entries[0].modified.toSecsSinceEpoch() / 2,
              QFileInfo(source).lastModified().toSecsSinceEpoch() / 2);

    // The entry is found without regard to case, while the file on disk gets the spelling stored
    // in the archive, ZARFIN.MDB.
    ASSERT_TRUE(extractEntry(archive, "zarfin.mdb", dir.file("zurueck")).ok());
    EXPECT_EQ(dir.read("zurueck/ZARFIN.MDB"), sample());
    ASSERT_TRUE(extractAll(archive, dir.file("alle")).ok());
    EXPECT_EQ(dir.read("alle/ZARFIN.MDB"), sample());
}

TEST(Zip, ANewArchiveReplacesTheOldOne) {
    test::TempDir dir;
    QString archive = dir.file("V.ZIP");
    ASSERT_TRUE(createZip(archive, dir.write("a.txt", "alt"), "a.txt").ok());
    ASSERT_TRUE(createZip(archive, dir.write("b.txt", "neu"), "Vorschau/b.txt").ok());
    QList<ZipEntry> entries;
    ASSERT_TRUE(listEntries(archive, entries).ok());
    // One entry, not two: the second createZip starts the archive afresh instead of adding to it.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, "Vorschau/b.txt");
    // The folder Vorschau exists only as part of the entry name; extractAll has to make it below
    // aus.
    ASSERT_TRUE(extractAll(archive, dir.file("aus")).ok());
    EXPECT_EQ(dir.read("aus/Vorschau/b.txt"), "neu");
}

TEST(Zip, FailuresLeaveTheOldArchiveAndSayWhy) {
    test::TempDir dir;
    QString archive = dir.file("V.ZIP");
    ASSERT_TRUE(createZip(archive, dir.write("a.txt", "alt"), "a.txt").ok());
    // Kept byte for byte, so the comparison after the failed calls also notices an archive
    // rewritten with equal contents but other bytes.
    QByteArray before = dir.read("V.ZIP");

    ZipStatus missing = createZip(archive, dir.file("fehlt.txt"), "fehlt.txt");
    EXPECT_EQ(missing.code, ZipCode::SourceMissing);
    EXPECT_TRUE(missing.message.contains("fehlt.txt"));
    // The source exists here and the folder kein does not: createZip reports this as a write
    // failure and does not make the folder.
    EXPECT_EQ(createZip(dir.file("kein/Ordner.zip"), dir.file("a.txt"), "a.txt").code, ZipCode::WriteFailed);
    EXPECT_EQ(dir.read("V.ZIP"), before);
    // V.ZIP and a.txt are the two; a visible remnant of a failed write would make it three.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    EXPECT_EQ(extractEntry(archive, "b.txt", dir.file("aus")).code, ZipCode::EntryMissing);
    EXPECT_EQ(testArchive(dir.file("fehlt.zip")).code, ZipCode::ArchiveMissing);
    // The source is readable, so the name alone is the reason: with its leading ../ the entry
    // would land outside the target folder when extracted.
    EXPECT_EQ(createZip(archive, dir.file("a.txt"), "../a.txt").code, ZipCode::UnsafeName);
}

TEST(Zip, CorruptArchivesAreRecognised) {
    test::TempDir dir;
    QString archive = dir.file("B.ZIP");
    ASSERT_TRUE(createZip(archive, dir.write("a.txt", sample()), "a.txt").ok());
    QByteArray bytes = dir.read("B.ZIP");

    // Damaged data behind an intact directory: only reading through finds it.
    QByteArray flipped = bytes;
    // One third into the file lies within the compressed data of the single entry, since a zip
    // keeps its directory at the end. XOR with 0x55 inverts four bits, so the byte differs
    // whatever it was.
    flipped[flipped.size() / 3] = char(flipped[flipped.size() / 3] ^ 0x55);
    QString damagedData = dir.write("daten.zip", flipped);
    ZipStatus tested = testArchive(damagedData);
    EXPECT_EQ(tested.code, ZipCode::Damaged);
    EXPECT_TRUE(tested.message.contains("a.txt"));
    // Only success is ruled out; the exact code of extractAll is left open.
    EXPECT_NE(extractAll(damagedData, dir.file("aus")).code, ZipCode::Ok);
    // The damage shows only while the data is being unpacked, so what was unpacked up to then must
    // not stay under the final name.
    EXPECT_FALSE(QFile::exists(dir.file("aus/a.txt")));

    // Cutting off the second half removes the end record by which a zip is recognised, hence
    // NotAnArchive and not Damaged.
    EXPECT_EQ(testArchive(dir.write("halb.zip", bytes.left(bytes.size() / 2))).code, ZipCode::NotAnArchive);
    EXPECT_EQ(testArchive(dir.write("text.zip", "kein Archiv")).code, ZipCode::NotAnArchive);
}

TEST(Zip, SeveralFilesGoToTheirOwnTargets) {
    test::TempDir dir;
    QString archive = dir.file("S.ZIP");
    // Each pair is the source path and the name in the archive; the numbered folders exist only in
    // the entry names.
    ASSERT_TRUE(createZip(archive, {{dir.write("a/ZARFIN.MDB", "db"), "01/ZARFIN.MDB"},
                                    {dir.write("b/ZARFIN.INI", sample()), "10/ZARFIN.INI"}})
                    .ok());
    QList<ZipEntry> entries;
    ASSERT_TRUE(listEntries(archive, entries).ok());
    ASSERT_EQ(entries.size(), 2);
    // Entries are listed in the order in which they were packed.
    EXPECT_EQ(entries[1].name, "10/ZARFIN.INI");

    // One target exists already and the other does not, so the same call has to replace one file
    // and create another.
    dir.write("c/ZARFIN.MDB", "alt");
    // Each pair is an entry name, again matched without regard to case, and the full path to
    // write; the folder 01 of the entry does not reappear in the target.
    ASSERT_TRUE(extractFiles(archive, {{"01/zarfin.mdb", dir.file("c/ZARFIN.MDB")},
                                       {"10/ZARFIN.INI", dir.file("c/ZARFIN.INI")}})
                    .ok());
    EXPECT_EQ(dir.read("c/ZARFIN.MDB"), "db");
    EXPECT_EQ(dir.read("c/ZARFIN.INI"), sample());
    EXPECT_EQ(QDir(dir.file("c")).entryList(QDir::Files).size(), 2);

    // The first source is fine and only the second is absent, yet the call fails as a whole and no
    // archive with one entry takes the old one's place.
    EXPECT_EQ(createZip(archive, {{dir.file("a/ZARFIN.MDB"), "01/ZARFIN.MDB"}, {dir.file("fehlt"), "fehlt"}}).code,
              ZipCode::SourceMissing);
    // The list still holds two entries from the first listing, so a listEntries that appended
    // would give four.
    ASSERT_TRUE(listEntries(archive, entries).ok());
    EXPECT_EQ(entries.size(), 2);
}

TEST(Zip, ADamagedEntryChangesNoTargetFile) {
    test::TempDir dir;
    QString archive = dir.file("S.ZIP");
    // The intact entry comes first: if targets were replaced one by one, a.txt would already be
    // new when the damage in b.txt is met.
    ASSERT_TRUE(createZip(archive, {{dir.write("a.txt", "neu"), "a.txt"}, {dir.write("b.txt", sample()), "b.txt"}})
                    .ok());
    QByteArray bytes = dir.read("S.ZIP");
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55); // inside b.txt's data
    dir.write("S.ZIP", bytes);
    dir.write("ziel/a.txt", "alt a");
    dir.write("ziel/b.txt", "alt b");

    ZipStatus status = extractFiles(archive, {{"a.txt", dir.file("ziel/a.txt")}, {"b.txt", dir.file("ziel/b.txt")}});
    EXPECT_EQ(status.code, ZipCode::Damaged);
    EXPECT_EQ(dir.read("ziel/a.txt"), "alt a");
    EXPECT_EQ(dir.read("ziel/b.txt"), "alt b");
    // Besides the two old files nothing visible may remain, such as a file unpacked for a later
    // exchange.
    EXPECT_EQ(QDir(dir.file("ziel")).entryList(QDir::Files).size(), 2);
    // The archive is still damaged, but the missing name is what gets reported.
    EXPECT_EQ(extractFiles(archive, {{"c.txt", dir.file("ziel/c.txt")}}).code, ZipCode::EntryMissing);
}

// Files one user restores in place of shared ones stay shared: here each file's owner,
// who owns the company file, is outside its group and reaches it only as the owner it was.
TEST(Zip, FilesOneUserExtractsInPlaceOfSharedOnesStayTheFilesOfEveryUser) {
    std::optional<test::Benutzerkreis> users;
    std::optional<test::GeteilterOrdner> folder;
    test::UnixbenutzerOderÜberspringen(users, folder);
    // A skip raised inside the helper ends only the helper, so the test has to leave by itself
    // before it dereferences the two optionals.
    if (IsSkipped()) return;
    // With 0770 the owner c and the group team may enter and write, and others may not. So c, who
    // is outside the group, gets in only as the owner.
    test::Zuweisen(folder->pfad(), users->c.uid, users->team, 0770);
    const QString archive = folder->datei("S.ZIP");
    test::TempDir dir;
    ASSERT_TRUE(createZip(archive, {{dir.write("a.txt", "neu a"), "a.txt"}, {dir.write("b.txt", "neu b"), "b.txt"}})
                    .ok());
    // Mode 0600 leaves the archive readable to a, who extracts it below, and not to the group.
    test::Zuweisen(archive, users->a.uid, users->a.gruppe, 0600);
    QList<ZipTarget> targets;
    for (const char* name : {"a.txt", "b.txt"}) {
        // The targets must exist with c's ownership before the extraction, because that ownership
        // is what the extracted files have to take over.
        QFile old(folder->datei(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        test::Zuweisen(old.fileName(), users->c.uid, users->team, 0660);
        targets.append({name, old.fileName()});
    }
    const test::Firmendatei company(targets[0].file);
    {
        // Under umask 077 a file requested with 0660 comes out as 0600, so access for b and c
        // cannot come from the file's creation alone. The braces end the switch to a before the
        // others are tried.
        test::AlsBenutzer as(users->a, 077);
        const ZipStatus status = extractFiles(archive, targets);
        EXPECT_TRUE(status.ok()) << status.message.toStdString();
    }
    for (const ZipTarget& target : targets)
        for (const test::Unixbenutzer* user : {&users->b, &users->c}) {
            // The first letter of the entry name completes the text: a.txt gives "neu a".
            const std::string text = "neu " + target.entryName.left(1).toStdString();
            EXPECT_EQ(test::LesenAls(*user, target.file), text) << user->name.toStdString();
            // Writes the same text back, so the next user in the loop still reads what is
            // expected.
            EXPECT_TRUE(test::SchreibenAls(*user, target.file, text)) << user->name.toStdString();
        }
}

// An archive one user writes into a folder the group shares is the group's under a
// umask that would shut the group out; one it replaces keeps its owner's and group's
// access, here those of the company file's owner.
TEST(Zip, AnArchiveOneUserWritesIntoASharedFolderStaysTheGroups) {
    std::optional<test::Benutzerkreis> users;
    std::optional<test::GeteilterOrdner> folder;
    test::UnixbenutzerOderÜberspringen(users, folder);
    if (IsSkipped()) return;
    test::Zuweisen(folder->pfad(), users->c.uid, users->team, 0770);
    const QString source = folder->datei("a.txt");
    {
        // The inner scope closes the file, which flushes the three bytes before createZip reads
        // it.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("neu") == 3);
    }
    test::Zuweisen(source, users->a.uid, users->a.gruppe, 0600);
    for (const bool replaces : {false, true}) {
        SCOPED_TRACE(replaces ? "replaces an archive of c's" : "new archive");
        const QString archive = folder->datei(replaces ? "ALT.ZIP" : "NEU.ZIP");
        std::optional<test::Firmendatei> company;
        if (replaces) {
            // The archive to be replaced is made before the switch to a and then handed to c, so a
            // meets a foreign file.
            ASSERT_TRUE(createZip(archive, source, "alt.txt").ok());
            test::Zuweisen(archive, users->c.uid, users->team, 0660);
            company.emplace(archive);
        }
        {
            test::AlsBenutzer as(users->a, 077);
            const ZipStatus status = createZip(archive, source, "a.txt");
            ASSERT_TRUE(status.ok()) << status.message.toStdString();
        }
        // The folder's mode 0770 has no setgid bit, so on Linux a new file does not inherit the
        // folder's group by itself.
        EXPECT_EQ(QFileInfo(archive).groupId(), users->team);
        // c, outside the group, reaches only the archive that was its own.
        std::vector<const test::Unixbenutzer*> readers{&users->b};
        if (replaces) readers.push_back(&users->c);
        for (const test::Unixbenutzer* user : readers) {
            test::AlsBenutzer as(*user, 077);
            EXPECT_TRUE(testArchive(archive).ok()) << user->name.toStdString();
        }
    }
}

// A colleague swaps every file made in the folder for a link to a private file of
// the user at work, the moment it appears (a backup's archive): the archive is not
// written, shared or renamed through the link; writing it fails and says so, and
// the old archive stays.
TEST(Zip, ARacerSwappingEveryNewFileReachesNoFileOfTheUserAtWork) {
    std::optional<test::Benutzerkreis> users;
    std::optional<test::GeteilterOrdner> folder;
    test::UnixbenutzerOderÜberspringen(users, folder);
    if (IsSkipped()) return;
    test::Zuweisen(folder->pfad(), 0, users->team, 0770);
    const QString source = folder->datei("FIRMA.MDB"), archive = folder->datei("FIRMA_20261216.BAK");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Twenty samples of 388,890 bytes make 7,777,800, which keeps createZip at work while the
        // racer runs.
        for (int i = 0; i < 20; ++i) file.write(sample());
    }
    // The old archive holds ALT.MDB and the attempt below packs FIRMA.MDB, so the entry name tells
    // at the end which archive is in place.
    ASSERT_TRUE(createZip(archive, source, "ALT.MDB").ok());
    test::Zuweisen(archive, users->a.uid, users->team, 0660);
    const test::Opferdatei victim(users->a);
    {
        // Declared before the switch to a and therefore destroyed after it: the racer runs
        // throughout createZip and has ended before the checks below the scope.
        const test::Namensräuber racer(users->b, folder->pfad(), victim.pfad(), test::Raubzeit::Benannt);
        test::AlsBenutzer as(users->a, 022);
        const ZipStatus status = createZip(archive, source, "FIRMA.MDB");
        EXPECT_FALSE(status.ok());
        EXPECT_TRUE(status.message.contains("ausgetauscht")) << status.message.toStdString();
        // Without at least one swap the test would not have met the case it is about.
        EXPECT_GT(racer.getauscht(), 0);
    }
    EXPECT_TRUE(victim.unverändert());
    QList<ZipEntry> entries;
    ASSERT_TRUE(listEntries(archive, entries).ok());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, "ALT.MDB");
}

// A colleague puts a link to another user's private folder under the name of a
// folder the extraction makes: nothing goes there, and the message names the link.
TEST(Zip, ALinkUnderAFoldersNameIsNotWrittenInto) {
    std::optional<test::Benutzerkreis> users;
    std::optional<test::GeteilterOrdner> folder;
    test::UnixbenutzerOderÜberspringen(users, folder);
    if (IsSkipped()) return;
    test::TempDir dir;
    // Mode 0755 lets a, who does not own the folder, reach the archives in it.
    test::Zuweisen(dir.path(), 0, 0, 0755);
    const test::Opferdatei victim(users->a);
    const QString link = folder->datei("c");
    test::Verknüpfen(users->b, link, QFileInfo(victim.pfad()).path());
    // The link is once the direct parent of the file and once a step above a folder still to be
    // made; a check of the last folder alone would miss the second case.
    for (const QString entry : {"c/ZARFIN.INI", "c/tief/ZARFIN.INI"}) {
        SCOPED_TRACE(entry.toStdString());
        const QString archive = dir.file(QString(entry).replace('/', '_') + ".ZIP");
        ASSERT_TRUE(createZip(archive, dir.write("ZARFIN.INI", "ini"), entry).ok());
        test::Zuweisen(archive, 0, 0, 0644);
        // Ends with each round, so the next archive is again created and assigned under the
        // process's own user.
        test::AlsBenutzer as(users->a, 022);
        const ZipStatus status = extractAll(archive, folder->pfad());
        EXPECT_EQ(status.code, ZipCode::WriteFailed);
        EXPECT_TRUE(status.message.contains(link + " ist eine symbolische Verknüpfung")) << status.message.toStdString();
    }
    // The one entry is the victim's own file; an extracted ZARFIN.INI or a new folder tief would
    // make it two.
    EXPECT_EQ(QDir(QFileInfo(victim.pfad()).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_TRUE(victim.unverändert());
}

// A colleague's link under the name of a file to pack: the message says so, not a
// reason left over from an earlier call.
TEST(Zip, ALinkUnderASourcesNameIsNamedAsTheReason) {
    std::optional<test::Benutzerkreis> users;
    std::optional<test::GeteilterOrdner> folder;
    test::UnixbenutzerOderÜberspringen(users, folder);
    if (IsSkipped()) return;
    const test::Opferdatei victim(users->a);
    const QString source = folder->datei("FIRMA.MDB");
    test::Verknüpfen(users->b, source, victim.pfad());
    test::AlsBenutzer as(users->a, 022);
    const ZipStatus status = createZip(folder->datei("FIRMA.ZIP"), source, "FIRMA.MDB");
    // The name exists, but as a link it does not count as a source, so the code is the same as for
    // an absent file.
    EXPECT_EQ(status.code, ZipCode::SourceMissing);
    EXPECT_TRUE(status.message.contains("(" + source + " ist eine symbolische Verknüpfung")) << status.message.toStdString();
}

// The backup archive a picks: a pipe or a colleague's link under its name is named
// and never waited on, also one b swaps in again and again while a reads the
// archive; each read ends at once, done or refused.
TEST(Zip, APipeOrLinkAtAPickedArchiveIsNamedAndNeverWaitedOn) {
    std::optional<test::Benutzerkreis> users;
    std::optional<test::GeteilterOrdner> folder;
    test::UnixbenutzerOderÜberspringen(users, folder);
    if (IsSkipped()) return;
    test::Zuweisen(folder->pfad(), 0, users->team, 0770);
    const QString archive = folder->datei("ZARFIN_20260315.BAK");
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
    // does here.
    const test::GepflanztesRohr pipe(archive);
    const test::Opferdatei victim(users->a);
    const QString link = folder->datei("Link.BAK");
    test::Verknüpfen(users->b, link, victim.pfad());
    for (const QString& picked : {archive, link}) {
        SCOPED_TRACE(picked.toStdString());
        QElapsedTimer took;
        took.start();
        test::AlsBenutzer as(users->a, 022);
        // Both calls run, in this order, while the braced list is built, so the time taken below
        // covers the two together.
        for (const ZipStatus& status : {testArchive(picked), extractAll(picked, folder->datei("aus"))}) {
            EXPECT_EQ(status.code, ZipCode::NotAnArchive);
            EXPECT_EQ(status.message, picked + " ist " + system::describeName(picked) + ".");
        }
        EXPECT_LT(took.elapsed(), 1000);
    }
    EXPECT_TRUE(victim.unverändert());
    // The refusal comes before the target folder is made.
    EXPECT_FALSE(QFile::exists(folder->datei("aus")));

    const QString whole = folder->datei("Ganz.BAK");
    {
        QFile source(folder->datei("ZARFIN.MDB"));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly) && source.write(sample()) > 0);
    }
    ASSERT_TRUE(createZip(whole, folder->datei("ZARFIN.MDB"), "ZARFIN.MDB").ok());
    test::Zuweisen(whole, 0, users->team, 0660);
    int refused = 0;
    qint64 longest = 0;
    {
        // Outlives the switch to a, and is gone before the last check of this test, which needs
        // the intact archive back under its name.
        const test::Rohrtausch swapper(users->b, whole);
        test::AlsBenutzer as(users->a, 022);
        for (int i = 0; i < 150; ++i) {
            QElapsedTimer took;
            took.start();
            if (!testArchive(whole).ok()) ++refused;
            // Keeps the slowest single read, since a sum over 150 reads would hide one that hung
            // for a while.
            longest = std::max(longest, took.elapsed());
        }
    }
    EXPECT_LT(longest, 1000);
    // How many reads meet a swapped file depends on timing, so the test asks for one or more.
    EXPECT_GT(refused, 0) << "the swapper never caught a read";
    EXPECT_TRUE(testArchive(whole).ok());
}


// 1,100 files with the usual limit of 1,024 open files: packed, read back and put in
// place, each file open only while it is read or written.
TEST(Zip, AnyNumberOfFilesUnderTheOpenFileLimit) {
    test::TempDir dir;
    constexpr int kDateien = 1100;
    QList<ZipSource> sources;
    QList<ZipTarget> targets;
    for (int i = 0; i < kDateien; ++i) {
        const QString name = QStringLiteral("D%1.TXT").arg(i);
        sources.append({dir.write("quelle/" + name, "Inhalt " + QByteArray::number(i)), "01/" + name});
        targets.append({"01/" + name, dir.file("ziel/" + name)});
    }
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit lowered = before;
    // Lowers the soft limit and never raises it: 4096 becomes 1024, while 256 stays 256.
    lowered.rlim_cur = std::min<rlim_t>(before.rlim_cur, 1024);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const QString archive = dir.file("S.ZIP");
    // No ASSERT may stand between lowering and restoring the limit: it would leave the test at
    // once and the rest of the process would keep the lowered limit. Both results are therefore
    // collected first and judged afterwards.
    const ZipStatus made = createZip(archive, sources);
    const ZipStatus extracted = made.ok() ? extractFiles(archive, targets) : made;
    ::setrlimit(RLIMIT_NOFILE, &before);
    ASSERT_TRUE(made.ok()) << made.message.toStdString();
    ASSERT_TRUE(extracted.ok()) << extracted.message.toStdString();
    // Hidden files count too, so a remnant with a leading dot would raise the number above 1,100.
    EXPECT_EQ(QDir(dir.file("ziel")).entryList(QDir::Files | QDir::Hidden).size(), kDateien);
    EXPECT_EQ(dir.read("ziel/D1099.TXT"), "Inhalt 1099");
}

// A colleague's file in a folder with the sticky bit, which the user may not replace:
// refused before any file is written or replaced, the first target included.
TEST(Zip, ATargetTheUserMayNotReplaceRefusesTheExtractionBeforeAnyFileChanges) {
    std::optional<test::Benutzerkreis> users;
    std::optional<test::GeteilterOrdner> folder;
    test::UnixbenutzerOderÜberspringen(users, folder);
    if (IsSkipped()) return;
    // 03770 is setgid (02000) and sticky (01000) on top of 0770. In a sticky folder only the owner
    // of a file, the owner of the folder or root may rename or delete it, so group membership does
    // not let a replace b's file.
    test::Zuweisen(folder->pfad(), 0, users->team, 03770);
    test::TempDir dir;
    const QString archive = folder->datei("S.ZIP");
    ASSERT_TRUE(createZip(archive, {{dir.write("a", "gestern"), "01/FIRMA.MDB"}, {dir.write("b", "alt"), "02/NOTIZ.TXT"}})
                    .ok());
    test::Zuweisen(archive, users->a.uid, users->team, 0640);
    const QString firma = folder->datei("FIRMA.MDB"), notiz = folder->datei("NOTIZ.TXT");
    // The replaceable file is listed first and its text differs from the archive's "gestern", so
    // an early replacement would show as a changed content.
    for (const auto& [path, text] : {std::pair{firma, "heute"}, std::pair{notiz, "von b"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) > 0);
    }
    test::Zuweisen(firma, users->a.uid, users->team, 0660);
    test::Zuweisen(notiz, users->b.uid, users->team, 0644);
    ZipStatus status;
    {
        test::AlsBenutzer as(users->a, 022);
        status = extractFiles(archive, {{"01/FIRMA.MDB", firma}, {"02/NOTIZ.TXT", notiz}});
    }
    EXPECT_EQ(status.code, ZipCode::ReadOnly);
    // The bracketed part is the system's text for EPERM, the error that the sticky bit gives.
    EXPECT_EQ(status.message, "Die Datei " + notiz + " kann nicht ersetzt werden (Operation not permitted). "
                              "Es wurde keine Datei ersetzt.");
    EXPECT_EQ(test::LesenAls(users->a, firma), "heute");
    // S.ZIP, FIRMA.MDB and NOTIZ.TXT; the hidden ones are counted as well, so an unpacked file
    // left behind would show.
    EXPECT_EQ(QDir(folder->pfad()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
