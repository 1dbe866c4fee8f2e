// The e-invoice dialog offscreen: the two call kinds, the defaults, grids that
// store at once, the unload by call kind, "&Ausgabe" with its note and post
// request, the preview through the viewer seam, the check page with CSV and
// print, and both ways of mailing the XML.
#include "einvoice/firma/EinvoiceFirma.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "correspondence/EMailKonto.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "einvoice/ERgEinstellungen.h"
#include "einvoice/windows/ERg.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Umgebungswert.h"
#include "support/SmtpEmpfang.h"
#include "support/Unixbenutzer.h"
#include "ui/windows/GridDrucken.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <optional>

namespace zarfin::test {
namespace {

// Drives the real dialog on the test's company database, but catches what it would hand to the
// desktop: files and links to open land in geöffnet, programs to start in gestartet. Both lists
// keep growing for the whole test, even across a second window, so an index counts from the test's
// first call.
struct ERgFenster : EinvoiceFirma {
    std::unique_ptr<ERg> f;
    QStringList geöffnet;
    QList<QStringList> gestartet;

    void TearDown() override {
        // The window goes while its database is still open; the base class closes that afterwards.
        f.reset();
        EinvoiceFirma::TearDown();
    }
    // Opens the dialog as the program does, with the shell replaced before the call so that
    // nothing can slip past the lists. Each call destroys the window of the one before, so a
    // reference kept from an earlier call must not be used again.
    ERg& öffnen(qint32 nummer, std::int16_t art = 3, const QString& email = {}) {
        f = std::make_unique<ERg>();
        f->ShellSetzen(
            [this](const QString& ziel) {
                geöffnet << ziel;
                return 42;
            },
            [this](const QString& programm, const QStringList& argumente, const QString& ordner) {
                // One entry is the program, its folder, then the arguments. An entry of size 2
                // therefore means a start without arguments.
                gestartet << (QStringList{programm, ordner} + argumente);
                return true;
            });
        f->ERgAufruf(f->font(), nummer, email, art, QStringLiteral("Bau/Meier"));
        f->resize(900, 650);
        f->show();
        return *f;
    }
    // For the single-line inputs: 0 is the recipient, 1 the subject, 3 the file name and 4 the
    // viewer program. Msktext[2], the mail text, is a QPlainTextEdit, for which this cast gives
    // null; a test that needs it casts it itself.
    QLineEdit* zeile(int i) const { return qobject_cast<QLineEdit*>(f->Msktext[std::size_t(i)]); }
    // Enters a value through the grid's model, as a finished cell edit would, with rows and
    // columns counted from 0. It demands that the value is accepted, so tests of a refused value
    // call setData themselves.
    void tippen(int g, int zeile, int spalte, const QString& text) {
        grid::TDBGrid* grid = f->TDBGrid1[std::size_t(g)];
        grid->setCurrentRow(zeile);
        grid->setCurrentColumn(spalte);
        ASSERT_TRUE(grid->model()->setData(grid->model()->index(zeile, spalte), text, Qt::EditRole));
    }
    // Replaces the whole database file, so rows a test wrote before this call are gone; write them
    // afterwards. The reference points into the fixture's own list and lasts until that list is
    // filled again.
    const Musterrechnung& rechnung() {
        musterAnlegen();
        return muster.front();
    }
};

// Starts from the empty company, so what the window shows comes from the call's arguments, the one
// inserted row and the built-in defaults.
TEST_F(ERgFenster, AufrufFürEinenVorgangMitDenVorgaben) {
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (1, 'R', 'A12', '77')",
                           jet::dbFailOnError);
    ERg& w = öffnen(1, 3, "kunde@example.com");
    EXPECT_EQ(w.windowTitle(), "E-Rechnung verarbeiten");
    EXPECT_EQ(w.C1Elastic7->text(), "Rechnung: A12 für KundenNr: 77");
    EXPECT_EQ(w.ERgFormat->currentText(), "ZUGFeRD 2.1");
    EXPECT_EQ(w.ERgOrdner->text(), OrdnerVonPfad(DatenbankPfad));
    EXPECT_EQ(zeile(0)->text(), "kunde@example.com");
    EXPECT_EQ(zeile(3)->text(), "ERechnung_{Vorgang.Vorgangsart}{Vorgang.IdentNr}");
    for (QCheckBox* an : {w.Check1, w.Check3, w.Check4, w.Check5, w.MitEmailDialog, w.Leerzeichenersetzen})
        EXPECT_TRUE(an->isChecked()) << an->objectName().toStdString();
    for (QCheckBox* aus : {w.Check2, w.SonderzeichenUmwandeln, w.LetzteEMailSpeichern})
        EXPECT_FALSE(aus->isChecked()) << aus->objectName().toStdString();
    EXPECT_TRUE(w.Option1[0]->isChecked());
    EXPECT_EQ(w.ArtikelFreitext->currentText(), "ausgeschaltet");
    // The entry "ausgeschaltet", Bemerkung and the eight Variofeld columns: 1 + 1 + 8 = 10.
    EXPECT_EQ(w.ArtikelFreitext->count(), 10) << "Bemerkung and Variofeld1 to 8";
    EXPECT_EQ(w.EinheitenTabelle.Count(1), 0);
    EXPECT_EQ(w.VariablenTabelle.Count(1), 39);
    // The mail inputs follow the mail box.
    EXPECT_FALSE(w.Msktext[1]->isEnabled());
    EXPECT_FALSE(w.Command1[4]->isEnabled());
    // click() sends the clicked signal as a user's click does; setChecked() would change the box
    // without it.
    w.Check2->click();
    EXPECT_TRUE(w.Msktext[1]->isEnabled());
    EXPECT_FALSE(w.Command1[4]->isEnabled()) << "only for the report way";
    // The button needs both conditions, mail switched on and the second way chosen, so it is
    // looked at after each step.
    w.Option1[1]->click();
    EXPECT_TRUE(w.Command1[4]->isEnabled());
    EXPECT_TRUE(w.Check1->isVisible());
    EXPECT_TRUE(w.Command1[1]->isVisible());
    EXPECT_TRUE(w.TDBGrid1[3]->toolTip().contains("Kilowattstunde"));
}

// Document number 0 with call kind 0 opens the settings alone. The old file name is stored
// beforehand so that the end of the test can tell "not saved" from "saved as the same text".
TEST_F(ERgFenster, NurEinstellungen) {
    EinstellungSchreiben("ERgDateiname", "alt");
    ERg& w = öffnen(0, 0);
    EXPECT_EQ(w.windowTitle(), "Einstellungen E-Rechnung");
    EXPECT_EQ(w.C1Tab1->currentIndex(), 1);
    EXPECT_FALSE(w.C1Tab1->isTabEnabled(0));
    EXPECT_FALSE(w.C1Tab1->isTabEnabled(2));
    EXPECT_FALSE(w.Command1[1]->isVisible());
    EXPECT_FALSE(w.Check1->isVisible());
    EXPECT_FALSE(w.Check5->isVisible());
    // The folder choice says what it is for and which folder is set; cancelling keeps that one.
    const QString ordner = w.ERgOrdner->text();
    // Emptied first, so that the count below covers the folder dialog alone.
    d->clear();
    d->answerText(std::nullopt);
    w.Command1_Click(2);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "Speicherordner E-Rg einstellen");
    EXPECT_EQ(d->shown()[0].description, "Speicherordner für E-Rechnungen wählen\r\nAlte Einstellung: " + ordner);
    EXPECT_EQ(w.ERgOrdner->text(), ordner);
    // The chosen folder comes without a slash at its end and is shown with one, so a file name can
    // be put straight behind it.
    d->answerText(dir.file("ERg"));
    w.Command1_Click(2);
    EXPECT_EQ(w.ERgOrdner->text(), dir.file("ERg") + "/");
    // Changes one value this call must not store, the file name, and two it must, the rounding box
    // and the free text field. Closing the window is what saves them.
    zeile(3)->setText("neu");
    w.Check4->setChecked(false);
    w.ArtikelFreitext->setCurrentText("Variofeld3");
    w.close();
    EXPECT_EQ(EinstellungLesen("ERgDateiname"), "alt") << "the settings call stores no output settings";
    EXPECT_EQ(EinstellungLesen("ERgRabattRundungsdifferenz"), "0");
    EXPECT_EQ(EinstellungLesen("ERgArtikelzeilenFreitextFeld"), "Variofeld3");
    // The default "-" comes back only if the key is absent, so this shows that the mail options
    // were not written either.
    EXPECT_EQ(IniLesen("Einstellungen E-Rechnung", "EMailmitDialog", "-"), "-");
}

