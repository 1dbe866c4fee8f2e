// The export dialog offscreen: the remembered file name per calling context,
// "OK" writing the rows into the database's folder, the page "Jet-Formate"
// and grid mode.
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "exchange/windows/Datenexport.h"
#include "platform/jet/Constants.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/DatenArray.h"
#include "platform/grid/windows/TDBGrid.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace zarfin {
namespace {

// Adds nothing of its own; the name gives these tests their own suite on top of the open company.
// They press the dialog's buttons by index: Commask[0] cancels, Commask[1] is "OK" and Commask[2]
// is "Auswählen...".
struct Exportdialog : test::OffeneFirma {};

TEST_F(Exportdialog, WritesIntoTheDatabaseFolderAndRemembersTheNamePerContext) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Meier')", jet::dbFailOnError);
    // The setting's key is "Export" followed by the context, so the context Umsatzstatistik reads
    // and writes ExportUmsatzstatistik.
    EinstellungSchreiben("ExportUmsatzstatistik", "stat.txt");
    jet::Recordset kunden = HauptDatenbank.OpenRecordset("SELECT OPKontoNr, Suchname FROM Kunden", jet::dbOpenSnapshot);
    QStringList status;
    // std::exchange puts in a recorder for the status texts and returns the old hook. The recorder
    // refers to the local list status, so the old hook has to be back before that list is gone.
    const auto vorher = std::exchange(Dienste().hilfeHalten, [&](const QString& text) { status << text; });
    {
        Datenexport dialog;
        dialog.SpeicherKontext("Umsatzstatistik");
        dialog.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
        dialog.show();
        QApplication::processEvents();
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Text1->text(), "stat.txt");
        EXPECT_TRUE(dialog.VideoSoftIndexTab1->isTabEnabled(1));
        dialog.Text1->clear();
        EXPECT_FALSE(dialog.Commask[1]->isEnabled());
        dialog.Text1->setText("kunden.txt");
        // With this box ticked the values come out in quotes while the header stays bare, as the
        // expected file content shows.
        dialog.Check1[1]->setChecked(true);
        dialog.Commask[1]->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    Dienste().hilfeHalten = vorher;
    EXPECT_EQ(DateiLesen(dir.file("kunden.txt")), "OPKontoNr;Suchname\r\n\"K1\";\"Meier\"\r\n");
    ASSERT_FALSE(status.isEmpty());
    // A name without a folder lands beside the database: kunden.txt becomes the folder of
    // DatenbankPfad plus kunden.txt.
    EXPECT_EQ(status.last(), "Datei geschrieben: " + OrdnerVonPfad(DatenbankPfad) + "kunden.txt") << "the user learns where it went";
    // Stored as typed, without the folder, in place of stat.txt.
    EXPECT_EQ(EinstellungLesen("ExportUmsatzstatistik"), "kunden.txt");
    EXPECT_TRUE(d->shown().empty());

    Datenexport anderer;
    anderer.SpeicherKontext("Umsatzvergleich");
    anderer.show();
    // This context has no stored name, so the default appears and not kunden.txt from the other
    // context.
    EXPECT_EQ(anderer.Text1->text(), "Export.txt");
    anderer.Commask[0]->click();
    EXPECT_FALSE(QFile::exists(dir.file("Export.txt")));
}

// A colleague stored a hidden name in a's home as the export file: "OK" writes nothing
// there, says why and keeps the dialog for another name.
TEST_F(Exportdialog, AStoredHiddenNameIsNotWritten) {
    // The folder has to exist, or the file could be missing for want of a folder instead of
    // because of the refusal.
    ASSERT_TRUE(QDir(dir.path()).mkpath("home"));
    // Once the ".." is resolved this path ends in home/.profile. Its beginning looks like an
    // ordinary text file, so the rule has to judge the last part of the path, whose leading dot
    // makes it hidden.
    EinstellungSchreiben("ExportUmsatzstatistik", dir.file("ablage.txt/../home/.profile"));
    jet::Recordset kunden = HauptDatenbank.OpenRecordset("SELECT OPKontoNr, Suchname FROM Kunden", jet::dbOpenSnapshot);
    Datenexport dialog;
    dialog.SpeicherKontext("Umsatzstatistik");
    dialog.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
    dialog.show();
    dialog.Commask[1]->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.contains("„.profile“ ist ein versteckter Dateiname")) << d->shown()[0].text.toStdString();
    EXPECT_TRUE(QDir(dir.file("home")).isEmpty());
}

