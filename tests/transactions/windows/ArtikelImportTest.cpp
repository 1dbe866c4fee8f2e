// The line import dialog offscreen with the file choice scripted: the column
// lists, the preview's row-aligned grids and its info panel, the import button,
// the settings that come back at the next opening and the export bytes; and the
// transaction window's tool, which types the chosen rows into the line grid.
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/windows/Suchdialoge.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "support/Abfragezeilen.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ModalAntwort.h"
#include "support/OffeneFirma.h"
#include "transactions/ZeilenImport.h"
#include "transactions/Zeileneingabe.h"
#include "transactions/windows/VorgangArtikelImport.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/windows/GridDropDownListe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace zarfin {
namespace {

// Works the import dialog in two ways: built directly, with its widgets read and clicked, and
// opened by the transaction window's tool, where WennModal acts inside the modal dialog. Data runs
// from a CSV file through the column mapping to the preview, from there as the text of
// AktionRückzeilen to the window, and ends in Vorgangszeilen. Tests share the settings, the firm's
// database and the scripted answers in d. File, mapping and separator must be set before a dialog
// is built, and an answer must be queued before the click that asks for it.
struct ArtikelImportFenster : test::OffeneFirma {
    std::unique_ptr<Vorgangsmaske> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        // The previews and the export are expected with a decimal comma, such as "10,00", whatever
        // the locale of the machine.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig, Preisgruppe) VALUES ('K1', 'Müller', True, 2)");
        // The articles cover the price cases for K1: A1 and O'Neil keep their list prices 10 and
        // 4, S1 has a special price of 7 instead of 9, A2 a group price of 2.5 instead of 3. The
        // apostrophe in O'Neil checks the quoting in queries.
        for (const char* artikel : {"('A1', 'Schraube', 'SCHRAUBE', 10, 12)", "('A2', 'Mutter', 'MUTTER', 3, 0)",
                                    "('S1', 'Scheibe', 'SCHEIBE', 9, 5)", "('O''Neil', 'Nagel', 'NAGEL', 4, 1)"})
            ausführen(QStringLiteral("INSERT INTO Artikel (Nummer, Bezeichnung, Suchname, Preis, Bestand) VALUES ") +
                      artikel);
        ausführen("UPDATE Artikel SET UStSchlüssel = 1, Lagerartikel = False, StücklisteBenutzen = False");
        ausführen("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('K1', 'S1', 7)");
        ausführen("INSERT INTO Preisgruppen (Nummer, Preisgruppe, Preis) VALUES ('A2', 2, 2.5)");
        ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (99, 'R', 'R-99', 'K1')");
        SonderpreisVorgabeAktiv = true;
    }
    void TearDown() override {
        // The window goes first, while the firm it works on is still open.
        f.reset();
        OffeneFirma::TearDown();
    }
    void ausführen(const QString& sql) { HauptDatenbank.Execute(sql, jet::dbFailOnError); }
    QString datei(const QString& name, const QByteArray& inhalt) { return dir.write(name, inhalt); }
    // Lines of a stored transaction 99, for the export.
    jet::Recordset zeilen99() {
        return HauptDatenbank.OpenRecordset(ZeilenAbfrage(99), jet::dbOpenDynaset);
    }
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with the old
    // choice. Choosing the entry that is already current sends no change signal.
    static void wählen(QComboBox* liste, const QString& name) {
        const int i = liste->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        liste->setCurrentIndex(i);
    }
    // Entry 0 is the prompt, so the columns of the file start at index 1.
    static QStringList einträge(const QComboBox* liste) {
        QStringList e;
        for (int i = 0; i < liste->count(); ++i) e << liste->itemText(i);
        return e;
    }
    static QString zelle(const grid::TDBGrid* g, qint64 zeile, int spalte) { return g->model()->value(zeile, spalte).toString(); }
    // Fields are joined by "|" and rows by " / "; a field without a value gives nothing between
    // its bars. The order by ZeilenNr makes the text comparable.
    static std::string gespeicherteZeilen(int vorgang, const QString& felder) {
        return test::Abfragezeilen("SELECT " + felder + " FROM Vorgangszeilen WHERE VorgangNr = " +
                                   QString::number(vorgang) + " ORDER BY ZeilenNr")
            .join(" / ")
            .toStdString();
    }
    // A new invoice for K1 in edit.
    Vorgangsmaske& neueRechnung() {
        // On a second call the new window is built before the assignment destroys the former one.
        f = std::make_unique<Vorgangsmaske>();
        f->resize(1100, 650);
        f->show();
        QApplication::setActiveWindow(f.get());
        f->ActiveBar21_ToolClick("Neu");
        EXPECT_TRUE(f->VorgangInBearbeitung);
        // The customer is written straight into the document instead of being looked up, so
        // whatever later steps need from it must be set here by hand.
        f->BelegInArbeit.kopf.insert("Vorgangsart", "R");
        f->BelegInArbeit.kopf.insert("KundenNr", "K1");
        f->BelegInArbeit.kopf.insert("VorgabeUSt", 1);
        f->KundenNr->setText("K1");
        // The price group is held by the window and by the document; both get 2, the group for
        // which A2 costs 2.5.
        f->KundePreisgruppe = 2;
        f->BelegInArbeit.kunde.preisgruppe = 2;
        return *f;
    }
    // Valid only after neueRechnung, because f is null until then. The same holds for spalte.
    int vorgang() const { return f->Kopfwert("Nummer").toInt(); }
    int spalte(const char* feld) const { return f->TDBGrid2->columnSet().indexOf(feld); }
};

