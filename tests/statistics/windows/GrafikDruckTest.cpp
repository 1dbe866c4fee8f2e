// Printing a chart: the print dialog's choice, the chart picture and the report
// date handed to the shipped card project, cancel and the designer's return.
#include "ReportFirma.h"
#include "core/Ordner.h"
#include "reports/DruckAusgabeParameter.h"
#include "statistics/windows/Grafik1.h"
#include "ui/Befehlsregister.h"

#include <QChartView>
#include <QProcess>

namespace zarfin {
namespace {

// Prints a chart with the print dialog replaced: the command handler registered in SetUp counts
// its calls in aufrufe, checks the request and lets wahl fill the shared DruckAusgabeParameter. A
// test sets wahl, triggers the window's Drucken tool, then looks at the PDF and at the number of
// dialog calls. With wahl empty the handler changes no parameter, which here stands for cancel.
// The handler refers to the fixture, so TearDown replaces it before the fixture goes.
struct GrafikDruck : test::ReportFirma {
    std::unique_ptr<Grafik1> f;
    int aufrufe = 0;
    std::function<void(TDruckAusgabeParameter&)> wahl;

    void SetUp() override {
        ReportFirma::SetUp();
        BefehlRegistrieren("DruckdialogListe", [this](const Befehlsaufruf& aufruf) {
            ++aufrufe;
            EXPECT_EQ(aufruf.text, "Grafik");
            EXPECT_EQ(DruckAusgabeParameter.ProjektArtNeu, 3);
            if (wahl) wahl(DruckAusgabeParameter);
        });
        GrafikDaten d;
        // Row 0 holds the series name and column 0 the categories, so three rows by two columns
        // make one series, Umsatz, with 120.5 for 2023 and 99 for 2024.
        d.Werte.assign(3, std::vector<QVariant>(2));
        d.Werte[0][1] = "Umsatz";
        d.Werte[1][0] = "2023";
        d.Werte[2][0] = "2024";
        d.Werte[1][1] = 120.5f;
        d.Werte[2][1] = 99.0f;
        d.SpeicherTitelText = d.Titel = "Kunden-Umsatz";
        f = std::make_unique<Grafik1>();
        f->daten(d);
        f->resize(800, 500);
        f->show();
    }
    void TearDown() override {
        f.reset();
        BefehlRegistrieren("DruckdialogListe", {});
        ReportFirma::TearDown();
    }
    void alsPdf(TDruckAusgabeParameter& p) {
        p.DialogAktion = 1;
        p.ReportDatei = ReportOrdner + "Grafik1.CRD";
        p.ReportProjektArt = 3;
        p.Designmodus = false;
        p.AusgabeZiel = 8;
        p.KopienAnzahl = 1;
        p.ExportFormat = "PDF";
        p.ExportOrdner = dir.path() + "/";
        p.ExportDateiname = "aus.pdf";
    }
};

TEST_F(GrafikDruck, ThePictureAndTheDateReachTheShippedProject) {
    wahl = [this](TDruckAusgabeParameter& p) { alsPdf(p); };
    f->ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(aufrufe, 1);
    ASSERT_TRUE(QFile::exists(pdf())) << dialoge->texts().join(" | ").toStdString();
    QProcess bilder;
    bilder.start("pdfimages", {"-list", pdf()});
    // Also false when pdfimages could not be started, so a machine without that tool fails here
    // and not at the image count.
    ASSERT_TRUE(bilder.waitForFinished(30000));
    const QStringList zeilen = QString::fromUtf8(bilder.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Two heading lines, then one line per image.
    EXPECT_GE(zeilen.size(), 3) << zeilen.join('\n').toStdString();
    const QString text = test::PdfText(pdf());
    EXPECT_TRUE(text.contains("Stand: " + QDate::currentDate().toString("dd.MM.yyyy"))) << text.toStdString();
}

TEST_F(GrafikDruck, CancelPrintsNothingAndTheDesignerReturnsToTheDialog) {
    f->ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(aufrufe, 1);
    EXPECT_FALSE(QFile::exists(pdf()));

    aufrufe = 0;
    QString entworfen;
    ui->designerAktion = [&](const QString& datei, int) { entworfen = datei; };
    wahl = [this](TDruckAusgabeParameter& p) {
        // The handler raises aufrufe before it calls wahl: call 1 asks for the designer, call 2
        // comes after its return and ends the round with DialogAktion 0.
        if (aufrufe > 1) {
            p.DialogAktion = 0;
            return;
        }
        alsPdf(p);
        p.Designmodus = true;
    };
    f->ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(aufrufe, 2);
    EXPECT_TRUE(entworfen.endsWith("Grafik1.CRD")) << entworfen.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

} // namespace
} // namespace zarfin
