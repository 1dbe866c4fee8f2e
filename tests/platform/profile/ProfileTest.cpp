/*
 * Tests reading and writing INI files in the style of the Windows profile functions. Most tests
 * put bytes into a temporary folder, call the functions with the path and compare the raw bytes
 * afterwards, since a write should leave the other lines as they were. Names match regardless of
 * case, and a file stays in code page 1252 until a value needs UTF-8. The last two tests put a
 * link, a pipe and a huge file in a shared folder: reads must give the default, writes must fail,
 * neither may wait, and the error log names the cause.
 */
#include "platform/profile/Profile.h"
#include "platform/log/ErrorLog.h"
#include "support/GepflanztesRohr.h"
#include "support/Riesendatei.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace zarfin;
using namespace zarfin::profile;

namespace {
// Code page 1252 bytes: \xF6 ö, \xD6 Ö, \xE4 ä, \xFC ü, \xDF ß, \x80 €.
const QByteArray windowState = "[Window State]\r\n"
                               "Schriftart=Tahoma\r\n"
                               "L\xF6schSperre=1\r\n";

// Holds a comment before the first section, an empty value, blanks around name and value, a quoted
// value and a blank line between sections. When changing it, mind that a hex escape swallows all
// hex digits after it: a letter from a to f right behind one would need a split literal.
const QByteArray mixed = "; Arbeitsplatz\r\n"
                         "[Window State]\r\n"
                         "Schriftart=Tahoma\r\n"
                         "L\xF6schSperre=1\r\n"
                         "Leer=\r\n"
                         "  Eingerueckt  =  mit Blanks  \r\n"
                         "Zitat=\"  in Anf\xFChrungszeichen \"\r\n"
                         "W\xE4hrungszeichen=\x80\r\n"
                         "\r\n"
                         "[webupdate]\r\n"
                         "Letzte=01.02.2026\r\n";
} // namespace

TEST(Profile, WindowStateFileReadsAndWritesBackUnchanged) {
    test::TempDir dir;
    QString ini = dir.write("ZARFIN.INI", windowState);

    EXPECT_EQ(readString(ini, "Window State", "Schriftart", "Arial"), "Tahoma");
    // The comparison ignores case for umlauts too: Ö in the request finds the byte \xF6 in the
    // file.
    EXPECT_EQ(readString(ini, "window state", QString::fromUtf8("LÖSCHSPERRE"), "0"), "1");
    EXPECT_TRUE(writeString(ini, "Window State", "Schriftart", "Tahoma"));
    // The names are given in another case, but the file keeps its own spelling, so the bytes stay
    // equal.
    EXPECT_TRUE(writeString(ini, "WINDOW STATE", QString::fromUtf8("löschsperre"), "1"));
    EXPECT_EQ(dir.read("ZARFIN.INI"), windowState);
}

// The texts are UTF-8 from this source and are converted for the call; the file under test holds
// code page 1252.
struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, ValueOrDefault) {
    test::TempDir dir;
    QString ini = dir.write("ZARFIN.INI", mixed);
    const ReadCase& c = GetParam();
    // "Vorgabe" as the result means not found. Leer expects an empty text instead, because a key
    // without a value exists and must not give the default.
    EXPECT_EQ(readString(ini, QString::fromUtf8(c.section), QString::fromUtf8(c.key), "Vorgabe"),
              QString::fromUtf8(c.expected));
}

// Blanks around a value are dropped, while quotes are removed and keep the blanks inside them. The
// last cases show that a key is sought in its own section only and that "Window" does not match
// "Window State".
INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead,
                         ::testing::Values(ReadCase{"Window State", "Schriftart", "Tahoma"},
                                           ReadCase{"WINDOW STATE", "SCHRIFTART", "Tahoma"},
                                           ReadCase{"Window State", "löschsperre", "1"},
                                           ReadCase{"Window State", "Leer", ""},
                                           ReadCase{"Window State", "Eingerueckt", "mit Blanks"},
                                           ReadCase{"Window State", "Zitat", "  in Anführungszeichen "},
                                           ReadCase{"Window State", "Währungszeichen", "€"},
                                           ReadCase{"Window State", "Fehlt", "Vorgabe"},
                                           ReadCase{"WebUpdate", "Letzte", "01.02.2026"},
                                           ReadCase{"WebUpdate", "Schriftart", "Vorgabe"},
                                           ReadCase{"Fehlt", "Schriftart", "Vorgabe"},
                                           ReadCase{"Window", "Schriftart", "Vorgabe"}));

