// Printing from the transaction window: an invoice typed into the real window
// goes through the transaction print dialog to the preview, a printer that
// writes PDF and a PDF export; posting follows only an output that succeeded.
#include "banking/Lastschriftaufruf.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "platform/report/Engine.h"
#include "platform/report/windows/PrinterOutput.h"
#include "reports/ReportDruckmodul.h"
#include "reports/windows/DruckLLVorgang.h"
#include "reports/windows/ReportBefehle.h"
#include "shell/Druckjob.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ModalAntwort.h"
#include "support/OffeneFirma.h"
#include "support/PdfPrüfung.h"
#include "support/Standardreports.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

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
    int printPages(QWidget*, const report::RenderedPages& seiten, const report::PrintOptions&, int, Ergebnis&) override {
        if (druckerDefekt) return report::result::Drucker;
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(druckerPdf);
        return report::SeitenDrucken(drucker, seiten).isEmpty() ? 0 : report::result::Drucker;
    }
};

struct Drucken : test::OffeneFirma {
    std::unique_ptr<Vorgangsmaske> f;
    DruckUi* ui = nullptr;

    void SetUp() override {
        OffeneFirma::SetUp();
        ASSERT_FALSE(test::testStandardreports().isEmpty())
            << "ZARFIN_STANDARDREPORTS names the report folder; ctest sets it";
        ReportBefehleRegistrieren();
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
        DruckmodulEinsetzen(std::make_unique<ReportDruckmodul>(test::testStandardreports()));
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
    // The print command with the dialog answered: destination, the post box as a
    // user clicks it (a locked box stays as it is), the export file and its type.
    void drucken(int ziel, bool verbuchen, const QString& exportdatei = {}, int dateiart = 0) {
        test::WennModal<DruckLLVorgang>([=](DruckLLVorgang* fenster) {
            fenster->findChild<QRadioButton*>(QStringLiteral("Art_%1").arg(ziel))->click();
            auto* haken = fenster->findChild<QCheckBox*>("Check1");
            if (haken->isEnabled()) haken->setChecked(verbuchen);
            if (ziel == 3) {
                fenster->findChild<QRadioButton*>(QStringLiteral("DateiArt_%1").arg(dateiart))->click();
                fenster->findChild<QLineEdit*>("Exportdatei")->setText(exportdatei);
            }
            // Without report files OK stays disabled: close, or the print would wait for ever.
            auto* ok = fenster->findChild<QPushButton*>("commask_1");
            if (!ok->isEnabled()) {
                ADD_FAILURE() << "OK is disabled: no report files offered";
                fenster->close();
                return;
            }
            ok->click();
        });
        f->ActiveBar21_ToolClick("Drucken");
    }
    // A new invoice for K1 with two lines (and what `weitere` types), saved.
    void rechnungErfassen(const std::function<void()>& weitere = {}) {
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
        if (weitere) weitere();
        f->ActiveBar21_ToolClick("Neu");
        ASSERT_FALSE(f->VorgangInBearbeitung);
        d->clear();
    }
    bool verbucht() {
        jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Verbucht FROM Vorgang", jet::dbOpenSnapshot);
        return rs.value(0).toBool();
    }
};

TEST_F(Drucken, RechnungAlsVorschauAufDemDruckerUndAlsPdf) {
    UmsatzVerbuchungAktiv = true;
    DruckVerbuchungAktiv = true;
    rechnungErfassen();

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
    for (const char* teil : {"Rechnung", "Müller & Söhne GmbH", "12345 Musterstadt", "Rechnungsnummer:", "K1",
                             "Nettobetrag: 29,00 EUR", "Umsatzsteuer gesamt: 4,43 EUR", "Gesamtbetrag: 33,43 EUR"})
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
    EXPECT_EQ(zeile(" auf 20,00"), "19 % USt auf 20,00 EUR: 3,80 EUR") << text.toStdString();
    EXPECT_EQ(zeile(" auf 9,00"), "7 % USt auf 9,00 EUR: 0,63 EUR") << text.toStdString();
}

// Posting after the print leaves the window on the printed transaction, which
// then shows "Verbucht", also when it is not the overview's first row.
// The dialog's mail fields belong to the document's customer: the address of
// the last print, and the subject written for it, are not offered to another.
TEST_F(Drucken, DieMailfelderKommenVomKundenDesVorgangs) {
    rechnungErfassen();
    EinstellungSchreiben("VorgabeRPTEinstellungenRVGDruck", "3,1,,alt@example.de,1,,PDF,0");
    EinstellungSchreiben("VorgabeRPTEmailEinstellungenRVGDruck", QString("Rechnung an Alt") + QChar(255) + "Hallo Alt",
                         true);
    for (const QString adresse : {"", "mueller@example.de"}) {
        ausführen("UPDATE Kunden SET BTX = " + (adresse.isEmpty() ? QString("Null") : "'" + adresse + "'"));
        QString gezeigt = "?", betreff = "?";
        test::WennModal<DruckLLVorgang>([&gezeigt, &betreff](DruckLLVorgang* fenster) {
            gezeigt = fenster->findChild<QLineEdit*>("EMailAdresse")->text();
            betreff = fenster->findChild<QLineEdit*>("EMailBetreff")->text();
            fenster->findChild<QPushButton*>("commask_0")->click();
        });
        f->ActiveBar21_ToolClick("Drucken");
        EXPECT_EQ(gezeigt, adresse);
        EXPECT_EQ(betreff, "");
    }
}

TEST_F(Drucken, NachDemVerbuchenBleibtDasFensterAufDemGedrucktenVorgang) {
    UmsatzVerbuchungAktiv = true;
    DruckVerbuchungAktiv = false;
    rechnungErfassen();
    rechnungErfassen();
    f->TDBGrid1->setCurrentRow(1);
    QApplication::processEvents();
    const QVariant nummer = f->Data1Vorgang.value("Nummer");
    const QByteArray zeile = f->TDBGrid1->bookmark();
    ASSERT_FALSE(f->MskCheck1->isChecked());
    drucken(0, true);
    EXPECT_EQ(f->TDBGrid1->bookmark(), zeile);
    EXPECT_EQ(f->Data1Vorgang.value("Nummer"), nummer);
    EXPECT_TRUE(f->MskCheck1->isChecked());
}

// The window still shows a transaction another workstation deleted: printing
// it says so and prints nothing (the program ended on an invalid bookmark), and
// changing it says so too instead of doing nothing.
TEST_F(Drucken, EinAnAnderemArbeitsplatzGelöschterVorgangWirdWederGedrucktNochGeändert) {
    const auto löschen = [this] {
        jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
        andere.Execute("DELETE FROM Vorgangszeilen", jet::dbFailOnError);
        andere.Execute("DELETE FROM Vorgang", jet::dbFailOnError);
        andere.Close();
    };
    rechnungErfassen();
    löschen();
    f->ActiveBar21_ToolClick("Drucken");
    EXPECT_TRUE(d->showed("Der Vorgang ist nicht mehr vorhanden.")) << d->texts().join('|').toStdString();
    EXPECT_EQ(d->shown().size(), 1u) << "no print dialog";
    EXPECT_TRUE(ui->vorschauSeiten.isEmpty());
    d->clear();
    f->ActiveBar21_ToolClick("Ändern");
    EXPECT_TRUE(d->showed("Fehler beim Versuch, die Daten zu ändern!")) << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->showed("Nr: 3167"));
    EXPECT_FALSE(f->VorgangInBearbeitung);

