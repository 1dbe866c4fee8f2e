/*
 * Checks how a mask travels between its record, the semicolon-separated text of a mask file and
 * the mask folder. The first tests work on single element lines, read by MaskenElementZerlegen and
 * written by MaskenElementZeile. The fixture tests run MaskeSpeichern and MaskeLaden against files
 * and compare bytes, stored settings, the designer flag and the dialogs; benutzermaske and volles
 * supply the masks, kTab the place of the tab strip. Number text follows the process-wide default
 * QLocale, and most expected texts need its decimal comma. Settings and GlobalerOrdner are shared
 * state as well, so they must be in place before a load or save.
 */
#include "MaskenUmgebung.h"

#include "core/Codepages.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "masks/Maske.h"
#include "platform/jet/Workspace.h"
#include "support/Namenstausch.h"
#include "support/Schreibgrenze.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zarfin;

namespace {

// An element with every field away from its default.
MaskenElementSatz volles() {
    // The assignments follow the order of the 20 fields in a file line. SteuerelementTyp and
    // SteuerelementIndex stay unset because the line has no field for them.
    MaskenElementSatz e;
    e.Klasse = "Eingabe";
    e.Feld = "Bemerkung";
    e.Left = 2.737048f;
    e.Top = 4.5f;
    e.Width = 96.57054f;
    e.Height = 0.8146639f;
    e.Eingabesperre = true;
    e.Textfarbe = -2147483640;
    e.Hintergrundfarbe = 16711680;
    // The umlauts here and the euro sign below make the saved bytes depend on code page 1252; in
    // UTF-8 they would take more than one byte each.
    e.Beschriftung = "Größe & Gewicht";
    e.ElementHilfstext = "Preis in €, mit Komma";
    e.Seite = 3;
    e.Ausrichtung = 2;
    e.Wert1 = "A9";
    e.Wert2 = "-1";
    e.Schalter1 = true;
    e.DropDown = true;
    e.Negativfarbe = 255;
    e.Eingabehilfe = 3;
    e.Pflichtfeld = true;
    return e;
}

// Builds an Artikel user mask with the given number of pages and two elements. Page arrays get
// seiten + 1 entries because they are indexed by page number from 1; with 0 pages only entry 0 is
// left.
MaskenZustand benutzermaske(int seiten) {
    MaskenZustand m;
    m.StammArt = 1;
    m.StammName = "Artikel";
    m.Maskenformat = 0;
    m.Benutzermaskendatei = "MaskeArtikel0001.TXT";
    QStringList titel;
    for (int p = 1; p <= seiten; ++p)
        titel << QString("&%1. Seite").arg(p);
    m.MaskenKopf.SeitenTitel = titel.join('|');
    m.MaskenKopf.FarbeEingabe = 65535;
    m.MaskenKopf.Mehrzeilig = true;
    m.MaskenKopf.SeitenProZeile = 2;
    m.MaskenKopf.FührendeNullen = 4;
    m.MaskenKopf.ZwischenablageFormat = "{Bezeichnung}<crlf>{Nummer}";
    m.MaskenKopf.SeitenFarbe = QList<qint32>(seiten + 1, 0);
    m.MaskenKopf.SeitenPosition = QList<qint16>(seiten + 1, 2);
    m.MaskenKopf.SeitenAusrichtung = QList<qint16>(seiten + 1, 3);
    m.MaskenKopf.SeitenEffekt = QList<qint16>(seiten + 1, 0);
    // Only the last page gets another colour, so a file that shifts the pages by one shows it.
    // Without the check, a mask of 0 pages would change entry 0 instead.
    if (seiten > 0) m.MaskenKopf.SeitenFarbe[seiten] = -2147483643;
    m.SeitenAnzahl = seiten;
    MaskenElementSatz zweites;
    zweites.Klasse = "Anzeige";
    // The bar must survive saving and loading here: it is stripped from Wert1 and Wert2, not from
    // Feld.
    zweites.Feld = "Umsatz|Vorjahr";
    zweites.Left = 10;
    // Elements count from 1 too: the list holds one entry more than MaskenElementAnzahl, so
    // volles() lands at index 1 and zweites at index 2.
    m.MaskenElemente << volles() << zweites;
    m.MaskenElementAnzahl = 2;
    return m;
}

// Left, top, width and height of the tab strip. MaskeSpeichern takes them as an argument and
// writes them to the header line, whatever the mask's own header holds.
const TabStreifenLage kTab{2.346041f, 10, 96.57869f, 80.8421f};

} // namespace