TEST(Profile, MissingFileReadsDefaultsAndIsCreatedByAWrite) {
    test::TempDir dir;
    QString ini = dir.file("ZARFIN.INI");
    EXPECT_EQ(readString(ini, "Window State", "Schriftart", "Tahoma"), "Tahoma");
    EXPECT_TRUE(readSection(ini, "Window State").isEmpty());
    // Deleting from a missing file succeeds, as the key is gone either way, and must not create
    // the file.
    EXPECT_TRUE(deleteKey(ini, "Window State", "Schriftart"));
    EXPECT_FALSE(QFile::exists(dir.file("ZARFIN.INI")));

    EXPECT_TRUE(writeString(dir.file("ZARFIN.INI"), "Window State", QString::fromUtf8("LöschSperre"), "1"));
    EXPECT_TRUE(
        writeString(dir.file("ZARFIN.INI"), "EMail", "Absender", QString::fromUtf8("Müller & Söhne")));
    // The first write creates the file, the second appends its section directly, without a blank
    // line between them.
    EXPECT_EQ(dir.read("ZARFIN.INI"), QByteArray("[Window State]\r\nL\xF6schSperre=1\r\n"
                                                 "[EMail]\r\nAbsender=M\xFCller & S\xF6hne\r\n"));
}

TEST(Profile, WriteChangesOnlyItsLine) {
    test::TempDir dir;
    QString ini = dir.write("ZARFIN.INI", mixed);

    EXPECT_TRUE(writeString(ini, "window state", "schriftart", "Arial"));
    // A new key goes behind the last entry of its section and before the blank line, so the gap to
    // the next section remains.
    EXPECT_TRUE(writeString(ini, "Window State", "Neu", QString::fromUtf8("ß")));
    // An empty value leaves "Letzte=" in the file; the key is not deleted, and reading it gives an
    // empty text.
    EXPECT_TRUE(writeString(ini, "WEBUPDATE", "Letzte", ""));

    QByteArray expected = mixed;
    // The write said "schriftart", but only the value changes and the key keeps its spelling.
    expected.replace("Schriftart=Tahoma", "Schriftart=Arial");
    expected.replace("\x80\r\n\r\n", "\x80\r\nNeu=\xDF\r\n\r\n");
    expected.replace("Letzte=01.02.2026", "Letzte=");
    EXPECT_EQ(dir.read("ZARFIN.INI"), expected);
    EXPECT_EQ(readString(ini, "WebUpdate", "Letzte", "Vorgabe"), "");
}

TEST(Profile, KeepsLineEndsAndAddsCrLfAfterALastLineWithoutOne) {
    test::TempDir dir;
    // The file uses bare line feeds and its last line has no end. Adding z first closes "y=2" with
    // CR LF, while the changed x line keeps its line feed.
    QString ini = dir.write("A.INI", "[A]\nx=1\n[B]\ny=2");
    EXPECT_TRUE(writeString(ini, "B", "z", "3"));
    EXPECT_TRUE(writeString(ini, "A", "x", "4"));
    EXPECT_EQ(dir.read("A.INI"), QByteArray("[A]\nx=4\n[B]\ny=2\r\nz=3\r\n"));
}

TEST(Profile, ValuesAreCutAt1023Characters) {
    test::TempDir dir;
    QString ini = dir.file("ZARFIN.INI");
    QString longValue(1500, 'x');
    EXPECT_TRUE(writeString(ini, "Liste", "Felder", longValue));
    // The cut happens while reading: the file keeps all 1500 characters, as readSection shows, and
    // a default that is too long is cut as well.
    EXPECT_EQ(readString(ini, "Liste", "Felder").size(), MaxValueLength);
    EXPECT_EQ(readSection(ini, "Liste").value(0).value, longValue);
    EXPECT_EQ(readString(ini, "Liste", "Fehlt", longValue).size(), MaxValueLength);
}