// X9 is not a stored article and A2 belongs to K2. Selecting K1 therefore leaves A1 and X9, and a
// search for "a" leaves A1 alone.
const QByteArray kListe = "Art;Menge;Kunde;Best\r\nA1;2;K1;3\r\nX9;1;K1;\r\nA2;4;K2;\r\n";

TEST_F(ArtikelImportFenster, VorschauSpaltenZuordnungUndEinstellungen) {
    const QString pfad = datei("liste.csv", kListe);
    {
        // An empty recordset will do, since this test exports nothing.
        VorgangArtikelImport dialog(QApplication::font(), "K1", jet::Recordset(), "R-1");
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(dialog.ImportDateiAktuell->text(), "Bitte zuerst die Importdatei auswählen -->");
        EXPECT_EQ(einträge(dialog.ImportSpalte[0]), QStringList{"Spalte für einen Import auswählen "});
        EXPECT_EQ(dialog.Check1->text(), "Selektion nach KundenNr: K1");
        EXPECT_EQ(dialog.ExportGruppe->title(), "Alternativer Export aus den vorhandenen Vorgangszeilen aus IdentNr: R-1");
        EXPECT_FALSE(dialog.commask[1]->isEnabled());
        EXPECT_TRUE(d->shown().empty()) << "no file: nothing to tell until the user acts";

        d->answerText(pfad);
        dialog.commask[2]->click();
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].title, "Artikel-Import aus einer CSV-Datei, Auswahl der Importdatei");
        EXPECT_EQ(einträge(dialog.ImportSpalte[3]),
                  (QStringList{"Optional für eine Selektion auswählen", "Art", "Menge", "Kunde", "Best"}));
        EXPECT_EQ(dialog.Info->text(), "Die Spalte für die Artikel-Nummer wurde noch nicht zugewiesen!\n"
                                       "Die Spalte für die Liefermenge wurde noch nicht zugewiesen!");
        EXPECT_EQ(EinstellungLesen("VorgArtikelImportDatei"), pfad);

        wählen(dialog.ImportSpalte[0], "Art");
        // Article number and quantity are both required: with the first alone the import button
        // stays off.
        EXPECT_FALSE(dialog.commask[1]->isEnabled());
        wählen(dialog.ImportSpalte[1], "Menge");
        // The header is not counted: three rows, of which A1 and A2 are stored and X9 is not.
        EXPECT_EQ(dialog.Info->text(), "Anzahl Artikel in Importdatei: 3\ndavon sind gespeicherte Artikel: 2\nfehlende Artikel: 1\n"
                                       "Zeile 1 als Spaltenüberschriften übergangen");
        EXPECT_TRUE(dialog.Überschrift->isChecked()) << "a first line without numbers names the columns";
        EXPECT_EQ(dialog.Dateianfang->text(), "Dateianfang:\nArt;Menge;Kunde;Best\nA1;2;K1;3\nX9;1;K1;");
        EXPECT_EQ(dialog.Info->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_TRUE(dialog.commask[1]->isEnabled()) << "a missing article warns, it does not block";
        // A row is article, order number and quantity. The order number keeps its empty place when
        // no column is mapped to it, hence "A1;;2".
        EXPECT_EQ(dialog.AktionRückzeilen(), "A1;;2\r\nX9;;1\r\nA2;;4\r\n");
        EXPECT_EQ(d->shown().size(), 1u) << "unassigned columns are told in the panel only";

        // Row k of one grid is row k of the other, whichever grid the user moves in.
        grid::TDBGrid* datei = dialog.TDBGrid1[0];
        grid::TDBGrid* artikel = dialog.TDBGrid1[1];
        EXPECT_EQ(zelle(artikel, 1, 0), "<Artikel fehlt>");
        EXPECT_EQ(zelle(artikel, 2, 1), "MUTTER");
        EXPECT_EQ(artikel->model()->displayText(0, 2), "10,00");
        // Checked in both directions, as each grid has to move the other without the two setting
        // each other off endlessly.
        datei->setCurrentRow(2);
        EXPECT_EQ(artikel->currentRow(), 2);
        artikel->setCurrentRow(1);
        EXPECT_EQ(datei->currentRow(), 1);
        EXPECT_EQ(zelle(datei, datei->currentRow(), 0), "X9");

        dialog.Check1->click();
        wählen(dialog.ImportSpalte[3], "Kunde");
        // The row of A2 drops out because its customer is K2; the missing article X9 stays, since
        // the selection looks at the customer only.
        EXPECT_EQ(dialog.AktionRückzeilen(), "A1;;2\r\nX9;;1\r\n");
        wählen(dialog.ImportSpalte[2], "Best");
        // Mapping the ordered quantity adds a fourth field to every row. X9 has none in the file
        // and so ends in an empty field.
        EXPECT_EQ(dialog.AktionRückzeilen(), "A1;;2;3\r\nX9;;1;\r\n");
        dialog.MskText[0]->setFocus();
        // Setting the text does not narrow the rows by itself; that happens on leaving the input.
        // The lower case "a" must still find A1.
        dialog.MskText[0]->setText("a");
        QTest::keyClick(dialog.MskText[0], Qt::Key_Return);
        QApplication::processEvents(); // the Tab that Enter sends on
        EXPECT_EQ(dialog.AktionRückzeilen(), "A1;;2;3\r\n") << "Enter leaves the input, which narrows the rows";
        // Green now, as the one missing article X9 has been filtered out.
        EXPECT_EQ(dialog.Info->palette().color(QPalette::Window), QColor(0, 255, 0));

        // Split at "," the header is one field: no preview and no import.
        wählen(dialog.Feldtrenner, ",");
        // The prompt and the four column names. Because the lists are kept, going back to ";"
        // makes the earlier choices valid again.
        EXPECT_EQ(einträge(dialog.ImportSpalte[0]).size(), 5) << "the lists keep the names of the last file choice";
        EXPECT_FALSE(dialog.commask[1]->isEnabled());
        EXPECT_TRUE(dialog.AktionRückzeilen().isEmpty());
        wählen(dialog.Feldtrenner, ";");
        EXPECT_TRUE(dialog.commask[1]->isEnabled());
        dialog.commask[0]->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.AktionAbbruch());
    }
    // The order is article, quantity, ordered quantity, customer, order number; the last is
    // unassigned and leaves the closing ";". The mapping is stored although the dialog was
    // cancelled.
    EXPECT_EQ(EinstellungLesen("VorgArtikelImportSpalten_liste.csv"), "Art;Menge;Best;Kunde;");

    // Everything comes back at the next opening, with the preview built at once.
    VorgangArtikelImport wieder(QApplication::font(), "K1", jet::Recordset(), "R-1");
    wieder.show();
    EXPECT_EQ(wieder.ImportDateiAktuell->text(), pfad);
    EXPECT_EQ(wieder.AuswahlImportFeldtrenner(), ";");
    EXPECT_TRUE(wieder.Check1->isChecked());
    EXPECT_EQ(wieder.AuswahlImportSpalten(3), "Kunde");
    // The customer selection is kept and still removes A2. X9 is back because the search "a" is
    // gone.
    EXPECT_EQ(wieder.AktionRückzeilen(), "A1;;2;3\r\nX9;;1;\r\n") << "the search texts are not kept";
    wieder.commask[1]->click();
    EXPECT_FALSE(wieder.AktionAbbruch());
    EXPECT_FALSE(wieder.isVisible());
}