// Each case parses into a fresh record and compares it whole with a second fresh record carrying
// just the listed changes. A field that is missing, empty or out of range must therefore show its
// default.
TEST(MaskenElementZerlegen, ReadsLinesAsTheFileFormatSays) {
    struct Fall {
        const char* name;
        QString zeile;
        std::function<void(MaskenElementSatz&)> erwartet; // changes to a fresh record
    };
    const Fall fälle[] = {
        {"built-in line of 18 fields",
         "Eingabe;Nummer;2,737048;4,5;20,43011;5,1;False;-2147483640;-2147483643;Nr;Artikel-Nr;0;0;||;||;"
         "False;False;0",
         [](MaskenElementSatz& e) {
             e.Klasse = "Eingabe", e.Feld = "Nummer", e.Left = 2.737048f, e.Top = 4.5f, e.Width = 20.43011f;
             e.Height = 5.1f, e.Textfarbe = -2147483640, e.Hintergrundfarbe = -2147483643;
             e.Beschriftung = "Nr", e.ElementHilfstext = "Artikel-Nr";
         }},
        {"short line", "Anzeige;Text", [](MaskenElementSatz& e) { e.Klasse = "Anzeige", e.Feld = "Text"; }},
        {"21 fields lose the last", "A;B;1;2;3;4;True;1;2;C;D;1;1;|x|;|y|;True;True;3;1;True;9",
         [](MaskenElementSatz& e) {
             // The line has 21 fields; the closing 9 has no place in the record and must not
             // disturb field 20, Pflichtfeld.
             e.Klasse = "A", e.Feld = "B", e.Left = 1, e.Top = 2, e.Width = 3, e.Height = 4,
             e.Eingabesperre = true;
             e.Textfarbe = 1, e.Hintergrundfarbe = 2, e.Beschriftung = "C", e.ElementHilfstext = "D",
             e.Seite = 1;
             e.Ausrichtung = 1, e.Wert1 = "x", e.Wert2 = "y", e.Schalter1 = true, e.DropDown = true;
             e.Negativfarbe = 3, e.Eingabehilfe = 1, e.Pflichtfeld = true;
         }},
        {"page and alignment out of range", "A;B;;;;;;;;;;12;7",
         [](MaskenElementSatz& e) { e.Klasse = "A", e.Feld = "B"; }},
        {"negative page", "A;B;;;;;;;;;;-1;3",
         [](MaskenElementSatz& e) { e.Klasse = "A", e.Feld = "B", e.Ausrichtung = 3; }},
        {"bars removed, inner ones too", "A;B;;;;;;;;;;9;;|0|;|a|b|",
         [](MaskenElementSatz& e) {
             // Ten semicolons after B put the 9 into field 12, the page. 9 is still accepted,
             // while the 12 and the -1 of the cases above leave the default.
             e.Klasse = "A", e.Feld = "B", e.Seite = 9, e.Wert1 = "0", e.Wert2 = "ab";
         }},
        {"point is a group separator here", "A;B;4.5;1.234,5",
         [](MaskenElementSatz& e) { e.Klasse = "A", e.Feld = "B", e.Left = 45, e.Top = 1234.5f; }},
        {"flags as numbers, Long colours", "A;B;;;;;-1;-2147483648;2147483647;;;;;;;0;2",
         [](MaskenElementSatz& e) {
             // The lowest Long is written as a subtraction because 2147483648 does not fit an int,
             // so the literal would take a wider type before the minus applies. The flag text -1
             // counts as true, as does the 2 for DropDown, while the 0 before it is false.
             e.Klasse = "A", e.Feld = "B", e.Eingabesperre = true, e.Textfarbe = -2147483647 - 1;
             e.Hintergrundfarbe = 2147483647, e.DropDown = true;
         }},
        {"Integer rounds half to even", "A;B;;;;;;;;;;2,5;1,5",
         [](MaskenElementSatz& e) { e.Klasse = "A", e.Feld = "B", e.Seite = 2, e.Ausrichtung = 2; }},
    };
    for (const Fall& f : fälle) {
        MaskenElementSatz gelesen;
        MaskenElementZerlegen(gelesen, f.zeile);
        MaskenElementSatz erwartet;
        f.erwartet(erwartet);
        EXPECT_EQ(gelesen, erwartet) << f.name;
    }
}