// The sender grid's names are read in full: "Variable" takes its share of the
// width at the first showing and keeps it when the dialog grows.
TEST_F(ERgFenster, VariablenspalteBehältIhrenAnteil) {
    ERg& w = öffnen(0, 0);
    auto* ansicht = w.TDBGrid1[0]->findChild<QTableView*>();
    for (const QSize größe : {QSize(900, 650), QSize(1500, 1100)}) {
        w.resize(größe);
        // Lets waiting layout events run, as the widths read before them could still be those of
        // the old size.
        QCoreApplication::processEvents();
        // The cast keeps the fraction, which integer division would cut to 0. A column of 360 in a
        // view of 800 gives 0.45, inside the limits.
        const double anteil = double(ansicht->columnWidth(0)) / ansicht->width();
        EXPECT_GT(anteil, 0.4) << größe.width();
        EXPECT_LT(anteil, 0.5) << größe.width();
    }
}

// Every grid edit is stored at once; the unit table when its grid is left or
// the check page is entered, which also runs the check.
TEST_F(ERgFenster, TabellenSpeichernSofort) {
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr) VALUES (1, 'R', 'R-1')", jet::dbFailOnError);
    // Uses a unit that has no entry in the unit table, so the check further down has something to
    // report: it looks for "Paket".
    HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, Mengeneinheit) "
                           "VALUES (1, 1, 'A', 'Paket')",
                           jet::dbFailOnError);
    ERg& w = öffnen(1);
    w.C1Tab1->setCurrentIndex(1);
    tippen(0, 11, 1, "DE02120300000000202051");
    EXPECT_EQ(EinstellungLesen("ZUGFeRDVariableIBAN"), "DE02120300000000202051");
    tippen(1, 6, 2, "{Kunden.Webadresse}");
    EXPECT_EQ(EinstellungLesen("ZUGFeRDKundenFeldAlternativEmail"), "{Kunden.Webadresse}");
    EXPECT_EQ(EinstellungLesen("ZUGFeRDKundenFeldStandardEmail"), "{Kunden.BTX}");
    // The grid row is also the tax key: row 3 changes the setting ending in 3 and element 3 of the
    // array in memory. Both are checked, since a stored value that did not reach the array would
    // leave the running program with the old category.
    tippen(2, 3, 4, "AE");
    EXPECT_EQ(EinstellungLesen("ZUGFeRDUStKategorie3"), "AE");
    EXPECT_EQ(ZUGFeRDKategorien[3], "AE");
    // The category is a choice: its code or its text in any case, or nothing; any other text is
    // told and stored nowhere.
    for (const auto& [getippt, gespeichert] : {std::pair{"s", "S"}, {"Steuerbefreit (E)", "E"}, {"", ""}}) {
        tippen(2, 3, 4, QString::fromUtf8(getippt));
        EXPECT_EQ(EinstellungLesen("ZUGFeRDUStKategorie3"), gespeichert) << getippt;
        EXPECT_EQ(ZUGFeRDKategorien[3], gespeichert) << getippt;
    }
    // A category its key's rate contradicts is told when typed and kept, as the rate may be mended next.
    for (const auto& [zeile, getippt, satz] : {std::tuple{1, "E", "19"}, {3, "S", "0"}}) {
        d->clear();
        const QString vorher = EinstellungLesen("ZUGFeRDUStKategorie" + QString::number(zeile));
        tippen(2, zeile, 4, QString::fromUtf8(getippt));
        EXPECT_TRUE(d->showed(QStringLiteral("der USt-Schlüssel hat %1 %: eine E-Rechnung mit dieser Kategorie wird "
                                             "nicht erzeugt.").arg(satz)))
            << getippt << d->texts().join('|').toStdString();
        EXPECT_EQ(ZUGFeRDKategorien[std::size_t(zeile)], getippt);
        // Puts the earlier category back, so that one contradiction does not carry over into the
        // checks that follow.
        tippen(2, zeile, 4, vorher);
    }
    d->clear();
    tippen(2, 3, 4, "K");
    EXPECT_TRUE(d->shown().empty()) << "K fits the 0 % of key 3: " << d->texts().join('|').toStdString();
    // Gives the key a known valid value, which the refused texts below must leave untouched in the
    // setting and in the array.
    tippen(2, 3, 4, "AE");
    for (const char* getippt : {"XX", "Steuerfrei"}) {
        d->clear();
        grid::TDBGrid* g = w.TDBGrid1[2];
        // Called directly because a refusal is expected here, and tippen would fail on it.
        EXPECT_FALSE(g->model()->setData(g->model()->index(3, 4), QString::fromUtf8(getippt), Qt::EditRole));
        EXPECT_TRUE(d->showed(QStringLiteral("\u201E%1\u201C ist keine ZUGFeRD-USt-Kategorie.").arg(getippt)))
            << d->texts().join('|').toStdString();
        EXPECT_EQ(EinstellungLesen("ZUGFeRDUStKategorie3"), "AE") << getippt;
        EXPECT_EQ(ZUGFeRDKategorien[3], "AE") << getippt;
        // Drops the refused entry, so that the next text starts from the stored value and not from
        // an edit still open.
        g->cancelUpdate();
    }

    tippen(3, 0, 0, "stück");
    tippen(3, 0, 1, "xpp");
    EXPECT_EQ(EinstellungLesen("ZUGFeRDUnitCodes", {}, true), "") << "units wait for the grid to be left";
    // One step does two things: it leaves the unit grid, which stores the table, and enters the
    // check page, which runs the check. The stored pair shows the unit as typed and its code in
    // capitals, "xpp" as "XPP".
    w.C1Tab1->setCurrentIndex(2);
    EXPECT_EQ(EinstellungLesen("ZUGFeRDUnitCodes", {}, true), "stück;XPP");
    QStringList geprüft;
    // Column 1 holds the name of the checked item; columns 0 and 2 are its area and the hint, as
    // the CSV heading below shows.
    for (qint64 z = 0; z < w.Pruefungstabelle.Count(1); ++z) geprüft << w.Pruefungstabelle.Value(z, 1).toString();
    EXPECT_TRUE(geprüft.contains("Paket"));
    EXPECT_FALSE(geprüft.contains("IBAN")) << "the stored IBAN counts at once";
    EXPECT_EQ(w.TDBGrid1[4]->model()->rowCount(), int(w.Pruefungstabelle.Count(1)));

    // The check table as CSV beside the company database, and printed.
    w.Command1_Click(9);
    const QString csv = OrdnerVonPfad(DatenbankPfad) + "ERechnungPrüfung_R-1.CSV";
    // Read as bytes because the line ends matter: CR LF stands between the rows but not after the
    // last one.
    const QByteArray bytes = DateiBytesLesen(csv);
    EXPECT_TRUE(bytes.startsWith("Bereich;Variable / Inhalt;Hinweis\r\nUSt-Hinweise Steuerbefreiung;"));
    EXPECT_FALSE(bytes.endsWith("\r\n"));
    EXPECT_TRUE(d->showed(csv));
    // A PDF writer takes the printer's place, and the date is passed in, so the result does not
    // hang on a device or on the current day.
    QPdfWriter pdf(dir.file("pruefung.pdf"));
    EXPECT_GE(GridSeitenDrucken(&pdf, w.TDBGrid1[4], "Prüfungen E-Rechnung für IdentNr: R-1", QDate(2026, 12, 15)), 1);
}