TEST_F(ArtikelImportFenster, SpaltenmeldungenUndFehlendeDatei) {
    const QString pfad = datei("liste.csv", kListe);
    ASSERT_TRUE(ZeilenImportZuordnungSpeichern(pfad, {"Art", "Menge", "", "Kunde", ""}));
    EinstellungSchreiben("VorgArtikelImportDatei", pfad);
    // Switches the customer selection on, which makes the mapped column "Kunde" necessary for the
    // preview.
    EinstellungSchreiben("VorgArtikelImportKdNrSelektion", "1");
    {
        // The lists are filled here from the four-column file, while the preview is built on show.
        // The file must therefore be rewritten between the two.
        VorgangArtikelImport dialog(QApplication::font(), "K1", jet::Recordset(), "R-1");
        // The file changes between the lists and the preview: the mapped customer column is gone.
        datei("liste.csv", "Art;Menge\r\nA1;2\r\n");
        dialog.show();
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].text, "Die Spalte für die Prüfung auf die KundenNr wurde nicht gefunden!");
        EXPECT_EQ(dialog.Info->text(), d->shown()[0].text);
        EXPECT_TRUE(dialog.AktionRückzeilen().isEmpty()) << "no row has the customer of a column not there";
        EXPECT_FALSE(dialog.commask[1]->isEnabled());
    }
    // Clears the first dialog's message, so that the count below belongs to the second one.
    d->clear();
    QFile::remove(pfad);
    VorgangArtikelImport dialog(QApplication::font(), "K1", jet::Recordset(), "R-1");
    dialog.show();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Die Datei für den Artikelimport ist nicht vorhanden!");
    EXPECT_EQ(dialog.Info->text(), "Die Datei für den Artikelimport ist nicht vorhanden!");
    EXPECT_EQ(dialog.AuswahlImportSpalten(0), "") << "a missing file offers no columns";
    EXPECT_FALSE(dialog.commask[1]->isEnabled());
}