// Starts from a filled record to tell "left alone" from "set to default". Numbers and flags that
// are empty, malformed or too large (1e999, 2147483648, 99999) keep their old value, but an empty
// text field is a valid value and clears the text.
TEST(MaskenElementZerlegen, BadNumbersLeaveTheFieldAsItWas) {
    MaskenElementSatz e = volles();
    // Type and index of the control are not part of the line, so parsing must leave them
    // untouched.
    e.SteuerelementTyp = "TDBText";
    e.SteuerelementIndex = 7;
    MaskenElementZerlegen(e, "Eingabe;Bemerkung;x;;1e999;4,5x;vielleicht;2147483648;zwei;;;x;99999;;;;;;;");
    MaskenElementSatz erwartet = volles();
    erwartet.SteuerelementTyp = "TDBText";
    erwartet.SteuerelementIndex = 7;
    erwartet.Beschriftung.clear();
    erwartet.ElementHilfstext.clear();
    erwartet.Wert1.clear();
    erwartet.Wert2.clear();
    EXPECT_EQ(e, erwartet);
}

TEST(MaskenElementZeile, WritesTwentyFieldsInTheWorkstationsNumberText) {
    MaskenElementSatz e;
    MaskenElementZerlegen(e, "Eingabe;Nummer;2,737048;4,5;20,43011;5,1;False;-2147483640;-2147483643;Nr;"
                             "Artikel-Nr;0;0;||;||;False;False;0");
    // The 18 fields read come back as 20: Eingabehilfe and Pflichtfeld are added with their
    // defaults 0 and False. Empty values are still written between bars, as ||.
    EXPECT_EQ(MaskenElementZeile(e),
              "Eingabe;Nummer;2,737048;4,5;20,43011;5,1;False;-2147483640;-2147483643;Nr;"
              "Artikel-Nr;0;0;||;||;False;False;0;0;False");
    EXPECT_EQ(MaskenElementZeile(volles()),
              "Eingabe;Bemerkung;2,737048;4,5;96,57054;0,8146639;True;-2147483640;16711680;Größe & Gewicht;"
              "Preis in €, mit Komma;3;2;|A9|;|-1|;True;True;255;3;True");

    // Where "." is the decimal separator, a German file reads a million times too large.
    const QLocale vorher;
    // The default locale applies to the whole process. Reading and writing both have to happen
    // before it is put back, and it must be put back because the later tests expect the comma.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MaskenElementSatz englisch;
    MaskenElementZerlegen(englisch, "A;B;2,737048;4.5");
    const QString zeile = MaskenElementZeile(englisch);
    QLocale::setDefault(vorher);
    // The comma in 2,737048 is taken as a group separator and dropped, which gives 2737048.
    EXPECT_FLOAT_EQ(englisch.Left, 2737048);
    EXPECT_FLOAT_EQ(englisch.Top, 4.5f);
    EXPECT_TRUE(zeile.startsWith("A;B;2737048;4.5;0;0;")) << qPrintable(zeile);
}

// The base class supplies the mask folder as dir and the recorded messages as dialoge.
class MaskenDatei : public test::MaskenUmgebung {};

