/*
 * Exercises the report engine's own windows: designer, preview, output options and RTF editor. The
 * first three tests use the ReportFirma fixture, as they need its report folder, its scripted
 * answers or a real print; the last two build their window from plain values. The designer test
 * makes a full round: it prints in design mode, edits and saves the project in the step that
 * stands in for the designer, then prints again and looks for the change in the PDF.
 */
#include "ReportFirma.h"

#include "core/Ordner.h"
#include "platform/report/Project.h"
#include "platform/report/windows/Designer.h"
#include "platform/report/windows/PreviewWindow.h"
#include "reports/DruckAusgabeParameter.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace zarfin::test {
namespace {

using Fenster = ReportFirma;

TEST_F(Fenster, DesignerLegtFehlendesProjektAnUndDerNächsteDruckZeigtDasObjekt) {
    artikelAnlegen(2);
    QRectF bewegt;
    // Runs inside the first call of drucken, in place of a user at the designer, so bewegt is
    // filled when that call returns. The definitions are those the print routine has just handed
    // over.
    ui->designerAktion = [&](const QString& datei, int art) {
        report::Designer designer(art, datei, ui->definitionen);
        designer.show();
        EXPECT_TRUE(designer.findChild<QListWidget*>("Variablen")->findItems("Suchname", Qt::MatchExactly).size() == 1);
        // The new list's table starts higher on later pages.
        designer.select(0);
        designer.findChild<QDoubleSpinBox*>("ObenFolgeseiten")->setValue(25);
        designer.addObject(report::LayoutObject::Text);
        // Adding an object also selects it, and the top on later pages belongs to the table, so
        // the input is locked for the text.
        EXPECT_FALSE(designer.findChild<QDoubleSpinBox*>("ObenFolgeseiten")->isEnabled());
        // The inner quotation marks belong to the expression and make it a fixed text.
        designer.findChild<QPlainTextEdit*>("Ausdrücke")->setPlainText("\"Neu im Designer\"");
        // Each article a letter of its own.
        designer.findChild<QLineEdit*>("Gruppenwechsel")->setText("Nummer");
        // Dragged with the mouse 30 mm to the right and 100 mm down.
        report::DesignCanvas* seite = designer.canvas();
        const QPoint start = seite->toPixels(designer.project().objects.back().rect.center());
        // Whole pixels per millimetre, so the drag is exactly 30 and 100 mm long. The new object
        // starts at 20, 20 and must end at 50, 120.
        const int mm = int(report::DesignCanvas::pixelsPerMm);
        const QPoint ziel = start + QPoint(30 * mm, 100 * mm);
        QTest::mousePress(seite, Qt::LeftButton, {}, start);
        // Built by hand so that the move carries the held left button, which makes it a drag.
        QMouseEvent zug(QEvent::MouseMove, ziel, seite->mapToGlobal(ziel), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(seite, &zug);
        QTest::mouseRelease(seite, Qt::LeftButton, {}, ziel);
        bewegt = designer.project().objects.back().rect;
        // The second print reads the project from the file, so the changes have to be saved before
        // this step ends.
        designer.findChild<QPushButton*>("Speichern")->click();
        EXPECT_FALSE(designer.modified());
    };
    DruckAusgabeParameter.Designmodus = true;
    drucken("SELECT * FROM Artikel", "ENTWURF.LST", 8);
    EXPECT_FALSE(QFile::exists(pdf())) << "the designer prints nothing";
    EXPECT_EQ(bewegt.topLeft(), QPointF(50, 120));
    const auto projekt = report::readProject(ReportOrdner + "ENTWURF.LST");
    ASSERT_TRUE(projekt);
    EXPECT_EQ(projekt->objects.back().rect.topLeft(), QPointF(50, 120));
    EXPECT_EQ(projekt->groupBreak, "Nummer");
    EXPECT_EQ(projekt->table()->followTop, 25);

    DruckAusgabeParameter.Designmodus = false;
    ui->designerAktion = nullptr;
    drucken("SELECT * FROM Artikel", "ENTWURF.LST", 8);
    EXPECT_TRUE(PdfText(pdf()).contains("Neu im Designer"));
    // Two articles with a break at each new Nummer give two pages.
    EXPECT_EQ(PdfSeiten(pdf()), 2);
}

TEST_F(Fenster, DesignerMeldetFehlerhafteAusdrückeUndFragtVorDemVerwerfen) {
    report::Designer designer(report::Karte, ReportOrdner + "KARTE.CRD", {});
    designer.show();
    designer.addObject(report::LayoutObject::Text);
    // An opening quotation mark without its partner; the message must appear while typing, before
    // any saving.
    designer.findChild<QPlainTextEdit*>("Ausdrücke")->setPlainText("\"offen");
    EXPECT_TRUE(designer.findChild<QLabel*>("Fehler")->text().contains("nicht mit \" abgeschlossen"));
    dialoge->answer(dialogs::Answer::No);
    designer.findChild<QPushButton*>("Schließen")->click();
    EXPECT_TRUE(dialoge->showed("Sollen die Änderungen am Report gespeichert werden?"));
    // The file did not exist before, so after the No nothing may have been written.
    EXPECT_FALSE(QFile::exists(ReportOrdner + "KARTE.CRD"));
}

TEST_F(Fenster, VorschaufensterBlättertUndZoomt) {
    artikelAnlegen(120);
    // Makes the print leave a preview file behind, whose path is then in VorschauDatei.
    DruckAusgabeParameter.HistorienVorschau = true;
    drucken("SELECT * FROM Artikel", "ArtikelListe1.LST", 2);
    auto seiten = report::readPreviewFile(DruckAusgabeParameter.VorschauDatei);
    ASSERT_TRUE(seiten);
    const int anzahl = int(seiten->pages.size());
    report::PreviewWindow fenster(*seiten, "ArtikelListe1");
    fenster.show();
    auto* text = fenster.findChild<QLabel*>("SeitenText");
    EXPECT_EQ(text->text(), QString("Seite 1 von %1").arg(anzahl));
    fenster.findChild<QPushButton*>("NächsteSeite")->click();
    EXPECT_EQ(text->text(), QString("Seite 2 von %1").arg(anzahl));
    fenster.findChild<QPushButton*>("LetzteSeite")->click();
    fenster.findChild<QPushButton*>("NächsteSeite")->click();
    // Next on the last page must stay there. The index counts from 0, the label from 1.
    EXPECT_EQ(fenster.currentPage(), anzahl - 1);
    const int breite = fenster.findChild<QLabel*>("Seite")->pixmap().width();
    fenster.findChild<QComboBox*>("Zoom")->setCurrentIndex(4);
    // Zoom entry 4 is twice the starting size; two pixels are allowed for rounding.
    EXPECT_NEAR(fenster.findChild<QLabel*>("Seite")->pixmap().width(), 2 * breite, 2);
    // The page shows ink, not an empty sheet.
    const QImage bild = fenster.pageImage(0, 4);
    int dunkel = 0;
    // Looks at every third pixel in both directions and counts those darker than mid-grey.
    for (int y = 0; y < bild.height(); y += 3)
        for (int x = 0; x < bild.width(); x += 3) dunkel += qGray(bild.pixel(x, y)) < 128;
    EXPECT_GT(dunkel, 200);
}

} // namespace
} // namespace zarfin::test