// A file that claims UTF-8 but holds 1252 bytes is refused with a message naming
// it, and closing the dialog keeps the file's stored mapping: saved again
// properly, the file comes back with its columns assigned.
TEST_F(ArtikelImportFenster, EineFalschGekennzeichneteDateiBehältIhreZuordnung) {
    // Starts with the UTF-8 mark, but F6 and DF are ö and ß in 1252 and do not form valid UTF-8
    // here. The literal is split because a hex escape would swallow the following "A" or "e" as
    // further digits.
    const QString pfad = datei("liste.csv", "\xEF\xBB\xBF" "Art;Menge\r\nGr\xF6\xDF" "e;2\r\n");
    ASSERT_TRUE(ZeilenImportZuordnungSpeichern(pfad, {"Art", "Menge", "", "", ""}));
    EinstellungSchreiben("VorgArtikelImportDatei", pfad);
    {
        VorgangArtikelImport dialog(QApplication::font(), "K1", jet::Recordset(), "R-1");
        dialog.show();
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_TRUE(d->shown()[0].text.startsWith("Die Datei " + pfad + " ist als UTF-8 mit Byte-Order-Mark gekennzeichnet"))
            << d->shown()[0].text.toStdString();
        // The message box text breaks lines with \r, the panel with \n; otherwise they are the
        // same.
        EXPECT_EQ(dialog.Info->text(), QString(d->shown()[0].text).replace(u'\r', u'\n'));
        EXPECT_FALSE(dialog.commask[1]->isEnabled());
        // Closing normally stores the mapping, but an unreadable file has offered no columns.
        // Storing that state would wipe the assignment checked below.
        dialog.commask[0]->click();
    }
    EXPECT_EQ(EinstellungLesen("VorgArtikelImportSpalten_liste.csv"), "Art;Menge;;;");
    // The setting's key holds the file name, so the rewritten file under the same name finds its
    // mapping again.
    datei("liste.csv", "Art;Menge\r\nA1;2\r\n");
    VorgangArtikelImport wieder(QApplication::font(), "K1", jet::Recordset(), "R-1");
    wieder.show();
    EXPECT_EQ(wieder.AktionRückzeilen(), "A1;;2\r\n");
}