// The page "Jet-Formate": the dialog's own rule, then the caller's setting,
// which cannot offer it for a grid or a statement without FROM.
TEST_F(Exportdialog, JetPageByStatementGridAndCaller) {
    jet::Recordset kunden = HauptDatenbank.OpenRecordset("SELECT OPKontoNr FROM Kunden", jet::dbOpenSnapshot);
    // Rows 0 to -1 and columns 0 to 0: an array without rows. These cases need a grid, not data.
    grid::DatenArray daten(0, -1, 0, 0);
    grid::TDBGrid raster;
    raster.setArray(&daten);
    // An empty aufrufer means that the caller says nothing and the dialog's own rule decides. The
    // caller can close the page for a plain SELECT and open it for a TRANSFORM statement, which
    // has it closed by default. For SELECT 1 and for a grid the page stays closed even when the
    // caller asks for it.
    const struct {
        const char* sql;
        bool grid;
        std::optional<bool> aufrufer;
        bool verfügbar;
    } fälle[] = {
        {"SELECT OPKontoNr FROM Kunden", false, {}, true},
        {"SELECT OPKontoNr FROM Kunden", false, false, false},
        {"TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b", false, {}, false},
        {"TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b", false, true, true},
        {"SELECT 1", false, {}, false},
        {"SELECT 1", false, true, false},
        {"", true, {}, false},
        {"", true, true, false},
    };
    for (const auto& f : fälle) {
        Datenexport dialog;
        if (f.grid) dialog.GridDaten(&raster);
        else dialog.rsdaten(f.sql, kunden.Clone());
        if (f.aufrufer) dialog.JetFormateVerfügbar(*f.aufrufer);
        dialog.show();
        EXPECT_EQ(dialog.VideoSoftIndexTab1->isTabEnabled(1), f.verfügbar) << f.sql << " " << f.grid;
        // Cancelling closes the dialog without writing before the next case opens its own.
        dialog.Commask[0]->click();
    }
}

TEST_F(Exportdialog, JetPageWritesTheChosenFormatAndReportsEngineErrors) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Meier')", jet::dbFailOnError);
    jet::Recordset kunden = HauptDatenbank.OpenRecordset("SELECT OPKontoNr, Suchname FROM Kunden", jet::dbOpenSnapshot);
    {
        Datenexport dialog;
        dialog.SpeicherKontext("Kunden-Liste");
        dialog.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
        dialog.show();
        dialog.VideoSoftIndexTab1->setCurrentIndex(1);
        // A click on a format fills in that format's default name as long as no file was chosen.
        // Once one was, going to format 0 and back to 1 ends at the chosen name again.
        dialog.Option1[1]->click();
        EXPECT_EQ(dialog.Option1[1]->text(), "Excel (.XLSX)");
        EXPECT_EQ(dialog.Text1->text(), "EXPORT.XLSX") << "no file chosen yet";
        // The file chosen through "Auswählen...", then the format: the chosen file is written.
        const QString gewählt = dir.file("anderswo/kundenliste.xlsx");
        ASSERT_TRUE(QDir().mkpath(dir.file("anderswo")));
        d->answerText(gewählt);
        dialog.Commask[2]->click();
        EXPECT_EQ(dialog.Text1->text(), gewählt);
        dialog.Option1[0]->click();
        dialog.Option1[1]->click();
        EXPECT_EQ(dialog.Text1->text(), gewählt);
        dialog.Commask[1]->click();
        EXPECT_FALSE(dialog.isVisible());
        // An XLSX workbook is a ZIP archive, and those begin with the letters PK; that tells a
        // real workbook from text under its name.
        EXPECT_TRUE(DateiBytesLesen(gewählt).startsWith("PK"));
        EXPECT_FALSE(QFile::exists(dir.file("EXPORT.XLSX")));
        EXPECT_EQ(EinstellungLesen("ExportKunden-Liste"), gewählt);
    }
    // One dialog, the one for choosing the file: that file did not exist yet, so "OK" had nothing
    // to ask.
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_EQ(d->shown()[0].kind, "saveFile");
    EXPECT_FALSE(d->shown()[0].confirmOverwrite) << "\"OK\" asks, once";
    d->clear();

    // An engine error after "Ja" to replacing: the message, and the old file as it was.
    const QString alt = dir.write("EXPORT.HTML", "alt");
    Datenexport fehler;
    // The rows are valid, but the table in the statement does not exist. For this page the engine
    // runs the statement itself, so the error comes up although the recordset could be read.
    fehler.rsdaten("SELECT OPKontoNr FROM Fehlt", kunden.Clone());
    fehler.show();
    fehler.VideoSoftIndexTab1->setCurrentIndex(1);
    fehler.Option1[2]->click();
    d->answer(dialogs::Answer::Yes);
    fehler.Commask[1]->click();
    test::ErwarteteFehlerprotokollEinträge(1);
    ASSERT_EQ(d->shown().size(), 2u) << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->shown()[1].text.startsWith("Beim Export ist ein Fehler aufgetreten!\r\rFehler: 3078\rBeschreibung: "))
        << d->shown()[1].text.toStdString();
    // The old content is still there after the engine failed, so the file must not be emptied or
    // overwritten before the new output has succeeded.
    EXPECT_EQ(DateiBytesLesen(alt), "alt");
}