// The counterpart of the settings call: opened for a document, the window saves its output
// settings on closing. They go to two places, the format, file name and posting choice to the
// company settings, the mail options to the INI file.
TEST_F(ERgFenster, SchließenSpeichertJeAufrufart) {
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr) VALUES (1, 'R', 'R-1')", jet::dbFailOnError);
    // Written before the window opens, because it decides how the posting box starts: the value 2
    // leaves it unchecked, and closing then stores "0" for it.
    EinstellungSchreiben("VorgabeVGDruckVorgangverbuchen", "2");
    ERg& w = öffnen(1);
    EXPECT_FALSE(w.Check1->isChecked());
    w.ERgFormat->setCurrentIndex(3);
    zeile(3)->setText("Rg_{Vorgang.IdentNr}");
    w.SonderzeichenUmwandeln->setChecked(true);
    w.Option1[1]->setChecked(true);
    w.close();
    EXPECT_EQ(EinstellungLesen("ERgFormat"), "3");
    EXPECT_EQ(EinstellungLesen("ERgDateiname"), "Rg_{Vorgang.IdentNr}");
    EXPECT_EQ(EinstellungLesen("ERgStatusVerbuchung"), "0");
    EXPECT_EQ(IniLesen("E-Rechnung verarbeiten", "EMailmitSonderzeichenUmwandeln", "-"), "1");
    // Reads the values back through the function for these settings, not by key, so writing and
    // reading are tested against each other. Choosing the second way comes back as
    // WindowsFunktionen false.
    const ERgEinstellungen danach = ERgEinstellungenLesen("E-Rechnung verarbeiten");
    EXPECT_FALSE(danach.WindowsFunktionen);
}