TEST_F(ArtikelImportFenster, ExportSchreibtDieArtikelzeilenUndVerstecktDenDialog) {
    // 4711 is not among the stored articles; the export writes the line's number without needing
    // the article.
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, Bestellmenge) "
              "VALUES (99, 1, 'A', '4711', 2, 3)");
    // A text line, which must not appear in the exported file.
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, Bezeichnung) VALUES (99, 2, 'T', 'Text')");
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, OrderNr) "
              "VALUES (99, 3, 'A', 'Maß', 1.5, 'X1')");
    // The customer number in the export comes from this argument, not from transaction 99, whose
    // customer is K1.
    VorgangArtikelImport dialog(QApplication::font(), "10001", zeilen99(), "R-99");
    dialog.show();
    // No export file has been chosen yet, so the click may do no more than ask for one.
    dialog.commask[4]->click();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Bitte wählen Sie zuerst die Exportdatei aus.");
    EXPECT_TRUE(dialog.isVisible());

    // A folder that is not there: the failure is told and the dialog stays.
    d->clear();
    d->answerText(dir.file("fehlt/aus"));
    dialog.commask[3]->click();
    dialog.commask[4]->click();
    EXPECT_TRUE(d->showed("Die Exportdatei konnte nicht gespeichert werden."));
    EXPECT_FALSE(d->showed("wurde gespeichert"));
    EXPECT_TRUE(dialog.isVisible());

    // The name chosen without ".csv" names an older file: "Nein" keeps it and
    // the dialog and says nothing else, "Ja" replaces it.
    d->clear();
    // Longer than the export that replaces it, so any old bytes left at the end would show in the
    // comparison.
    const QByteArray alt = "alte Datei, länger als die neue" + QByteArray(200, 'x');
    const QString ziel = datei("aus.csv", alt);
    // Chosen without an extension; the dialog must add it before checking whether the file exists.
    d->answerText(dir.file("aus"));
    dialog.commask[3]->click();
    EXPECT_EQ(d->shown()[0].title, "Artikelzeilen-Export in eine CSV-Datei, Auswahl der Exportdatei");
    EXPECT_FALSE(d->shown()[0].confirmOverwrite) << "\"Exportieren\" asks, for the name with its \".csv\"";
    EXPECT_EQ(dialog.ExportDateiAktuell->text(), ziel) << ".csv appended";
    EXPECT_EQ(EinstellungLesen("VorgArtikelExportDatei"), ziel);
    d->clear();
    d->answer(dialogs::Answer::No);
    dialog.commask[4]->click();
    // Exactly one message, the question: refusing must not be followed by a success or failure
    // text.
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_EQ(d->shown()[0].text, "Die Datei " + ziel + " existiert bereits. Ersetzen?");
    EXPECT_EQ(DateiBytesLesen(ziel), alt);
    EXPECT_TRUE(dialog.isVisible());
    d->answer(dialogs::Answer::Yes);
    dialog.commask[4]->click();
    EXPECT_TRUE(d->showed("Die Exportdatei wurde gespeichert."));
    // The ß is the single byte DF, 1.5 is written with a comma, and the missing ordered quantity
    // leaves a closing ";". Line ends stand between rows, so the last row has none.
    EXPECT_EQ(DateiBytesLesen(ziel), QByteArray("ArtikelNr;OrderNr;KundenNr;Liefermenge;Bestellmenge\r\n"
                                                "4711;;10001;2;3\r\nMa\xdf;X1;10001;1,5;"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.AktionAbbruch()) << "an export imports nothing";
}