// Every way the dialog writes replaces an existing file only after "Ja";
// "Nein" writes nothing, tells nothing and keeps the dialog for another name.
TEST_F(Exportdialog, AnExistingFileIsReplacedOnlyAfterYes) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Meier')", jet::dbFailOnError);
    jet::Recordset kunden = HauptDatenbank.OpenRecordset("SELECT OPKontoNr, Suchname FROM Kunden", jet::dbOpenSnapshot);
    grid::DatenArray daten(0, 0, 0, 0);
    daten.setValue(0, 0, "Meier");
    grid::TDBGrid raster;
    raster.setColumnSet(grid::plainColumns({"Kunde"}));
    raster.setArray(&daten);
    const struct {
        const char* fall;
        bool grid;
        int format; // -1 the page "Text", else the engine's format
        QByteArray anfang;
    } fälle[] = {
        {"Text", false, -1, "OPKontoNr;Suchname"},
        {"Text aus dem Raster", true, -1, "Kunde\r\nMeier"},
        {"Jet Text", false, 0, "\"OPKontoNr\""},
        {"Jet Excel", false, 1, "PK"},
        {"Jet HTML", false, 2, "<!DOCTYPE html>"},
    };
    QStringList status;
    const auto vorher = std::exchange(Dienste().hilfeHalten, [&](const QString& text) { status << text; });
    for (const auto& f : fälle) {
        // A workbook and a page carry their own extension; text takes any.
        const char* endung[] = {".dat", ".dat", ".xlsx", ".html"};
        const QString name = QStringLiteral("ziel%1").arg(f.format + 1) + endung[f.format + 1] + (f.grid ? "g" : "");
        const QString ziel = dir.write(name, "alt");
        Datenexport dialog;
        if (f.grid) dialog.GridDaten(&raster);
        else dialog.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
        dialog.show();
        // The format is chosen before the name is set, because a click on a format puts its own
        // default name into the field.
        if (f.format >= 0) {
            dialog.VideoSoftIndexTab1->setCurrentIndex(1);
            dialog.Option1[std::size_t(f.format)]->click();
        }
        dialog.Text1->setText(name);
        d->clear();
        status.clear();
        d->answer(dialogs::Answer::No);
        dialog.Commask[1]->click();
        EXPECT_TRUE(dialog.isVisible()) << f.fall;
        EXPECT_EQ(DateiBytesLesen(ziel), "alt") << f.fall;
        ASSERT_EQ(d->shown().size(), 1u) << f.fall << ": " << d->texts().join('|').toStdString();
        EXPECT_EQ(d->shown()[0].text, "Die Datei " + ziel + " existiert bereits. Ersetzen?") << f.fall;
        EXPECT_TRUE(status.isEmpty()) << f.fall;

        d->answer(dialogs::Answer::Yes);
        dialog.Commask[1]->click();
        EXPECT_FALSE(dialog.isVisible()) << f.fall;
        EXPECT_TRUE(DateiBytesLesen(ziel).startsWith(f.anfang)) << f.fall << ": " << DateiBytesLesen(ziel).left(40).toStdString();
        // The record was not cleared in between, so the count is the question answered "Nein" plus
        // this one: each "OK" asks once.
        EXPECT_EQ(d->shown().size(), 2u) << f.fall << ": " << d->texts().join('|').toStdString();
        EXPECT_EQ(status.value(0), "Datei geschrieben: " + ziel) << f.fall;
    }
    Dienste().hilfeHalten = vorher;
}

