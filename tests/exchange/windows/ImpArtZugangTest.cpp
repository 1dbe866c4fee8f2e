// The receipt import dialog offscreen: the stored choices read on loading and
// written on closing, the reading on the first showing (preview, caption,
// status, red negatives), a list choice stored and read anew, and
// "Importieren" with its question and closing message.
#include "core/Einstellungen.h"
#include "exchange/windows/ImpArtZugang.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zarfin {
namespace {

// Each test gets a company with the single article 4711 and a three-column choice stored as
// settings before the dialog exists. The file has a heading line and three data lines; 4712
// matches no article inserted here, so two rows can be shown.
struct ZugangDialog : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        // The expected "-3,00" needs the decimal comma, so the locale is fixed rather than taken
        // from the machine running the test.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname) VALUES ('4711', 'Schraube')", jet::dbFailOnError);
        dir.write("zugang.txt", "Nr|Menge\r\n4711|-3\r\n4712|5\r\n4711|2\r\n");
        EinstellungSchreiben("ImpArtZugangDateiname", "zugang.txt");
        // The separator is stored as a position in its list, and position 3 is the "|" used in the
        // file. The field settings below hold column numbers counted from 1, with 0 for no column.
        EinstellungSchreiben("ImpArtZugangFeldtrennzeichen", "3");
        EinstellungSchreiben("ImpArtZugangDatenfeld ArtikelNr", "1");
        EinstellungSchreiben("ImpArtZugangDatenfeld Veränderung", "2");
    }
    static qint64 zugänge() {
        return HauptDatenbank.OpenRecordset("SELECT LfdNr FROM Artikelzugang", jet::dbOpenSnapshot).RecordCount();
    }
};

TEST_F(ZugangDialog, ReadsOnShowingAndStoresTheChoices) {
    {
        ImpArtZugang dialog;
        dialog.ArtZugangAufruf(QFont("DejaVu Sans", 11), 0);
        EXPECT_EQ(dialog.Importdatei->text(), "zugang.txt");
        // No setting for the heading line was stored in SetUp, so this checks the default.
        EXPECT_TRUE(dialog.Check1->isChecked());
        EXPECT_EQ(dialog.Combo1[3]->currentText(), "|");
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.C1Elastic2->text(), "Einlesen der Daten beendet");
        EXPECT_EQ(dialog.TDBGrid1->columnSet().caption.toStdString(), "Aktuell eingelesene Datenzeilen (2 von 4)");
        // The three entries are the prompt and the two headings Nr and Menge, so entry 1 is the
        // first column of the file.
        EXPECT_EQ(dialog.Combo1[0]->count(), 3);
        EXPECT_EQ(dialog.Combo1[0]->currentText(), "Nr");
        EXPECT_EQ(dialog.Combo1[2]->itemText(0), "Bitte auswählen (optional)");
        EXPECT_TRUE(dialog.Command1[1]->isEnabled());
        // This must hold before a value of the first row is read.
        ASSERT_EQ(dialog.Vorschaudaten().Count(1), 2);
        EXPECT_EQ(dialog.Vorschaudaten().Value(0, 1), "Schraube");
        // The negative quantity is drawn red, the positive one not.
        const grid::GridModel* m = dialog.TDBGrid1->model();
        EXPECT_EQ(m->index(0, 3).data().toString(), "-3,00");
        EXPECT_EQ(m->index(0, 3).data(grid::ForeColorRole).toLongLong(), grid::kRed);
        EXPECT_NE(m->index(1, 3).data(grid::ForeColorRole).toLongLong(), grid::kRed);

        // Taking the quantity column away is stored at once and read anew.
        dialog.Combo1[1]->setCurrentIndex(0);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // test has to send it itself.
        emit dialog.Combo1[1]->activated(0);
        EXPECT_EQ(EinstellungLesen("ImpArtZugangDatenfeld Veränderung"), "0");
        EXPECT_EQ(dialog.C1Elastic2->text(), "Das Datenfeld Veränderung fehlt noch");
        EXPECT_FALSE(dialog.Command1[1]->isEnabled());
        EXPECT_EQ(dialog.TDBGrid1->columnSet().caption, "Aktuell eingelesene Datenzeilen (0 von 0)");

        dialog.Check1->setChecked(false);
        dialog.Importdatei->setText("anders.txt");
        dialog.Command1[0]->click();
    }
    // The settings are read after the dialog is gone; the changed tick and file name must have
    // outlived it, while the untouched separator and article column keep their values.
    EXPECT_EQ(EinstellungLesen("ImpArtZugangmitFeldname"), "0");
    EXPECT_EQ(EinstellungLesen("ImpArtZugangDateiname"), "anders.txt");
    EXPECT_EQ(EinstellungLesen("ImpArtZugangFeldtrennzeichen"), "3");
    EXPECT_EQ(EinstellungLesen("ImpArtZugangDatenfeld ArtikelNr"), "1");
    EXPECT_EQ(zugänge(), 0);
}

TEST_F(ZugangDialog, ImportAsksThenAddsTheShownRows) {
    ImpArtZugang dialog;
    dialog.show();
    QApplication::processEvents();
    // The answer has to be waiting before the click, because the question is asked and answered
    // while click() is still running.
    d->answer(dialogs::Answer::No);
    dialog.Command1[1]->click();
    // After No the dialog stays open and nothing is written, so the same dialog can be used for
    // the second attempt.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(zugänge(), 0);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Möchten Sie die angezeigten 2 Datenzeilen jetzt importieren?\r\r"));
    EXPECT_EQ(d->shown()[0].title, "Artikel-Zugang importieren");

    d->answer(dialogs::Answer::Yes);
    dialog.Command1[1]->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(zugänge(), 2);
    EXPECT_EQ(d->shown().back().text, "Importierte Datenzeile:  2\rDavon ohne Fehler: 2\r\r"
                                      "2 Datensätze übernommen, 1 abgewiesen.\r\r"
                                      "Zeile 3: Artikel „4712“ ist nicht gespeichert")
        << "the line the preview left out is named";
    EXPECT_EQ(dialog.C1Elastic2->text(), "Importvorgang beendet");
}

} // namespace
} // namespace zarfin