    // Deleted while the print dialog is open: the output stops and says so.
    rechnungErfassen();
    test::WennModal<DruckLLVorgang>([&](DruckLLVorgang* fenster) {
        löschen();
        fenster->findChild<QRadioButton*>("Art_0")->click();
        fenster->findChild<QPushButton*>("commask_1")->click();
    });
    f->ActiveBar21_ToolClick("Drucken");
    EXPECT_TRUE(d->showed("Fehler bei der Ausgabe der Daten!")) << d->texts().join('|').toStdString();
    EXPECT_TRUE(ui->vorschauSeiten.isEmpty());
    test::ErwarteteFehlerprotokollEinträge(1);
}

// Where the company posts after any output, a preview or a PDF with the post box
// ticked posts; an e-invoice this version cannot write is refused with a word,
// and neither a file is written nor anything posted.
TEST_F(Drucken, VerbuchenNachVorschauOderPdfUndKeineERechnungOhneXml) {
    UmsatzVerbuchungAktiv = BestandsVerbuchungAktiv = true;
    DruckVerbuchungAktiv = false;
    rechnungErfassen();

    drucken(3, true, dir.path() + "/ZF_{Vorgang.IdentNr}.pdf", 1);
    EXPECT_TRUE(d->showed("Eine E-Rechnung (ZUGFeRD/XRechnung) kann mit dieser Programmversion noch nicht erstellt "
                          "werden")) << d->texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("ZF_1.pdf")));
    EXPECT_FALSE(verbucht());
    d->clear();

    drucken(0, true);
    ASSERT_EQ(ui->vorschauSeiten, QList<int>{1});
    EXPECT_TRUE(verbucht()) << d->texts().join('|').toStdString();
    EXPECT_TRUE(f->MskCheck1->isChecked()) << "the header shows the posting";
}