TEST_F(MaskenDatei, SavingWritesTheLayoutAndLoadingGivesTheSameMask) {
    // The run without pages comes second, so it also replaces the longer file of the first run.
    for (int seiten : {3, 0}) {
        MaskenZustand m = benutzermaske(seiten);
        // Switched on beforehand so that the check below proves a successful save switches the
        // designer off.
        m.MaskengeneratorAktiv = true;
        ASSERT_TRUE(MaskeSpeichern(m, kTab));
        EXPECT_FALSE(m.MaskengeneratorAktiv);
        EXPECT_EQ(EinstellungLesen("BenutzermaskeArtikel"), "MaskeArtikel0001.TXT");

        const QByteArray bytes = dir.read("MaskeArtikel0001.TXT");
        // One line per page with colour, position, alignment and effect, starting at index 1.
        // Without pages a single empty line holds the place.
        const QByteArray seitenzeilen = seiten ? "0;2;3;0\r\n0;2;3;0\r\n-2147483643;2;3;0\r\n" : "\r\n";
        const QByteArray kopf = seiten ? "&1. Seite|&2. Seite|&3. Seite" : "";
        EXPECT_EQ(
            bytes,
            "[Allgemeines]\r\n" + kopf +
                ";65535;2,346041;10;96,57869;80,8421;0;2;3;0;True;2;False;4;{Bezeichnung}<crlf>{Nummer}\r\n" +
                seitenzeilen + "\r\n[Elemente]\r\n" + TextInCodepage(MaskenElementZeile(volles()), 1252) +
                "\r\n" + "Anzeige;Umsatz|Vorjahr;10;0;0;0;False;0;0;;;0;0;||;||;False;False;0;0;False\r\n");

        MaskenZustand geladen;
        // Just what the settings would supply is filled in; header and elements must come from the
        // file. MaskeLaden leaves SeitenAnzahl at 0, which is why it is counted from the titles
        // before the second save.
        geladen.StammArt = 1;
        geladen.StammName = "Artikel";
        geladen.Maskenformat = 0;
        geladen.Benutzermaskendatei = m.Benutzermaskendatei;
        MaskeLaden(geladen);
        EXPECT_EQ(geladen.Maskenformat, 0);
        EXPECT_EQ(geladen.MaskenElementAnzahl, 2);
        EXPECT_EQ(geladen.MaskenElemente, m.MaskenElemente);
        MaskenKopfSatz erwartet = m.MaskenKopf;
        // The file holds the position passed as kTab, not the one in m, so the expected header has
        // to take it over.
        erwartet.TabLeft = kTab.Left, erwartet.TabTop = kTab.Top, erwartet.TabWidth = kTab.Width;
        erwartet.TabHeight = kTab.Height;
        // Copied from the loaded mask, which takes this field out of the comparison.
        erwartet.AutoFüllAus = geladen.MaskenKopf.AutoFüllAus;
        // Loading makes the page arrays as long as the section has lines.
        geladen.MaskenKopf.SeitenFarbe.resize(seiten + 1);
        geladen.MaskenKopf.SeitenPosition.resize(seiten + 1);
        geladen.MaskenKopf.SeitenAusrichtung.resize(seiten + 1);
        geladen.MaskenKopf.SeitenEffekt.resize(seiten + 1);
        EXPECT_EQ(geladen.MaskenKopf, erwartet);

        // Written again from what was read: the same bytes, and nothing of a longer old file.
        geladen.SeitenAnzahl = SeitenTitelAnzahl(geladen.MaskenKopf);
        // The old content is longer than the new, so a save that did not shorten the file would
        // leave x bytes behind. It begins with the section header because a file that is no mask
        // is not replaced.
        dir.write("MaskeArtikel0001.TXT", "[Allgemeines]\r\n" + QByteArray(5000, 'x'));
        ASSERT_TRUE(MaskeSpeichern(geladen, kTab));
        EXPECT_EQ(dir.read("MaskeArtikel0001.TXT"), bytes);
    }
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(MaskenDatei, AFailedWriteKeepsTheOldFileTellsTheUserAndStoresNoSetting) {
    const QByteArray alt = "[Allgemeines]\r\n;0\r\n\r\n\r\n[Elemente]\r\nEingabe;Nummer\r\n";
    dir.write("Alt.TXT", alt);
    EinstellungSchreiben("BenutzermaskeArtikel", "Alt.TXT");
    // Without write permission on the folder no file can be created or renamed in it, though
    // Alt.TXT itself stays writable. The expected failure thus depends on the save needing a new
    // file beside the old one.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    MaskenZustand m = benutzermaske(1);
    m.Benutzermaskendatei = "Alt.TXT";
    m.MaskengeneratorAktiv = true;
    bool gespeichert = false;
    {
        // Root writes into read-only folders; for it the disk is full instead.
        std::optional<test::Schreibgrenze> vollePlatte;
        // The limit lives in the optional and ends with this block, so it covers the one save and
        // not the calls after it.
        if (::geteuid() == 0) vollePlatte.emplace(16);
        gespeichert = MaskeSpeichern(m, kTab);
    }
    // Given back before the checks, since a failing ASSERT leaves the test at once and the folder
    // could then not be cleared.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(gespeichert);
    // The mask is still unsaved, so the designer has to stay on for another try.
    EXPECT_TRUE(m.MaskengeneratorAktiv);
    EXPECT_EQ(dir.read("Alt.TXT"), alt);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->showed("Die Maske konnte nicht gespeichert werden"));

    // A new name that could not be written is not stored either.
    m.Benutzermaskendatei = "fehlt/MaskeArtikel0002.TXT";
    EXPECT_FALSE(MaskeSpeichern(m, kTab));
    EXPECT_EQ(EinstellungLesen("BenutzermaskeArtikel"), "Alt.TXT");
}