TEST_F(ERgFenster, AusgabeSchreibtDieDateiUndVerbucht) {
    const Musterrechnung& fall = rechnung();
    // Must live to the end of the test, since the output further down works with the case's
    // settings.
    Mustereinstellungen einstellungen(fall);
    const QString ordner = dir.path() + "/ablage/";
    QDir().mkpath(ordner);
    ERg& w = öffnen(fall.Nummer);
    w.ERgOrdner->setText(ordner);
    zeile(3)->setText("Rg_{Vorgang.Nummer}_{Kunden.Suchname}");
    w.Check1->setChecked(true);
    w.Command1_Click(1);
    // Both placeholders are filled from the document and its customer, and the customer's part
    // appears with an underscore, Bau_Meier. The extension is added by the program.
    const QString datei = ordner + "Rg_" + QString::number(fall.Nummer) + "_Bau_Meier.xml";
    EXPECT_TRUE(QFile::exists(datei));
    // The window itself only reports that posting is wanted. It is asked after closing, which
    // works because hiding the window leaves the object alive in f.
    EXPECT_TRUE(w.NachAusgabeVerbuchen());
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, dialogs::programTitle() + " / E-Rechnung erzeugen");
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die E-Rechnung wurde in dieser Datei erzeugt: \r\rDatei: Rg_"));
    // What is stored is the pattern with its placeholders, not the name made from it, so the next
    // document gets a name of its own.
    EXPECT_EQ(EinstellungLesen("ERgDateiname"), "Rg_{Vorgang.Nummer}_{Kunden.Suchname}");
}

// "Nein" to replacing the file: nothing written, nothing posted, no note, the
// window stays for another name. "Ja" writes and posts.
TEST_F(ERgFenster, AusgabeÜberVorhandeneDateiNurNachJa) {
    const Musterrechnung& fall = rechnung();
    Mustereinstellungen einstellungen(fall);
    ERg& w = öffnen(fall.Nummer);
    w.ERgOrdner->setText(dir.path() + "/");
    zeile(3)->setText("Rg_{Vorgang.Nummer}");
    w.Check1->setChecked(true);
    // The existing content "alt" shows later whether the file was touched: it must survive the
    // first command, and the second must replace it with XML.
    const QString datei = dir.write("Rg_" + QString::number(fall.Nummer) + ".xml", "alt");
    d->answer(dialogs::Answer::No);
    w.Command1_Click(1);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_EQ(d->shown()[0].text, "Die Datei " + datei + " existiert bereits. Ersetzen?");
    EXPECT_EQ(DateiBytesLesen(datei), "alt");
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.NachAusgabeVerbuchen());

    d->clear();
    d->answer(dialogs::Answer::Yes);
    // Run on the same window on purpose: a "Nein" must leave it in a state from which the output
    // can still be finished.
    w.Command1_Click(1);
    EXPECT_TRUE(DateiBytesLesen(datei).startsWith("<?xml"));
    EXPECT_TRUE(w.NachAusgabeVerbuchen());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(d->showed("Die E-Rechnung wurde in dieser Datei erzeugt: "));
}