// With the automatic export on, printing an invoice with posting hands it to
// the direct-debit dialog of the route first, without the double-export
// question, and posts it afterwards.
TEST_F(Drucken, LastschriftexportNachDemDruckenVorDemVerbuchen) {
    UmsatzVerbuchungAktiv = BestandsVerbuchungAktiv = true;
    DruckVerbuchungAktiv = false;
    TolvuExportAutomatischAktiv = true;
    SEPAVerwendenStattDTA = false;
    QList<bool> verbuchtBeimExport;
    BefehlRegistrieren<bool, Lastschriftaufruf>(LastschriftBefehl, [&](const Lastschriftaufruf& aufruf) {
        EXPECT_FALSE(aufruf.sepa);
        verbuchtBeimExport << verbucht();
        return true;
    });
    rechnungErfassen();
    drucken(0, true);
    EXPECT_EQ(verbuchtBeimExport, QList<bool>{false});
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
    EXPECT_TRUE(verbucht());
    BefehlRegistrieren<bool, Lastschriftaufruf>(LastschriftBefehl, {});
}

// The default invoice shows what a German invoice must: the seller with address,
// tax number and bank (or a clear note where the company has not entered them),
// number, dates, each line with quantity, unit and rate, and per rate the net
// amount and the tax; a percentage line shows its percentage.
TEST_F(Drucken, DieStandardrechnungZeigtDieAngabenEinerRechnung) {
    ausführen("UPDATE Artikel SET Mengeneinheit = 'Stk' WHERE Nummer = 'A1'");
    rechnungErfassen([this] {
        // A discount of 10 % on the line above.
        f->TDBGrid2->setCurrentRow(f->TDBGrid2->model()->rowCount() - 1);
        zelle("Zeilenart");
        QTest::keyClick(sicht(), '-');
        QApplication::processEvents();
        zelle("Liefermenge");
        tippen("10");
        EXPECT_EQ(f->TDBGrid2->update(), grid::Outcome::Done);
    });
    drucken(3, false, dir.path() + "/ohne.pdf");
    const QString ohne = test::PdfText(dir.file("ohne.pdf"));
    for (const char* teil : {"[Firmenname fehlt: bitte in den Absenderangaben der E-Rechnung eintragen]",
                             "[Anschrift fehlt: bitte in den Absenderangaben der E-Rechnung eintragen]",
                             "[Steuernummer oder USt-IdNr. fehlt: bitte in den Formulartexten eintragen]",
                             "[Bankverbindung fehlt: bitte IBAN und BIC in den Absenderangaben der E-Rechnung eintragen]"})
        EXPECT_TRUE(ohne.simplified().contains(QString::fromUtf8(teil))) << teil << "\n" << ohne.toStdString();

    for (const auto& [name, wert] : {std::pair{"Name", "Werkzeug Schmidt GmbH"}, {"Adresse1", "Industriestraße 7"},
                                    {"PLZ", "80331"}, {"Stadt", "München"}, {"UStIdNr", "DE123456789"}})
        EinstellungSchreiben(QString("ZUGFeRDVariable") + name, QString::fromUtf8(wert));
    ausführen("UPDATE Formulartexte SET SteuerNr = '143/123/45678', Bank1 = 'Stadtsparkasse München · IBAN DE02 "
              "7015 0000 0000 1234 56' WHERE LfdNr = 1");
    drucken(3, false, dir.path() + "/mit.pdf");
    const QString text = test::PdfText(dir.file("mit.pdf")).simplified();
    for (const char* teil : {"Werkzeug Schmidt GmbH", "Industriestraße 7 · 80331 München",
                             "Steuernummer: 143/123/45678 USt-IdNr.: DE123456789",
                             "Stadtsparkasse München · IBAN DE02 7015 0000 0000 1234 56", "Rechnungsnummer: 1",
                             "Rechnungsdatum:", "Liefer-/Leistungsdatum:", "1 A1 Schraube 2 Stk 19 % 10,00 20,00",
                             "3 Rabatt 10 %", "-0,90", "19 % USt auf 20,00 EUR: 3,80 EUR",
                             "7 % USt auf 8,10 EUR: 0,57 EUR", "Gesamtbetrag:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("fehlt")) << text.toStdString();
}

} // namespace
} // namespace zarfin