// The format follows the file's extension: reopened after an Excel export the
// remembered workbook is written as a workbook, a typed name chooses page and
// format, the page "Text" gives an Excel name the text extension, and where
// only text can be written an Excel name is refused before anything is written.
TEST_F(Exportdialog, TheFormatFollowsTheFilesExtension) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Meier')", jet::dbFailOnError);
    jet::Recordset kunden = HauptDatenbank.OpenRecordset("SELECT OPKontoNr, Suchname FROM Kunden", jet::dbOpenSnapshot);
    const QString liste = dir.file("liste.xlsx");
    // The remembered name is the one thing that points to Excel here; page and option are taken
    // from its extension when the dialog opens.
    EinstellungSchreiben("ExportKunden-Liste", liste);
    {
        Datenexport dialog;
        dialog.SpeicherKontext("Kunden-Liste");
        dialog.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
        dialog.show();
        EXPECT_EQ(dialog.VideoSoftIndexTab1->currentIndex(), 1);
        EXPECT_TRUE(dialog.Option1[1]->isChecked());
        dialog.Commask[1]->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(DateiBytesLesen(liste).startsWith("PK")) << DateiBytesLesen(liste).left(40).toStdString();

    // Each case starts with Excel chosen. On the page "Text" an Excel or HTML name switches to
    // page 1 and its format, also in capitals: b.HTM gives option 2. A name like a.csv changes
    // nothing there, so option 1 stays as it was; on page 1 the same name chooses option 0. a.dat
    // belongs to no format and leaves page and option alone.
    const struct {
        int seiteVorher;
        const char* name;
        int seite;
        int format; // the chosen option on the page "Jet-Formate"
        const char* danach;
    } fälle[] = {
        {0, "b.HTM", 1, 2, "b.HTM"},       {0, "/srv/a.xls", 1, 1, "/srv/a.xls"}, {0, "a.csv", 0, 1, "a.csv"},
        {0, "a.dat", 0, 1, "a.dat"},       {1, "a.txt", 1, 0, "a.txt"},           {1, "a.csv", 1, 0, "a.csv"},
        {1, "a.dat", 1, 1, "a.dat"},
    };
    for (const auto& f : fälle) {
        Datenexport dialog;
        dialog.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
        dialog.show();
        dialog.Option1[1]->click();
        dialog.VideoSoftIndexTab1->setCurrentIndex(f.seiteVorher);
        dialog.Text1->setText(f.name);
        EXPECT_EQ(dialog.VideoSoftIndexTab1->currentIndex(), f.seite) << f.name;
        EXPECT_TRUE(dialog.Option1[std::size_t(f.format)]->isChecked()) << f.name;
        EXPECT_EQ(dialog.Text1->text(), f.danach) << f.name;
        dialog.Commask[0]->click();
    }
    Datenexport wechsel;
    wechsel.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
    wechsel.show();
    wechsel.Text1->setText("/srv/liste.xlsx");
    // The Excel name has already brought page 1 to the front, so this is a real change of page. It
    // swaps the extension for .txt and keeps the folder.
    wechsel.VideoSoftIndexTab1->setCurrentIndex(0);
    EXPECT_EQ(wechsel.Text1->text(), "/srv/liste.txt");
    wechsel.Commask[0]->click();

    grid::DatenArray daten(0, 0, 0, 0);
    grid::TDBGrid raster;
    raster.setColumnSet(grid::plainColumns({"Kunde"}));
    raster.setArray(&daten);
    Datenexport nurText;
    nurText.GridDaten(&raster);
    nurText.show();
    const QString ziel = dir.file("vergleich.xlsx");
    nurText.Text1->setText(ziel);
    // With a grid the page "Jet-Formate" is closed and cannot be switched to, so the Excel name
    // stays in the field and is turned down at "OK".
    EXPECT_EQ(nurText.VideoSoftIndexTab1->currentIndex(), 0);
    d->clear();
    nurText.Commask[1]->click();
    EXPECT_TRUE(nurText.isVisible());
    EXPECT_FALSE(QFile::exists(ziel));
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_EQ(d->shown()[0].text, "Die Datei " + ziel + " wäre keine Excel-Datei: diese Liste wird nur als Text exportiert.\r\r"
                                  "Bitte einen Namen mit der Endung .txt oder .csv wählen.");
}