// A target that is no file (a folder of the file's name): "&Ausgabe" and the
// preview say what stands there, without asking to replace it; nothing is posted
// or shown in the viewer, and the window stays.
TEST_F(ERgFenster, NichtSchreibbaresZielWirdGemeldet) {
    const Musterrechnung& fall = rechnung();
    Mustereinstellungen einstellungen(fall);
    // An optional item the check lists, which the message must not give as the cause.
    EinstellungSchreiben("ZUGFeRDVariableZusatzangabenLieferant2", "");
    ERg& w = öffnen(fall.Nummer);
    w.ERgOrdner->setText(dir.path() + "/");
    zeile(3)->setText("Rg_{Vorgang.Nummer}");
    // With a viewer entered, the empty start list below means that the preview stopped before
    // starting it, not that there was nothing to start.
    zeile(4)->setText("/usr/bin/xmlviewer");
    w.Check1->setChecked(true);
    const QString name = "Rg_" + QString::number(fall.Nummer) + ".xml";
    // The two commands write to different places: the output to the chosen folder, the preview to
    // the company database's folder with "Vorschau_" before the name. Each needs its own obstacle.
    const QString ziel = dir.path() + "/" + name, vorschau = OrdnerVonPfad(DatenbankPfad) + "Vorschau_" + name;
    ASSERT_TRUE(QDir().mkpath(ziel) && QDir().mkpath(vorschau));
    const QString fehler = "Fehler beim Erzeugen der Datei\r\rDie E-Rechnung wird nicht geschrieben: Unter dem Namen ";
    w.Command1_Click(1);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->shown()[0].text.startsWith(fehler + ziel + " steht keine Datei, sondern ein Ordner"))
        << d->shown()[0].text.toStdString();
    // "fehlt" would be the wording for the optional item emptied above, which is not what stopped
    // the file.
    EXPECT_FALSE(d->shown()[0].text.contains("fehlt")) << d->shown()[0].text.toStdString();
    EXPECT_FALSE(w.NachAusgabeVerbuchen());
    EXPECT_TRUE(w.isVisible());

    d->clear();
    w.Command1_Click(6);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->shown()[0].text.startsWith(fehler + vorschau + " steht keine Datei"))
        << d->shown()[0].text.toStdString();
    EXPECT_TRUE(gestartet.isEmpty());
    EXPECT_TRUE(QFileInfo(ziel).isDir() && QFileInfo(vorschau).isDir());
    // One entry in the error log for the output and one for the preview. Both are announced as
    // expected.
    ErwarteteFehlerprotokollEinträge(2);
}

TEST_F(ERgFenster, AusgabeOhneDateiBleibtOffen) {
    const Musterrechnung& fall = rechnung();
    // With this switch off the command first asks whether to turn it on. "Nein" therefore gives
    // two messages in this order: the question, then the error that names the switch.
    ZUGFeRDDatenAufbereitenAktiv = false;
    ERg& w = öffnen(fall.Nummer);
    w.ERgOrdner->setText(dir.path() + "/");
    zeile(3)->setText("Rg_{Vorgang.Nummer}");
    const QString datei = dir.path() + "/Rg_" + QString::number(fall.Nummer) + ".xml";
    w.Check1->setChecked(true);
    d->answer(dialogs::Answer::No);
    w.Command1_Click(1);
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[0].kind, "question");
    EXPECT_TRUE(d->shown()[1].text.startsWith("Fehler beim Erzeugen der Datei\r\r"));
    EXPECT_TRUE(d->shown()[1].text.contains("\"ZUGFeRDDatenAufbereiten\"")) << "the cause is named";
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.NachAusgabeVerbuchen());
    EXPECT_FALSE(QFile::exists(datei));

    // Switched on from the question, the same command writes the file.
    d->clear();
    // "Ja" turns the switch on for the program and carries on with the same command, so no second
    // click is needed before the file exists.
    d->answer(dialogs::Answer::Yes);
    w.Check5->setChecked(false);
    w.Command1_Click(1);
    EXPECT_TRUE(ZUGFeRDDatenAufbereitenAktiv);
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_TRUE(w.NachAusgabeVerbuchen());
}