// Rows taken into a new invoice after a stored line: article data, special and
// group prices as typed, the order number and the ordered quantity only where mapped.
TEST_F(ArtikelImportFenster, ImportÜbernimmtDieZeilenAlsArtikelzeilen) {
    // The third row has a quantity but no article number. It is dropped before the import and so
    // counts neither as taken nor as refused.
    const QString pfad = datei("import.csv", "Nr;Menge;Order\r\nS1;2,5;O-1\r\nA2;4;\r\n;9;leer\r\nO'Neil;1;O-3\r\n");
    ASSERT_TRUE(ZeilenImportZuordnungSpeichern(pfad, {"Nr", "Menge", "", "", "Order"}));
    EinstellungSchreiben("VorgArtikelImportDatei", pfad);
    Vorgangsmaske& w = neueRechnung();
    ASSERT_TRUE(w.SuchlistenGeladen);
    w.TDBGrid2->setCurrentRow(0);
    // Setting a value does not run the window's handler, so AfterColUpdate is called by hand for
    // each column, the article before its quantity.
    w.TDBGrid2->setColumnValue(spalte("Zeilenart"), "A");
    w.TDBGrid2->setColumnValue(spalte("ArtikelNr"), "A1");
    w.TDBGrid2_AfterColUpdate(spalte("ArtikelNr"));
    w.TDBGrid2->setColumnValue(spalte("Liefermenge"), 1);
    w.TDBGrid2_AfterColUpdate(spalte("Liefermenge"));

    // Cancelling adds nothing; the line in edit was stored before the dialog opened.
    test::WennModal<VorgangArtikelImport>([](VorgangArtikelImport* dialog) { dialog->commask[0]->click(); });
    w.ActiveBar21_ToolClick("ArtikelImport");
    EXPECT_EQ(gespeicherteZeilen(vorgang(), "ZeilenNr, ArtikelNr"), "1|A1");

    test::WennModal<VorgangArtikelImport>([](VorgangArtikelImport* dialog) {
        EXPECT_EQ(dialog->AktionRückzeilen(), "S1;O-1;2,5\r\nA2;;4\r\nO'Neil;O-3;1\r\n");
        dialog->commask[1]->click();
    });
    w.ActiveBar21_ToolClick("ArtikelImport");
    EXPECT_FALSE(w.ZeilenImportLäuft);
    // S1 gets its special price 7, A2 its group price 2.5 and O'Neil the list price 4.
    // Bestellmenge stays empty because no column was mapped to it.
    EXPECT_EQ(gespeicherteZeilen(vorgang(), "ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, EinzelPreisNetto, OrderNr, "
                                            "Liefermenge, Bestellmenge, UStSchlüssel"),
              "1|A|A1|Schraube|10||1||1 / 2|A|S1|Scheibe|7|O-1|2.5||1 / 3|A|A2|Mutter|2.5||4||1 / "
              "4|A|O'Neil|Nagel|4|O-3|1||1");
    // 1 × 10 for A1, 2.5 × 7 = 17.5 for S1, 4 × 2.5 = 10 for A2 and 1 × 4 for O'Neil, 41.5 in all.
    EXPECT_DOUBLE_EQ(w.Summen.GesamtNetto.toDouble(), 10 + 17.5 + 10 + 4);
    // The rows are totalled once at the end: as a total of all lines afterwards gives.
    const auto nachImport = Summenfelder(w.Summen);
    const QVariant kopfBrutto = w.BelegInArbeit.kopf.value("GesamtBrutto");
    // Totals everything afresh; the sums and the header's gross must come out as the import left
    // them.
    w.VorgangBerechnen(false);
    EXPECT_EQ(Summenfelder(w.Summen), nachImport);
    EXPECT_EQ(w.BelegInArbeit.kopf.value("GesamtBrutto"), kopfBrutto);
    // The cursor ends in the first column of the new line, with nothing in edit, so typing can go
    // on at once.
    EXPECT_EQ(w.TDBGrid2->currentRow(), w.TDBGrid2->model()->rowCount() - 1) << "on the empty new line";
    EXPECT_EQ(w.TDBGrid2->currentColumn(), spalte("Zeilenart"));
    EXPECT_FALSE(w.TDBGrid2->DataChanged());
    // Counts the three imported rows, not the line typed before them.
    EXPECT_EQ(d->shown().back().text, "Artikel-Import: 3 Datensätze übernommen, 0 abgewiesen.");
}

// A file with LF line ends, as web shops write them, gives every row; a row
// whose article is not stored is refused, named by its line in the file.
TEST_F(ArtikelImportFenster, LfDateiUndFehlenderArtikel) {
    const QString pfad = datei("shop.csv", "Nr;Menge\nA1;2\nX-999;3\nA2;1\n");
    ASSERT_TRUE(ZeilenImportZuordnungSpeichern(pfad, {"Nr", "Menge", "", "", ""}));
    EinstellungSchreiben("VorgArtikelImportDatei", pfad);
    Vorgangsmaske& w = neueRechnung();
    test::WennModal<VorgangArtikelImport>([](VorgangArtikelImport* dialog) {
        EXPECT_EQ(dialog->Info->text(), "Anzahl Artikel in Importdatei: 3\ndavon sind gespeicherte Artikel: 2\n"
                                        "fehlende Artikel: 1\nZeile 1 als Spaltenüberschriften übergangen");
        // Without rows to take the dialog is left by "Abbruch", so that the test ends.
        dialog->commask[dialog->commask[1]->isEnabled() ? 1 : 0]->click();
    });
    w.ActiveBar21_ToolClick("ArtikelImport");
    EXPECT_EQ(gespeicherteZeilen(vorgang(), "ZeilenNr, ArtikelNr, Liefermenge"), "1|A1|2 / 2|A2|1");
    EXPECT_EQ(d->shown().back().text, "Artikel-Import: 2 Datensätze übernommen, 1 abgewiesen.\r\r"
                                      "Zeile 3: Artikel X-999 ist nicht gespeichert");
}