TEST(Profile, SectionsListAndDelete) {
    test::TempDir dir;
    QString ini = dir.write("ZARFIN.INI", mixed);
    EXPECT_EQ(sectionNames(ini), QStringList({"Window State", "webupdate"}));

    QList<Entry> entries = readSection(ini, "WINDOW STATE");
    // The comment and the blank line are no entries, which leaves six; index 3 is Eingerueckt,
    // already without its blanks.
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[1].key, QString::fromUtf8("LöschSperre"));
    EXPECT_EQ(entries[3].value, "mit Blanks");

    EXPECT_TRUE(deleteKey(ini, "Window State", QString::fromUtf8("LÖSCHSPERRE")));
    EXPECT_TRUE(deleteSection(ini, "WebUpdate"));
    QByteArray expected = mixed;
    expected.replace("L\xF6schSperre=1\r\n", "");
    // The deleted section is the last one, so everything from its header on goes, while the blank
    // line before it still belongs to the section above and stays.
    expected.truncate(expected.indexOf("[webupdate]"));
    EXPECT_EQ(dir.read("ZARFIN.INI"), expected);
    EXPECT_EQ(readString(ini, "Window State", QString::fromUtf8("LöschSperre"), "0"), "0");
}

TEST(Profile, RefusesWritesThatCannotBeStoredAndKeepsTheFile) {
    test::TempDir dir;
    QString ini = dir.write("ZARFIN.INI", windowState);
    // Each name would be read back as something else: "a=b" would split at its equals sign, a
    // leading semicolon makes a comment, and "]" would end the section name early.
    EXPECT_FALSE(writeString(ini, "Window State", "a=b", "1"));
    EXPECT_FALSE(writeString(ini, "Window State", ";Kommentar", "1"));
    EXPECT_FALSE(writeString(ini, "Fenster]", "a", "1"));
    EXPECT_FALSE(writeString(ini, "", "a", "1"));
    EXPECT_FALSE(writeString(dir.file("fehlt/ZARFIN.INI"), "Window State", "a", "1"));
    // The path is a folder, so there is no file to write.
    EXPECT_FALSE(writeString(dir.path(), "Window State", "a", "1"));
    EXPECT_EQ(dir.read("ZARFIN.INI"), windowState);

    // A line break in a value would make a line of its own.
    EXPECT_TRUE(writeString(ini, "Window State", "Schriftart", "Arial\r\n[Neu]"));
    // The two characters of the line break become one blank, so "[Neu]" stays part of the value
    // and opens no section.
    EXPECT_EQ(readString(ini, "Window State", "Schriftart"), "Arial [Neu]");
    EXPECT_EQ(sectionNames(ini), QStringList({"Window State"}));
}