// A new company: "&Ausgabe" of an XRechnung writes nothing and never says
// "erzeugt"; it names each missing required item with where to enter it and
// stays open. The preview says the same and shows nothing. The check page
// marks the rows the profile requires.
TEST_F(ERgFenster, AusgabeOhnePflichtangabenNenntSie) {
    // The company is left without pflichtangabenEintragen, so the contact, the customer's e-mail
    // and the reference are all missing. The document's number is 1, hence the file name Rg_1.xml
    // below.
    const qint32 nummer = neueRechnung();
    ERg& w = öffnen(nummer);
    w.ERgOrdner->setText(dir.path() + "/");
    zeile(3)->setText("Rg_{Vorgang.Nummer}");
    // The format has to be chosen before the output, as what counts as required depends on it;
    // index 3 is the XRechnung named in the message.
    w.ERgFormat->setCurrentIndex(3);
    w.Check1->setChecked(true);
    w.Command1_Click(1);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    const QString text = d->shown()[0].text;
    EXPECT_TRUE(text.startsWith("Die E-Rechnung im Format \"2.1 XRECHNUNG 3.0\" wird nicht erzeugt")) << text.toStdString();
    for (const char* teil : {"- Absenderangaben: Ansprechpartner (Kommunikationsangaben auf Daten-Grundlagen/Absender eintragen)",
                             "- Empfängerangaben: EMail-Adresse im Feld \"E-Mail\" in Kundenmaske eintragen",
                             "- Empfängerangaben: Referenz: Kundenfeld"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil;
    EXPECT_FALSE(text.contains("wurde in dieser Datei erzeugt"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.NachAusgabeVerbuchen());
    EXPECT_FALSE(QFile::exists(dir.path() + "/Rg_1.xml"));

    d->clear();
    w.Command1_Click(6);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, text);
    EXPECT_TRUE(geöffnet.isEmpty());

    w.C1Tab1->setCurrentIndex(2);
    // Keyed by area and item, since the same item name can stand in more than one area. A missing
    // row gives an empty hint, which fails the checks on its beginning.
    QMap<QString, QString> hinweise;
    for (qint64 z = 0; z < w.Pruefungstabelle.Count(1); ++z)
        hinweise.insert(w.Pruefungstabelle.Value(z, 0).toString() + "/" + w.Pruefungstabelle.Value(z, 1).toString(),
                        w.Pruefungstabelle.Value(z, 2).toString());
    EXPECT_TRUE(hinweise.value("Empfängerangaben/Referenz").startsWith("PFLICHTANGABE für 2.1 XRECHNUNG 3.0: Referenz"));
    EXPECT_TRUE(hinweise.value("Absenderangaben/Telefon").startsWith("PFLICHTANGABE für 2.1 XRECHNUNG 3.0: "));
    // The BIC is missing too, yet carries the plain hint: a row is marked because the profile
    // requires it, not because it is empty.
    EXPECT_EQ(hinweise.value("Absenderangaben/BIC"), "Zahlungsangaben auf Daten-Grundlagen/Absender eintragen");
}

TEST_F(ERgFenster, VorschauImViewerUndAufräumen) {
    const Musterrechnung& fall = rechnung();
    Mustereinstellungen einstellungen(fall);
    Konfigurationsordner konfiguration(dir.file("konfig"));
    // An installed viewer: a folder that nobody but this user may write in.
    QTemporaryDir programme(QDir::tempPath() + "/zarfin-viewer-XXXXXX");
    const QString viewer = programme.filePath("xmlviewer");
    // The unnamed QFile creates an empty file and closes it again at the end of the statement. Its
    // content does not matter, as the start is caught by the fixture.
    ASSERT_TRUE(QFile(viewer).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::setPermissions(viewer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ERg& w = öffnen(fall.Nummer);
    zeile(3)->setText("Ansicht");
    zeile(4)->setText(viewer);
    // Answers the question whether this program may be started on this workstation, which comes
    // before the first start.
    d->answer(dialogs::Answer::Yes);
    w.Command1_Click(6);
    EXPECT_TRUE(d->showed("Soll Zarfin es auf diesem Arbeitsplatz")) << d->texts().join('|').toStdString();
    const QString vorschau = OrdnerVonPfad(DatenbankPfad) + "Vorschau_Ansicht.xml";
    ASSERT_EQ(gestartet.size(), 1);
    EXPECT_EQ(gestartet[0], (QStringList{viewer, ProgrammOrdner, vorschau}));
    EXPECT_TRUE(QFile::exists(vorschau));
    // Without this box the viewer is started with no argument, leaving two parts in the entry:
    // program and folder.
    w.Check3->setChecked(false);
    zeile(3)->setText("Zweite");
    w.Command1_Click(6);
    EXPECT_EQ(gestartet[1].size(), 2) << "without the file name";
    // With no viewer entered the preview goes to the other callback, the one that opens a file
    // with whatever the system uses for it.
    zeile(4)->clear();
    zeile(3)->setText("Dritte");
    w.Command1_Click(6);
    EXPECT_EQ(geöffnet, QStringList{OrdnerVonPfad(DatenbankPfad) + "Vorschau_Dritte.xml"});
    EXPECT_FALSE(w.NachAusgabeVerbuchen());
    // Leaving by this button removes the window's previews; a preview alone never asks for
    // posting, as checked just before.
    w.Command1_Click(0);
    EXPECT_FALSE(QFile::exists(vorschau));
    EXPECT_FALSE(w.isVisible());

    // The close box keeps them.
    ERg& zweites = öffnen(fall.Nummer);
    zeile(3)->setText("Bleibt");
    zweites.Command1_Click(6);
    zweites.close();
    EXPECT_TRUE(QFile::exists(OrdnerVonPfad(DatenbankPfad) + "Vorschau_Bleibt.xml"));
}

// b names his script in the shared folder as the viewer in the company settings: a is
// told which program and why, nothing of b's starts; the preview file stays listed
// for removal.
TEST_F(ERgFenster, DerViewerDesKollegenStartetNicht) {
    std::optional<Benutzerkreis> benutzer;
    std::optional<GeteilterOrdner> ordner;
    UnixbenutzerOderÜberspringen(benutzer, ordner);
    // A skip inside the helper ends only the helper, so the test has to leave by itself; going on
    // would use optionals that hold no value.
    if (IsSkipped()) return;
    const Musterrechnung& fall = rechnung();
    Mustereinstellungen einstellungen(fall);
    // If the script ever ran it would create the file "gestartet" beside itself. That is checked
    // in addition to the list, as it would also show a start that went round the fixture's
    // callback.
    const QString skript = ordner->datei("viewer.sh");
    {
        QFile datei(skript);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(("#!/bin/sh\ntouch '" + ordner->datei("gestartet") + "'\n").toUtf8());
    }
    // Done after the inner block has closed the file. The script then belongs to b, with 0755: b
    // may change it, everyone may read and run it.
    Zuweisen(skript, benutzer->b.uid, benutzer->team, 0755);
    EinstellungSchreiben("ExternerViewerERechnungProg", skript);
    ERg& w = öffnen(fall.Nummer);
    // The path comes from the company settings and was not typed in this window, which is the
    // situation the test is about.
    ASSERT_EQ(zeile(4)->text(), skript);
    w.Command1_Click(6);
    EXPECT_TRUE(gestartet.isEmpty());
    EXPECT_TRUE(geöffnet.isEmpty());
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->shown()[0].text.startsWith("Das Programm „" + skript +
                                              "“ (als externer Viewer für E-Rechnungen) wird nicht gestartet.") &&
                d->shown()[0].text.contains("dürfen andere Benutzer Namen anlegen und ersetzen"))
        << d->shown()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(ordner->datei("gestartet")));
    w.Command1_Click(0);
    // The preview was written before the viewer was refused, so it must still be on the window's
    // list for removal.
    EXPECT_TRUE(QDir(OrdnerVonPfad(DatenbankPfad)).entryList({"Vorschau_*"}).isEmpty());
}

// The stored folder and name lead out of the folder to a hidden name: nothing is written
// there, and the user is told; a name of the kind in that folder is written.
TEST_F(ERgFenster, GespeicherterNameMussEineXmlDateiSein) {
    const Musterrechnung& fall = rechnung();
    Mustereinstellungen einstellungen(fall);
    // Both folders exist, so it is the name that stops the output and not a missing folder. From
    // ablage/x.xml the first step up leads to ablage, the second to the test folder, and from
    // there the path goes down into home.
    ASSERT_TRUE(QDir(dir.path()).mkpath("ablage/x.xml") && QDir(dir.path()).mkpath("home"));
    EinstellungSchreiben("ERgSpeicherort", dir.file("ablage/x.xml/"));
    EinstellungSchreiben("ERgDateiname", "..\\..\\home\\.profile");
    ERg& w = öffnen(fall.Nummer);
    w.Command1_Click(1);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    // The message quotes the name with its added extension: .profile has become .profile.xml,
    // which still begins with a dot and so still counts as hidden.
    EXPECT_EQ(d->shown()[0].text, "Fehler beim Erzeugen der Datei\r\rDie E-Rechnung wird nicht geschrieben: "
                                  "„.profile.xml“ ist ein versteckter Dateiname, wie ihn Einstellungsdateien tragen.");
    EXPECT_TRUE(QDir(dir.file("home")).isEmpty());
    EXPECT_TRUE(w.isVisible());
    ErwarteteFehlerprotokollEinträge(1);
}

// b's stored name leads the preview out of the company folder: to a's file it asks before
// it replaces it ("Nein" keeps it), into a's hidden folder it writes nothing and says why;
// a's own name is written, and the window's own preview again without a question.
TEST_F(ERgFenster, VorschauFragtVorDemErsetzen) {
    std::optional<Benutzerkreis> benutzer;
    std::optional<GeteilterOrdner> ordner;
    UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const Musterrechnung& fall = rechnung();
    Mustereinstellungen einstellungen(fall);
    QTemporaryDir privat(QDir::temp().filePath("zarfin-privat-XXXXXX"));
    ASSERT_TRUE(QDir(privat.path()).mkpath(".m2"));
    const QString notizen = privat.filePath("notizen.xml");
    {
        QFile datei(notizen);
        // "<a/>" is 4 bytes, so a short write fails here and not in the later comparison.
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("<a/>") == 4);
    }
    // a's file can be read and written by a alone, and the folder around it can be entered by a
    // alone.
    Zuweisen(notizen, benutzer->a.uid, benutzer->a.gruppe, 0600);
    Zuweisen(privat.path(), benutzer->a.uid, benutzer->a.gruppe, 0700);
    // b's folder in the company folder gives the way a start that stands.
    const QString start = OrdnerVonPfad(DatenbankPfad) + "Vorschau_x";
    ASSERT_TRUE(QDir().mkpath(start));
    Zuweisen(start, benutzer->b.uid, benutzer->team, 0775);
    // The program puts "Vorschau_" straight before the name, so "x/.." becomes "Vorschau_x/..".
    // That first part must be a real folder for the steps up behind it to resolve, which is why it
    // was made above.
    const QString hinaus = "x/" + QDir(start).relativeFilePath(privat.path());

    EinstellungSchreiben("ERgDateiname", hinaus + "/notizen");
    ERg& w = öffnen(fall.Nummer);
    // Without a viewer a preview would land in geöffnet, so the list staying empty shows that
    // nothing was displayed.
    zeile(4)->clear();
    d->answer(dialogs::Answer::No);
    w.Command1_Click(6);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_EQ(d->shown()[0].text, "Die Datei " + notizen + " existiert bereits. Ersetzen?");
    EXPECT_EQ(DateiBytesLesen(notizen), "<a/>");
    EXPECT_TRUE(geöffnet.isEmpty());

    d->clear();
    zeile(3)->setText(hinaus + "/.m2/settings");
    w.Command1_Click(6);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->shown()[0].text.contains("Der Ordner „" + privat.path() + "/.m2“ ist versteckt"))
        << d->shown()[0].text.toStdString();
    EXPECT_TRUE(QDir(privat.filePath(".m2")).isEmpty());
    EXPECT_TRUE(geöffnet.isEmpty());
    // Only the refused hidden folder is logged. The "Nein" before it was the user's own choice and
    // leaves no entry.
    ErwarteteFehlerprotokollEinträge(1);

    d->clear();
    zeile(3)->setText("Rg");
    w.Command1_Click(6);
    // The second call finds the file from the first one in place. No answer is prepared and no
    // message may appear, because the window knows this preview as its own.
    w.Command1_Click(6);
    const QString vorschau = OrdnerVonPfad(DatenbankPfad) + "Vorschau_Rg.xml";
    EXPECT_EQ(geöffnet, (QStringList{vorschau, vorschau}));
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
    w.Command1_Click(0);
    EXPECT_FALSE(QFile::exists(vorschau));
    // Clearing up removes the window's own preview and leaves a's file alone, although an earlier
    // preview was aimed at it.
    EXPECT_EQ(DateiBytesLesen(notizen), "<a/>");
}

