// Printing from the transaction window: an invoice typed into the real window
// goes through the transaction print dialog to the preview, a printer that
// writes PDF and a PDF export; posting follows only an output that succeeded.
#include "core/Ordner.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/report/Engine.h"
#include "platform/report/windows/PrinterOutput.h"
#include "reports/ReportDruckmodul.h"
#include "reports/windows/DruckLLVorgang.h"
#include "shell/Druckjob.h"
#include "support/OffeneFirma.h"
#include "support/PdfPrüfung.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace zarfin {
namespace {

// The engine's windows: previews counted, the printer writes a PDF or fails.
struct DruckUi final : report::EngineUi {
    QList<int> vorschauSeiten;
    QString druckerPdf;
    bool druckerDefekt = false;

    int preview(QWidget*, const QString& datei) override {
        const auto seiten = report::readPreviewFile(datei);
        vorschauSeiten << (seiten ? int(seiten->pages.size()) : -1);
        return 0;
    }
    int printPages(QWidget*, const report::RenderedPages& seiten, const report::PrintOptions&, int) override {
        if (druckerDefekt) return report::result::Drucker;
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(druckerPdf);
        return report::SeitenDrucken(drucker, seiten) ? 0 : report::result::Drucker;
    }
};

struct Drucken : test::OffeneFirma {
    std::unique_ptr<Vorgangsmaske> f;
    DruckUi* ui = nullptr;

    void SetUp() override {
        OffeneFirma::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig, Adresse1, Adresse2, Adresse3) VALUES "
                  "('K1', 'MÜLLER', True, 'Müller & Söhne GmbH', 'Hauptstraße 5', '12345 Musterstadt')");
        ausführen("INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel, StücklisteBenutzen) "
                  "VALUES ('A1', 'Schraube', 10, 1, False)");
        ausführen("INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel, StücklisteBenutzen) "
                  "VALUES ('A2', 'Mutter', 3, 2, False)");
        jet::Recordset texte = HauptDatenbank.OpenRecordset("SELECT * FROM Formulartexte WHERE LfdNr = 1", jet::dbOpenDynaset);
        if (texte.Eof()) ausführen("INSERT INTO Formulartexte (LfdNr) VALUES (1)");
        texte.Close();
        ausführen("UPDATE Formulartexte SET TextUSt1 = '19 % USt.', TextUSt2 = '7 % USt.' WHERE LfdNr = 1");
        ReportOrdner = dir.path() + "/";
        auto eigene = std::make_unique<DruckUi>();
        ui = eigene.get();
        ui->druckerPdf = dir.file("drucker.pdf");
        report::installEngineUi(std::move(eigene));
        DruckmodulEinsetzen(std::make_unique<ReportDruckmodul>(STANDARDREPORTS));
        DruckjobÖffnen();
    }
    void TearDown() override {
        f.reset();
        DruckjobSchließen();
        OffeneFirma::TearDown();
    }
    void ausführen(const QString& sql) { HauptDatenbank.Execute(sql, jet::dbFailOnError); }
    QTableView* sicht() const { return f->TDBGrid2->view(); }
    void zelle(const char* feld) { f->TDBGrid2->setCurrentColumn(f->TDBGrid2->columnSet().indexOf(feld)); }
    void tippen(const QString& text) {
        QTest::keyClick(sicht(), text[0].toLatin1());
        for (QChar c : text.mid(1)) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    void artikelzeile(const char* nummer, const char* menge) {
        f->TDBGrid2->setCurrentRow(f->TDBGrid2->model()->rowCount() - 1);
        zelle("Zeilenart");
        QTest::keyClick(sicht(), 'a');
        QApplication::processEvents();
        tippen(nummer);
        zelle("Liefermenge");
        tippen(menge);
        EXPECT_EQ(f->TDBGrid2->update(), grid::Outcome::Done);
    }
    // The print command with the dialog answered: destination, the post box, the export file.
    void drucken(int ziel, bool verbuchen, const QString& exportdatei = {}) {
        QTimer::singleShot(0, [=] {
            auto* fenster = qobject_cast<DruckLLVorgang*>(QApplication::activeModalWidget());
            ASSERT_NE(fenster, nullptr);
            fenster->findChild<QRadioButton*>(QStringLiteral("Art_%1").arg(ziel))->click();
            fenster->findChild<QCheckBox*>("Check1")->setChecked(verbuchen);
            if (ziel == 3) {
                fenster->findChild<QRadioButton*>("DateiArt_0")->click();
                fenster->findChild<QLineEdit*>("Exportdatei")->setText(exportdatei);
            }
            fenster->findChild<QPushButton*>("commask_1")->click();
        });
        f->ActiveBar21_ToolClick("Drucken");
    }
    bool verbucht() {
        jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Verbucht FROM Vorgang", jet::dbOpenSnapshot);
        return rs.value(0).toBool();
    }
};