TEST(Profile, AValueOutsideCodePage1252TurnsTheFileIntoUtf8WithASignature) {
    test::TempDir dir;
    QString ini = dir.write("ZARFIN.INI", mixed);
    // Ł, ź and Ć do not exist in code page 1252, though ó does, so the value cannot be stored in
    // the file's present encoding.
    const QString pfad = QString::fromUtf8("/srv/Łódź Firma/Kraków Ćma.MDB");

    // Once written as "?ód? Firma", the next start could not find the database.
    EXPECT_TRUE(writeString(ini, "Window State", "MDB-Datei", pfad));
    const QByteArray bytes = dir.read("ZARFIN.INI");
    // The three signature bytes stand before the old first line. The whole file has to be
    // converted with them: a leftover \xF6 or \x80 would be invalid UTF-8.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF; Arbeitsplatz\r\n"));
    EXPECT_TRUE(bytes.contains(QString::fromUtf8("LöschSperre=1\r\n").toUtf8()));
    EXPECT_EQ(readString(ini, "Window State", "MDB-Datei"), pfad);
    EXPECT_EQ(readString(ini, "Window State", "Währungszeichen"), QString::fromUtf8("€"));

    // A UTF-8 file stays one when a later value would fit code page 1252.
    EXPECT_TRUE(writeString(ini, "Window State", "MDB-Datei", "C:\\Firma\\ZARFIN.MDB"));
    EXPECT_TRUE(writeString(ini, "Window State", "Neu", QString::fromUtf8("ß")));
    // Falling back to code page 1252 is not wanted even though each remaining value would fit.
    EXPECT_TRUE(dir.read("ZARFIN.INI").startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(readString(ini, "Window State", "Neu"), QString::fromUtf8("ß"));
    EXPECT_EQ(readString(ini, "webupdate", "Letzte"), "01.02.2026");
}

// b links the shared ZARFIN.INI to a file of a's own, or puts a pipe there: a's
// program neither reads a's file nor writes it into the shared one, nor waits; the
// log names what stands there.
TEST(Profile, AnotherUsersLinkOrAPipeAtTheIniIsNeitherFollowedNorWaitedOn) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    // The helper's skip does not end this function, and the optionals may be empty then.
    if (IsSkipped()) return;
    const QString ini = ordner->datei("ZARFIN.INI");
    const QString privat = ordner->datei("privat.ini");
    const QByteArray geheim = "[Geheim]\r\nPin=1234\r\n";
    {
        QFile datei(privat);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write(geheim) == geheim.size());
    }
    // Only a may read the file. The program runs as a, so the system would let it follow the link;
    // the refusal has to come from the code.
    test::Zuweisen(privat, benutzer->a.uid, benutzer->a.gruppe, 0600);
    {
        test::AlsBenutzer als(benutzer->b, 022);
        ASSERT_TRUE(QFile::link(privat, ini));
    }
    {
        test::AlsBenutzer als(benutzer->a, 022);
        // The key does exist behind the link, so "1234" here would mean that the link was
        // followed.
        EXPECT_EQ(readString(ini, "Geheim", "Pin", "keine"), "keine");
        EXPECT_FALSE(writeString(ini, "Window State", "Schriftart", "Tahoma"));
    }
    EXPECT_EQ(test::LesenAls(benutzer->a, privat), geheim.toStdString());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(privat).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // If a's write had replaced the link with a file holding the private text, b could read it
    // here.
    EXPECT_EQ(test::LesenAls(benutzer->b, ini), "nicht lesbar");
    ASSERT_FALSE(errorlog::entries().isEmpty());
    EXPECT_TRUE(errorlog::entries().last().text.startsWith(ini + " ist eine symbolische Verknüpfung auf „" + privat))
        << errorlog::entries().last().text.toStdString();

    QFile::remove(ini);
    // Opening a pipe for reading normally blocks until somebody writes, so a plain open would hang
    // the test instead of failing it.
    const test::GepflanztesRohr rohr(ini);
    QElapsedTimer dauer;
    dauer.start();
    {
        test::AlsBenutzer als(benutzer->a, 022);
        EXPECT_EQ(readString(ini, "Window State", "Schriftart", "Tahoma"), "Tahoma");
        EXPECT_FALSE(writeString(ini, "Window State", "Schriftart", "Arial"));
    }
    // Covers the read and the write together; neither may wait for the other end of the pipe.
    EXPECT_LT(dauer.elapsed(), 1000);
    EXPECT_TRUE(errorlog::entries().last().text.startsWith(ini + " ist eine Gerätedatei, Pipe oder ein Socket"))
        << errorlog::entries().last().text.toStdString();
    // The refusals logged here are expected, so they are removed once their text is checked.
    errorlog::clear();
}

// b puts a sparse file of 100 GB at the shared ZARFIN.INI: a's program reads the
// defaults at once, as from an unreadable file, writes nothing over it, and the log
// names the file and its size.
TEST(Profile, AHugeIniOfAnotherUserReadsAsUnreadableAtOnce) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const QString ini = ordner->datei("ZARFIN.INI");
    {
        test::AlsBenutzer als(benutzer->b, 022);
        test::RiesendateiAnlegen(ini);
    }
    QElapsedTimer dauer;
    dauer.start();
    {
        test::AlsBenutzer als(benutzer->a, 022);
        // The answer is the default given in the call, just as for a missing file.
        EXPECT_EQ(readString(ini, "Window State", "Schriftart", "Tahoma"), "Tahoma");
        EXPECT_TRUE(sectionNames(ini).isEmpty());
        EXPECT_FALSE(writeString(ini, "Window State", "Schriftart", "Arial"));
    }
    // Reading 100 GB would take far longer than a second, so the size has to be checked before the
    // content is read.
    EXPECT_LT(dauer.elapsed(), 1000);
    EXPECT_EQ(QFileInfo(ini).size(), test::kRiesengröße);
    // A write that puts a new file in place of the old one would make a the owner, which the size
    // alone need not show.
    EXPECT_EQ(QFileInfo(ini).ownerId(), benutzer->b.uid);
    ASSERT_FALSE(errorlog::entries().isEmpty());
    // 100 * 1024 * 1024 * 1024 is 107,374,182,400 and the limit of 4 * 1024 * 1024 is 4,194,304;
    // the message groups the digits with dots, whatever the locale of the test run.
    EXPECT_EQ(errorlog::entries().last().text,
              "Die Datei " + ini + " kann nicht gelesen werden: Sie ist mit 107.374.182.400 Bytes größer, als eine "
                                   "solche Datei sein kann (höchstens 4.194.304 Bytes).");
    errorlog::clear();
}