TEST_F(ERgFenster, MailÜberDieReportFunktionen) {
    // Started first because the settings below need the port it listens on.
    SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    IniSchreiben("EMail", "SMTPServer", "127.0.0.1");
    IniSchreiben("EMail", "SMTPPort", server.port());
    IniSchreiben("EMail", "Absender", "buero@example.com");
    const Musterrechnung& fall = rechnung();
    Mustereinstellungen einstellungen(fall);
    // Sends the same mail twice, differing only in the character box and the file name, so that
    // any difference in the text would come from that box.
    for (const bool sonderzeichen : {false, true}) {
        ERg& w = öffnen(fall.Nummer, 3, "kunde@example.com");
        w.ERgOrdner->setText(dir.path() + "/");
        zeile(3)->setText(sonderzeichen ? "zwei" : "eins");
        // The first mail's options come back at the second opening.
        if (!w.Check2->isChecked()) w.Check2->click();
        w.Option1[1]->click();
        // Without the mail dialog the command sends at once, so no one has to confirm anything in
        // the test.
        w.MitEmailDialog->setChecked(false);
        w.Leerzeichenersetzen->setChecked(true);
        w.SonderzeichenUmwandeln->setChecked(sonderzeichen);
        zeile(1)->setText("Rechnung {Vorgang.IdentNr}");
        static_cast<QPlainTextEdit*>(w.Msktext[2])->setPlainText("Grüße an {Kunden.Suchname}");
        w.Command1_Click(1);
        EXPECT_FALSE(w.isVisible());
    }
    const auto post = server.nachrichten();
    ASSERT_EQ(post.size(), 2) << d->texts().join('\n').toStdString();
    // The expected number and customer name are read from the database, so the test does not
    // depend on what the sample case happens to contain.
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        "SELECT Vorgang.IdentNr, Kunden.Suchname FROM Vorgang INNER JOIN Kunden ON Vorgang.KundenNr = Kunden.OPKontoNr "
        "WHERE Vorgang.Nummer = " + QString::number(fall.Nummer), jet::dbOpenSnapshot);
    const QString ident = rs.value(0).toString(), suchname = rs.value(1).toString();
    EXPECT_EQ(post[0].empfänger, QStringList{"kunde@example.com"});
    EXPECT_EQ(post[0].betreff, "Rechnung " + ident);
    // The option to replace spaces turns each space of the text into a no-break space (U+00A0);
    // the subject above keeps its ordinary ones. Trimming removes the line end that comes with the
    // transfer.
    EXPECT_EQ(post[0].text.trimmed(), QString("Grüße an " + suchname).replace(u' ', QChar(0xA0)));
    ASSERT_EQ(post[0].anhänge.size(), 1);
    EXPECT_TRUE(post[0].anhänge[0].endsWith("eins.xml"));
    // "Sonderzeichen umwandeln" is for the "mailto:" link: SMTP carries the umlauts as they are.
    EXPECT_EQ(post[1].text, post[0].text);
}

// The way through the system's mail program is the default, so switching on mail is enough and the
// other way is not chosen here. The result is one link handed to the open callback, with the path
// in quotes and no body, as no text was entered.
TEST_F(ERgFenster, MailtoLinkÜberDieShell) {
    const Musterrechnung& fall = rechnung();
    Mustereinstellungen einstellungen(fall);
    ERg& w = öffnen(fall.Nummer, 3, "kunde@example.com");
    w.ERgOrdner->setText(dir.path() + "/");
    zeile(3)->setText("link");
    w.Check2->click();
    w.Leerzeichenersetzen->setChecked(false);
    zeile(1)->setText("Rechnung");
    w.Command1_Click(1);
    ASSERT_EQ(geöffnet.size(), 1);
    EXPECT_EQ(geöffnet[0], "mailto:kunde@example.com?Subject=Rechnung&Attachment=\"" + dir.path() + "/link.xml\"");
    EXPECT_TRUE(d->shown().empty()) << "no note after a mail";
}

} // namespace
} // namespace zarfin::test