// b stores a way out of the mask folder to a's private file as the customers' user
// mask: a's program neither reads nor writes it there, tells a the name and why, and
// keeps the designer on; a's own name is written into the mask folder.
TEST_F(MaskenDatei, AStoredNameIsAFileInTheMaskFolderNeverAPath) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    // A skip inside a helper returns only from that helper. Without this check the test would go
    // on and use empty optionals.
    if (IsSkipped()) return;
    const test::Opferdatei opfer(benutzer->a);
    GlobalerOrdner = ordner->pfad() + '/';
    // Thirty steps up reach the root from any folder less deep than that, as ".." at the root
    // stays there. mid(1) drops the leading slash of the target, so the whole is a relative path.
    const QString hinaus = QString("../").repeated(30) + opfer.pfad().mid(1);
    EinstellungSchreiben("BenutzermaskeKunden", hinaus);
    EinstellungSchreiben("MaskenformatKunden", "0");
    MaskenZustand m;
    m.StammArt = 2;
    m.StammName = "Kunden";
    MaskenEinstellungenLesen(m);
    // Reading the settings passes the name on unchanged; the refusal is the business of loading
    // and saving.
    ASSERT_EQ(m.Benutzermaskendatei, hinaus);
    {
        test::AlsBenutzer als(benutzer->a, 022);
        MaskeLaden(m);
        m.MaskengeneratorAktiv = true;
        EXPECT_FALSE(MaskeSpeichern(m, kTab));
        // A plain name is written in the same folder as the same user, so the refusals above come
        // from the name and not from missing rights.
        EXPECT_TRUE(MaskeSchreiben("MaskeKunden0001.TXT", "[Allgemeines]\r\n;0", "[Elemente]\r\n"));
    }
    EXPECT_EQ(m.Maskenformat, 1) << "the built-in mask";
    EXPECT_TRUE(m.MaskengeneratorAktiv);
    EXPECT_TRUE(opfer.unverändert());
    // Hidden files are listed too, so a leftover temporary or lock file would show up.
    EXPECT_EQ(QDir(ordner->pfad()).entryList(QDir::Files | QDir::Hidden), QStringList{"MaskeKunden0001.TXT"});
    // One message from MaskeLaden and one from MaskeSpeichern, in this order; the plain write adds
    // none.
    ASSERT_EQ(dialoge->shown().size(), 2u) << dialoge->texts().join('|').toStdString();
    const QString grund = "Der Name der Benutzermaske „" + hinaus + "“ nennt keine Datei im Maskenordner " +
                          GlobalerOrdner + ":\r\r„" + hinaus + "“ ist kein Dateiname, sondern ein Pfad";
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith(grund)) << dialoge->shown()[0].text.toStdString();
    EXPECT_TRUE(dialoge->shown()[0].text.endsWith("es gilt die Standardmaske."));
    EXPECT_TRUE(dialoge->shown()[1].text.startsWith(grund));
    EXPECT_TRUE(dialoge->shown()[1].text.contains("Die Maske wird nicht gespeichert."));
    EXPECT_EQ(EinstellungLesen("BenutzermaskeKunden"), hinaus) << "the setting stays for the user to see";
}