// Reopened after an Excel export, the page "Text" gives the name the text
// extension; back on "Jet-Formate" the format follows the name, and at "OK" the
// name's extension chooses the format, whatever option stands. An Excel or HTML
// format for a name without its extension is told, and nothing is written.
TEST_F(Exportdialog, AtOkTheFormatAndTheNameAgree) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Meier')", jet::dbFailOnError);
    jet::Recordset kunden = HauptDatenbank.OpenRecordset("SELECT OPKontoNr, Suchname FROM Kunden", jet::dbOpenSnapshot);
    EinstellungSchreiben("ExportKunden-Liste", dir.file("liste.xlsx"));
    {
        Datenexport dialog;
        dialog.SpeicherKontext("Kunden-Liste");
        dialog.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
        dialog.show();
        ASSERT_TRUE(dialog.Option1[1]->isChecked());
        dialog.VideoSoftIndexTab1->setCurrentIndex(0);
        EXPECT_EQ(dialog.Text1->text(), dir.file("liste.txt"));
        dialog.VideoSoftIndexTab1->setCurrentIndex(1);
        EXPECT_TRUE(dialog.Option1[0]->isChecked()) << "the format follows the name back on the page";
        // setChecked does not emit clicked, unlike the click() used elsewhere, so the name stays
        // as it is. That leaves Excel chosen beside liste.txt, and "OK" has to settle it by the
        // extension.
        dialog.Option1[1]->setChecked(true);
        dialog.Commask[1]->click();
        EXPECT_FALSE(dialog.isVisible());
        // The dialog is hidden but still exists, so its option can be read: "OK" has put it back
        // to text.
        EXPECT_TRUE(dialog.Option1[0]->isChecked());
    }
    const QByteArray text = DateiBytesLesen(dir.file("liste.txt"));
    EXPECT_FALSE(text.startsWith("PK")) << "no workbook under a text file's name";
    EXPECT_TRUE(text.contains("Meier")) << text.toStdString();
    // No question and no warning: liste.txt is new, and the disagreement between option and name
    // is settled silently.
    EXPECT_TRUE(d->shown().empty());

    // Neither name points to a format: .dat is unknown and seite has no extension. The chosen
    // option therefore stands, and the message asks for the extension that belongs to it. For a
    // text format a .dat name is accepted, as the test on replacing files shows.
    const struct {
        int format;
        const char* name;
        const char* art;
        const char* endung;
    } fälle[] = {{1, "liste.dat", "Excel", ".xlsx"}, {2, "seite", "HTML", ".html"}};
    for (const auto& f : fälle) {
        Datenexport dialog;
        dialog.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
        dialog.show();
        dialog.VideoSoftIndexTab1->setCurrentIndex(1);
        dialog.Option1[std::size_t(f.format)]->click();
        const QString ziel = dir.file(f.name);
        dialog.Text1->setText(ziel);
        d->clear();
        dialog.Commask[1]->click();
        EXPECT_TRUE(dialog.isVisible()) << f.name;
        EXPECT_FALSE(QFile::exists(ziel)) << f.name;
        ASSERT_EQ(d->shown().size(), 1u) << f.name;
        EXPECT_EQ(d->shown()[0].text, "Die Datei " + ziel + " hat nicht die Endung einer " + f.art +
                                          "-Datei.\r\rBitte einen Namen mit der Endung " + f.endung +
                                          " wählen oder ein anderes Format.");
        dialog.Commask[0]->click();
    }
}

// Grid mode writes the grid's array as shown.
TEST_F(Exportdialog, GridModeWritesTheGrid) {
    // One row and two columns: the bounds are first and last row, then first and last column.
    grid::DatenArray daten(0, 0, 0, 1);
    daten.setValue(0, 0, "Meier");
    daten.setValue(0, 1, 0.5);
    grid::TDBGrid raster;
    grid::ColumnSet spalten = grid::plainColumns({"0", "1"});
    spalten.columns[0].caption = "Kunde";
    // A line break inside a caption would split the file's header line, so it is expected as a
    // single space: Anteil in %.
    spalten.columns[1].caption = "Anteil\r\nin %";
    // The value is written as the format shows it but without the percent sign: 0.5 becomes 50,
    // and the caption carries the unit.
    spalten.columns[1].numberFormat = "0%";
    raster.setColumnSet(spalten);
    raster.setArray(&daten);
    {
        Datenexport dialog;
        dialog.SpeicherKontext("Umsatzvergleich");
        dialog.GridDaten(&raster);
        dialog.show();
        dialog.Text1->setText("vergleich.txt");
        dialog.Commask[1]->click();
    }
    EXPECT_EQ(DateiLesen(dir.file("vergleich.txt")), "Kunde;Anteil in %\r\nMeier;50\r\n");
}

} // namespace
} // namespace zarfin