#include "platform/report/windows/EngineWindows.h"

#include <QRadioButton>
#include <QSpinBox>

namespace zarfin::test {
namespace {

TEST(Ausgabeeinstellungen, DialogGibtZielKopienSeitenUndSortierungZurück) {
    report::PrintOptions vorher;
    vorher.destination = 2;
    vorher.sortOrders = {{"Artikel.Suchname ASC", "Artikel.Suchname ASC"}, {"Artikel.Suchname DESC", "Artikel.Suchname DESC"}};
    report::OptionsDialog dialog("Ausgabeeinstellungen", "Datenquelle: Artikel-Liste", vorher, nullptr);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("ZielVorschau")->isChecked());
    dialog.findChild<QRadioButton*>("ZielDatei")->setChecked(true);
    dialog.findChild<QSpinBox*>("Kopien")->setValue(3);
    dialog.findChild<QSpinBox*>("BisSeite")->setValue(4);
    // Two sort orders were given, yet index 2 is the second of them, so an entry without sorting
    // comes first.
    dialog.findChild<QComboBox*>("Sortierung")->setCurrentIndex(2);
    const report::PrintOptions o = dialog.options();
    // The file target is returned as 8; the 2 given at the start was shown as the preview.
    EXPECT_EQ(o.destination, 8);
    EXPECT_EQ(o.copies, 3);
    EXPECT_EQ(o.lastPage, 4);
    EXPECT_EQ(o.sortOrder, "Artikel.Suchname DESC");
    EXPECT_EQ(o.printer, QString());
}

} // namespace
} // namespace zarfin::test

#include "platform/report/windows/RtfEditor.h"

#include <QTextEdit>

namespace zarfin::test {
namespace {

TEST(RtfEditor, ZeigtDenTextUndSchreibtAuszeichnungZurück) {
    report::RtfEditor editor("{\\rtf1 Gr\\'fc\\'dfe}");
    EXPECT_EQ(editor.editor()->toPlainText(), QString::fromUtf8("Grüße"));
    editor.editor()->selectAll();
    editor.findChild<QPushButton*>("Fett")->click();
    EXPECT_TRUE(editor.rtf().contains("{\\b")) << editor.rtf().toStdString();
    // The editor writes umlauts in another form than it read them: hex fc is 252 and hex df is
    // 223, each followed by "?" as the substitute for readers without Unicode.
    EXPECT_TRUE(editor.rtf().contains("Gr\\u252?\\u223?e"));
}

} // namespace
} // namespace zarfin::test