// b stores as the customers' user mask the name of a file in the mask folder that is
// no mask: a's other company file (0600), the company file a's program has open and its
// lock file (empty until a number is drawn), his own note and an empty file of his. a's program neither reads nor replaces it: the built-in mask is shown and
// the save refused, each naming the stored name, the file and its owner; every file
// stays as it was and the open company file goes on working. b's real mask file is
// read and replaced as ever.
TEST_F(MaskenDatei, AStoredNameOfAFileThatIsNoMaskIsNeitherReadNorReplaced) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    GlobalerOrdner = ordner->pfad() + '/';
    const QString andere = ordner->datei("ANDERE.MDB"), firma = ordner->datei("FIRMA.MDB");
    for (const QString& datei : {andere, firma}) {
        jet::Database db = HauptArbeitsbereich.CreateDatabase(datei);
        db.Execute("CREATE TABLE Kontakte (Nr LONG, Name TEXT(50))");
        db.Execute("INSERT INTO Kontakte (Nr, Name) VALUES (1, 'Privat')");
        db.Close();
    }
    test::Zuweisen(andere, benutzer->a.uid, benutzer->a.gruppe, 0600);
    test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
    ASSERT_TRUE(test::SchreibenAls(benutzer->b, ordner->datei("Notiz.TXT"), "Notiz von b"));
    ASSERT_TRUE(test::SchreibenAls(benutzer->b, ordner->datei("Leer.TXT"), ""));
    const QByteArray maske = "[Allgemeines]\r\nKunde;0\r\n\r\n[Elemente]\r\nEingabe;Name\r\n";
    ASSERT_TRUE(test::SchreibenAls(benutzer->b, ordner->datei("MaskeKunden0001.TXT"), maske.toStdString()));
    // The substitute text keeps an unreadable or missing file apart from an empty one; two of the
    // files below are empty.
    const auto bytes = [](const QString& datei) {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("nicht lesbar");
    };
    // The customers' mask as the settings name it.
    const auto kundenmaske = [this] {
        MaskenZustand m;
        m.StammArt = 2;
        m.StammName = "Kunden";
        MaskenEinstellungenLesen(m);
        // Cleared after the settings are read, so the counts below cover only the load and the
        // save that follow.
        dialoge->clear();
        return m;
    };
    // Stays open through the whole loop: the lock file has to exist for its case, and the query
    // after the loop shows that the open database still works.
    jet::Database offen = HauptArbeitsbereich.OpenDatabase(firma);
    const struct {
        QString name, eigner;
    } fälle[] = {{"ANDERE.MDB", "zarfin_a"},
                 {"FIRMA.MDB", "zarfin_a"},
                 {"FIRMA.ldb", "zarfin_a"},
                 {"Notiz.TXT", "zarfin_b"},
                 {"Leer.TXT", "zarfin_b"}};
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name.toStdString());
        const QString datei = ordner->datei(f.name);
        // Read outside the block that runs as a, since the comparison must not depend on what a
        // may read.
        const QByteArray vorher = bytes(datei);
        EinstellungSchreiben("BenutzermaskeKunden", f.name);
        EinstellungSchreiben("MaskenformatKunden", "0");
        MaskenZustand m = kundenmaske();
        {
            test::AlsBenutzer als(benutzer->a, 022);
            MaskeLaden(m);
            m.MaskengeneratorAktiv = true;
            EXPECT_FALSE(MaskeSpeichern(m, kTab));
        }
        EXPECT_NE(m.Maskenformat, 0) << "the built-in mask";
        EXPECT_TRUE(m.MaskengeneratorAktiv);
        EXPECT_EQ(bytes(datei), vorher);
        ASSERT_EQ(dialoge->shown().size(), 2u) << dialoge->texts().join('|').toStdString();
        // The text stops after the owner's name, so the checks leave the rest of the sentence
        // open.
        const QString genannt = "Der Name der Benutzermaske „" + f.name + "“ nennt " + datei + ", eine Datei (Eigentümer „" +
                                f.eigner + "“";
        EXPECT_TRUE(dialoge->shown()[0].text.startsWith(genannt)) << dialoge->shown()[0].text.toStdString();
        EXPECT_TRUE(dialoge->shown()[0].text.endsWith("es gilt die Standardmaske."));
        EXPECT_TRUE(dialoge->shown()[1].text.startsWith(genannt)) << dialoge->shown()[1].text.toStdString();
        EXPECT_TRUE(dialoge->shown()[1].text.contains("Die Maske wird nicht gespeichert"));
    }
    EXPECT_EQ(offen.OpenRecordset("SELECT Name FROM Kontakte").value(0).toString(), "Privat");
    offen.Close();

    // The counterpart to the refusals: a genuine mask owned by b must still load and be replaced
    // by a.
    EinstellungSchreiben("BenutzermaskeKunden", "MaskeKunden0001.TXT");
    MaskenZustand m = kundenmaske();
    {
        test::AlsBenutzer als(benutzer->a, 022);
        MaskeLaden(m);
        EXPECT_EQ(m.Maskenformat, 0);
        EXPECT_EQ(m.MaskenElementAnzahl, 1);
        m.MaskenElemente[1].Feld = "Ort";
        EXPECT_TRUE(MaskeSpeichern(m, kTab));
    }
    // The file held "Eingabe;Name" with nothing behind it. The semicolon after Ort shows that the
    // line was written anew with its further fields.
    EXPECT_TRUE(bytes(ordner->datei("MaskeKunden0001.TXT")).contains("Eingabe;Ort;"));
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
}