// Quantities as files write them: a decimal point or comma, a unit after the
// number; one without a number, or one that may mean a thousand or one, is
// refused by its file line and never taken as its leading digits.
TEST_F(ArtikelImportFenster, MengenWieGeschriebenOderAbgewiesen) {
    // "2.5" and "2,5" both mean two and a half, and "2 Stück" counts as 2. "zwei" has no number,
    // and "1.000" could be a thousand or one, so both are refused.
    const QString pfad = datei("mengen.csv", "Nr;Menge\r\nA1;2.5\r\nA2;2,5\r\nS1;zwei\r\nA1;2 Stück\r\nA2;1.000\r\n");
    ASSERT_TRUE(ZeilenImportZuordnungSpeichern(pfad, {"Nr", "Menge", "", "", ""}));
    EinstellungSchreiben("VorgArtikelImportDatei", pfad);
    Vorgangsmaske& w = neueRechnung();
    test::WennModal<VorgangArtikelImport>([](VorgangArtikelImport* dialog) { dialog->commask[1]->click(); });
    w.ActiveBar21_ToolClick("ArtikelImport");
    EXPECT_EQ(gespeicherteZeilen(vorgang(), "ZeilenNr, ArtikelNr, Liefermenge"), "1|A1|2.5 / 2|A2|2.5 / 3|A1|2");
    EXPECT_EQ(d->shown().back().text, "Artikel-Import: 3 Datensätze übernommen, 2 abgewiesen.\r\r"
                                      "Zeile 4: Artikel S1: Liefermenge „zwei“ ist keine Zahl\r"
                                      "Zeile 6: Artikel A2: Liefermenge „1.000“ ist nicht eindeutig: "
                                      "Tausenderpunkt oder Dezimalpunkt?");
}

// A file without a header line: the dialog shows its first lines, reads the
// first line as an article and numbers the columns; the user may say otherwise.
TEST_F(ArtikelImportFenster, DateiOhneÜberschriftBehältDenErstenArtikel) {
    const QString pfad = datei("ohne.csv", "A1;2\r\nA2;4\r\n");
    // Without a header the columns are called "Spalte 1" and so on, and the mapping is stored
    // under these names.
    ASSERT_TRUE(ZeilenImportZuordnungSpeichern(pfad, {"Spalte 1", "Spalte 2", "", "", ""}));
    EinstellungSchreiben("VorgArtikelImportDatei", pfad);
    Vorgangsmaske& w = neueRechnung();
    test::WennModal<VorgangArtikelImport>([](VorgangArtikelImport* dialog) {
        EXPECT_EQ(dialog->Dateianfang->text(), "Dateianfang:\nA1;2\nA2;4");
        EXPECT_FALSE(dialog->Überschrift->isChecked());
        EXPECT_EQ(dialog->AktionRückzeilen(), "A1;;2\r\nA2;;4\r\n");
        // Taken as headings the first article goes, and the panel says so.
        dialog->Überschrift->click();
        EXPECT_EQ(dialog->ImportSpalte[0]->itemText(1), "A1");
        // The columns are now named after the fields of the first line, so "Spalte 1" no longer
        // exists and both have to be chosen anew.
        wählen(dialog->ImportSpalte[0], "A1");
        wählen(dialog->ImportSpalte[1], "2");
        EXPECT_EQ(dialog->AktionRückzeilen(), "A2;;4\r\n");
        EXPECT_TRUE(dialog->Info->text().endsWith("Zeile 1 als Spaltenüberschriften übergangen"));
        dialog->Überschrift->click();
        EXPECT_EQ(dialog->AuswahlImportSpalten(0), "Spalte 1") << "the stored mapping comes back";
        dialog->commask[1]->click();
    });
    w.ActiveBar21_ToolClick("ArtikelImport");
    EXPECT_EQ(gespeicherteZeilen(vorgang(), "ZeilenNr, ArtikelNr, Liefermenge"), "1|A1|2 / 2|A2|4");
}

// A write that fails leaves the stored lines as they were and the document in edit.
TEST_F(ArtikelImportFenster, EinFehlerBeimAnhängenWirdGemeldet) {
    test::einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.ArtikelNr = 'A2'");
    Vorgangsmaske& w = neueRechnung();
    // Hands the rows over in the form AktionRückzeilen returns, without opening the dialog. The
    // second row fails, so a stored A1 would mean that the import was not undone as a whole.
    w.ZeilenImportieren("A1;;2\r\nA2;;4\r\n", ";");
    EXPECT_TRUE(d->showed("Fehler beim Einfügen der Einzelzeilen!"));
    // The tally must not follow the error, since nothing was taken.
    EXPECT_FALSE(d->showed("Artikel-Import:"));
    EXPECT_EQ(gespeicherteZeilen(vorgang(), "ArtikelNr"), "");
    EXPECT_TRUE(w.VorgangInBearbeitung);
    test::ErwarteteFehlerprotokollEinträge(1);
}