TEST_F(Drucken, RechnungAlsVorschauAufDemDruckerUndAlsPdf) {
    UmsatzVerbuchungAktiv = true;
    f = std::make_unique<Vorgangsmaske>();
    f->resize(1100, 650);
    f->show();
    QApplication::setActiveWindow(f.get());
    f->ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(f->VorgangInBearbeitung);
    f->MskCB[1]->setBoundText("R");
    f->KundenNr->editor()->setText("K1");
    emit f->KundenNr->editor()->editingFinished();
    f->TDBGrid2->view()->setFocus();
    artikelzeile("A1", "2");
    artikelzeile("A2", "3");
    f->ActiveBar21_ToolClick("Neu");
    ASSERT_FALSE(f->VorgangInBearbeitung);
    d->clear();

    // A printer that fails reports it, and nothing is posted.
    ui->druckerDefekt = true;
    drucken(1, true);
    EXPECT_TRUE(d->showed("Der Drucker konnte nicht angesprochen werden.")) << d->texts().join('|').toStdString();
    EXPECT_FALSE(verbucht());
    ui->druckerDefekt = false;
    d->clear();

    drucken(0, false);
    ASSERT_EQ(ui->vorschauSeiten, QList<int>{1});

    // Printed: posted.
    drucken(1, true);
    EXPECT_TRUE(test::PdfText(ui->druckerPdf).contains("Schraube"));
    EXPECT_TRUE(verbucht()) << d->texts().join('|').toStdString();

    drucken(3, false, dir.path() + "/RE_{Vorgang.IdentNr}.pdf");
    EXPECT_TRUE(d->texts().isEmpty()) << d->texts().join('|').toStdString();
    const QString text = test::PdfText(dir.file("RE_1.pdf"));
    ASSERT_FALSE(text.isEmpty());
    for (const char* teil : {"Rechnung", "Müller & Söhne GmbH", "12345 Musterstadt", "Belegnummer:", "K1",
                             "Nettobetrag: 29,00 EUR", "Umsatzsteuer: 4,43 EUR", "Gesamtbetrag: 33,43 EUR"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << text.toStdString();
    // Every line with its position, quantity and amount; the totals per VAT key.
    const QStringList zeilen = text.split('\n');
    auto zeile = [&](const QString& teil) {
        for (const QString& z : zeilen)
            if (z.contains(teil)) return z.simplified();
        return QString();
    };
    EXPECT_TRUE(zeile("Schraube").startsWith("1 A1 Schraube 2")) << zeile("Schraube").toStdString();
    EXPECT_TRUE(zeile("Schraube").endsWith("10,00 20,00")) << zeile("Schraube").toStdString();
    EXPECT_TRUE(zeile("Mutter").startsWith("2 A2 Mutter 3")) << zeile("Mutter").toStdString();
    EXPECT_TRUE(zeile("Mutter").endsWith("3,00 9,00")) << zeile("Mutter").toStdString();
    EXPECT_EQ(zeile(" auf 20,00"), "19 % USt. auf 20,00 EUR") << text.toStdString();
    EXPECT_EQ(zeile(" auf 9,00"), "7 % USt. auf 9,00 EUR") << text.toStdString();
}

} // namespace
} // namespace zarfin