TEST_F(MaskenDatei, AnEmptyFileNameIsNoUserMask) {
    // A genuine mask lies in the folder as bait: an empty name must not lead to whatever file
    // happens to be there.
    dir.write("Irgendwas.TXT", "[Allgemeines]\r\n;0\r\n[Elemente]\r\nEingabe;Nummer\r\n");
    MaskenZustand m = benutzermaske(0);
    m.Benutzermaskendatei.clear();
    EXPECT_FALSE(MaskeSpeichern(m, kTab));
    // The second argument comes back when nothing is stored, so "leer" proves the refused save
    // wrote no setting.
    EXPECT_EQ(EinstellungLesen("BenutzermaskeArtikel", "leer"), "leer");

    // Reset so that the 60 elements below can only come from the load.
    m.MaskenElementAnzahl = 0;
    MaskeLaden(m);
    EXPECT_EQ(m.Maskenformat, 1); // the folder's file is not taken: Artikel Maximal
    EXPECT_EQ(m.MaskenElementAnzahl, 60);
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(MaskenDatei, LoadingFollowsTheTextAsItStands) {
    struct Fall {
        const char* name;
        QByteArray datei;
        int elemente;
        QString seitenTitel; // "alt" when the header keeps its previous values
    };
    // 1200 elements exceed the 999 a mask takes; the rest is dropped without a message or a failed
    // load.
    QByteArray viele = "[allgemeines]\r\nT;0\r\n[ELEMENTE]\r\n";
    for (int i = 0; i < 1200; ++i)
        viele += "Eingabe;F" + QByteArray::number(i) + "\r\n";
    const Fall fälle[] = {
        {"LF line ends only", "[Allgemeines]\nT;0\n\n\n[Elemente]\nEingabe;Nummer\n", 0, "alt"},
        {"headers in any case, 999 elements at most", viele, 999, "T"},
        {"no element section", "[Allgemeines]\r\nT;0\r\n", 0, "T"},
        {"empty line under the header",
         "[Allgemeines]\r\n\r\nT;0;1;2;3;4\r\n\r\n[Elemente]\r\n\r\nA;B\r\n\r\n", 1, "alt"},
        {"sections trimmed of blanks", "  [Allgemeines]\r\n  T;0\r\n\r\n[Elemente]\r\n  A;B  ", 1, "T"},
    };
    for (const Fall& f : fälle) {
        dir.write("MaskeArtikel0001.TXT", f.datei);
        // Starts with two pages and two elements, so counts or entries left over from the old mask
        // would be noticed.
        MaskenZustand m = benutzermaske(2);
        m.MaskenKopf.SeitenTitel = "alt";
        MaskeLaden(m);
        // A file with few or no usable lines still counts as the user mask; the format does not
        // fall back to a built-in one.
        EXPECT_EQ(m.Maskenformat, 0) << f.name;
        EXPECT_EQ(m.MaskenElementAnzahl, f.elemente) << f.name;
        // One entry more than the count, for the unused index 0.
        EXPECT_EQ(m.MaskenElemente.size(), f.elemente + 1) << f.name;
        EXPECT_EQ(m.MaskenKopf.SeitenTitel, f.seitenTitel) << f.name;
        EXPECT_EQ(m.SeitenAnzahl, 0) << f.name;
    }
    MaskenZustand m = benutzermaske(2);
    // The empty first line stands where the header belongs, so titles and input colour keep their
    // values. The next line is split as colour, position, alignment and effect: empty, 255, 1 and
    // 2; the fields after that are ignored.
    dir.write("MaskeArtikel0001.TXT", "[Allgemeines]\r\n\r\n;255;1;2;3;4;5;6;7;8\r\n\r\n[Elemente]\r\n");
    MaskeLaden(m);
    // The header line, read as page 1's line, gives page 1 its four values.
    EXPECT_EQ(m.MaskenKopf.FarbeEingabe, 65535);
    EXPECT_EQ(m.MaskenKopf.SeitenTitel, "&1. Seite|&2. Seite");
    EXPECT_EQ(m.MaskenKopf.SeitenPosition[1], 255);
    EXPECT_EQ(m.MaskenKopf.SeitenFarbe[1], 0); // the empty first field does not convert
    EXPECT_EQ(m.MaskenKopf.SeitenAusrichtung[1], 1);
    EXPECT_EQ(m.MaskenKopf.SeitenEffekt[1], 2);
}

// Format texts are rounded like other whole numbers: "3,4" gives 3 and "2,5" gives 2. Kunden with
// 4 or -1 and Artikel with "x" end at 0, the user mask, whereas Textbaustein with 3 ends at 1, so
// the result depends on the kind of master data too.
TEST_F(MaskenDatei, SettingsChooseTheMask) {
    struct Fall {
        int stammArt;
        const char* name;
        QVariant format; // null: no setting
        int erwartet;
    };
    const Fall fälle[] = {
        {1, "Artikel", {}, 1},       {1, "Artikel", "2", 2},      {2, "Kunden", "3,4", 3},
        {2, "Kunden", "4", 0},       {2, "Kunden", "-1", 0},      {1, "Artikel", "x", 0},
        {4, "Textbaustein", "3", 1}, {4, "Textbaustein", "0", 0}, {1, "Artikel", "2,5", 2},
    };
    for (const Fall& f : fälle) {
        // The keys are built from StammName, and names recur in the table, so both settings are
        // written again for each case. A null format is stored as an empty text and gives 1.
        EinstellungSchreiben(QString("Maskenformat") + f.name, f.format.toString());
        EinstellungSchreiben(QString("Benutzermaske") + f.name, "MaskeX.TXT");
        MaskenZustand m;
        m.StammArt = f.stammArt;
        m.StammName = f.name;
        MaskenEinstellungenLesen(m);
        EXPECT_EQ(m.Maskenformat, f.erwartet) << f.name << " " << qPrintable(f.format.toString());
        // The file name is read whatever the format, even when a built-in mask is chosen.
        EXPECT_EQ(m.Benutzermaskendatei, "MaskeX.TXT");
    }
}