TEST_F(ArtikelImportFenster, EineNichtSpeicherbareZeileLässtDenDialogZu) {
    test::einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.ArtikelNr = 'kaputt'");
    EinstellungSchreiben("VorgArtikelImportDatei", datei("import.csv", kListe));
    Vorgangsmaske& w = neueRechnung();
    w.TDBGrid2->setCurrentRow(0);
    w.TDBGrid2->setColumnValue(spalte("Zeilenart"), "A");
    // The line is typed but not yet stored. The tool has to store it before it opens the dialog,
    // and that write is what fails.
    w.TDBGrid2->setColumnValue(spalte("ArtikelNr"), "kaputt");
    // Closes the dialog should it open; gone with the test, so it never meets another test's dialog.
    bool geöffnet = false;
    // A modal dialog would hold the test up for good, so the timer rejects one from inside its
    // event loop after two seconds. If none opens, the test ends first and the timer with it.
    QTimer wache;
    wache.setSingleShot(true);
    QObject::connect(&wache, &QTimer::timeout, [&geöffnet] {
        if (auto* dialog = qobject_cast<VorgangArtikelImport*>(QApplication::activeModalWidget())) {
            geöffnet = true;
            dialog->reject();
        }
    });
    wache.start(2000);
    w.ActiveBar21_ToolClick("ArtikelImport");
    EXPECT_FALSE(geöffnet);
    EXPECT_TRUE(d->showed("Fehler bei der Bearbeitung der Einzelzeilen!"));
    EXPECT_TRUE(w.TDBGrid2->DataChanged()) << "the typed line stays for the user to mend";
    EXPECT_EQ(gespeicherteZeilen(vorgang(), "ArtikelNr"), "");
}

// The export of a transaction with fractional quantities and an order number
// holding both separators, imported into another one, gives the same article
// numbers, order numbers and quantities, with ";" and with "," between fields.
TEST_F(ArtikelImportFenster, ExportUndImportGebenDieselbenZeilen) {
    // The order number holds ";" and ",", so it needs quoting whichever separator is in use.
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge, Bestellmenge, OrderNr) "
              "VALUES (99, 1, 'A', 'A1', 2.25, 3.5, 'B-7; C,8')");
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Liefermenge) "
              "VALUES (99, 2, 'A', 'O''Neil', 0.125)");
    // The setting holds "0" for ";" and "1" for ",". Fields are quoted only where they contain the
    // separator: 2,25 stays bare with ";" but becomes "2,25" in quotes with ",".
    const struct {
        const char* eintrag;
        const char* rückzeilen;
    } fälle[] = {{"0", "A1;\"B-7; C,8\";2,25;3,5\r\nO'Neil;;0,125;\r\n"},
                 {"1", "A1,\"B-7; C,8\",\"2,25\",\"3,5\"\r\nO'Neil,,\"0,125\",\r\n"}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.eintrag);
        EinstellungSchreiben("VorgArtikelImportFeldtrenner", fall.eintrag);
        // One file for each separator, so the second export meets no existing file and asks no
        // question about replacing it.
        const QString ziel = dir.file(QStringLiteral("rueck%1.csv").arg(fall.eintrag));
        {
            VorgangArtikelImport dialog(QApplication::font(), "K1", zeilen99(), "R-99");
            dialog.show();
            d->answerText(ziel);
            dialog.commask[3]->click();
            dialog.commask[4]->click();
            ASSERT_TRUE(d->showed("Die Exportdatei wurde gespeichert."));
        }
        ASSERT_TRUE(ZeilenImportZuordnungSpeichern(ziel, {"ArtikelNr", "Liefermenge", "Bestellmenge", "KundenNr", "OrderNr"}));
        EinstellungSchreiben("VorgArtikelImportDatei", ziel);
        // The selection by customer is on as well. It keeps both rows, because the export wrote K1
        // into each of them.
        EinstellungSchreiben("VorgArtikelImportKdNrSelektion", "1");
        Vorgangsmaske& w = neueRechnung();
        test::WennModal<VorgangArtikelImport>([&fall](VorgangArtikelImport* dialog) {
            EXPECT_EQ(dialog->AktionRückzeilen(), fall.rückzeilen);
            dialog->commask[1]->click();
        });
        w.ActiveBar21_ToolClick("ArtikelImport");
        const QString felder = "ArtikelNr, OrderNr, Liefermenge, Bestellmenge";
        // Compared with the source lines themselves, so a missing order number or ordered quantity
        // must come back as missing too.
        EXPECT_EQ(gespeicherteZeilen(vorgang(), felder), gespeicherteZeilen(99, felder));
    }
}

} // namespace
} // namespace zarfin
