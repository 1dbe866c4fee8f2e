// The dunning list in the list window: its panel from the menu and from the
// master-data window, the payment term kept in the INI file, the
// reconciliation tool, the print run through the report engine with the
// level raise after a completed output, and the serial letters' serial mail.
#include "Listenfenster.h"
#include "ReportFirma.h"
#include "core/windows/Eingabefelder.h"
#include "core/Ini.h"
#include "platform/input/windows/TDBDate.h"
#include "correspondence/EMailKonto.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportDruckmodul.h"
#include "shell/Druckjob.h"
#include "support/Abfragezeilen.h"
#include "support/Eintippen.h"
#include "support/SmtpEmpfang.h"
#include "support/Standardreports.h"

namespace zarfin::test {
namespace {

struct Mahnlistenfenster : Liste {
    AufnahmeUi* ui = nullptr;
    QString kontext;
    int dialoge = 0;
    // What the print dialog answers: 0 cancels, else the destination.
    long ziel = 2;
    QString projekt = "KundenListe1.LST";
    bool mail = true;   // an export goes out by mail

    void SetUp() override {
        Liste::SetUp();
        ListenBefehleRegistrieren();
        sql("UPDATE Rechnungsbuch SET FälligDatum = Date()");
        ReportOrdner = dir.path() + "/";
        auto eigene = std::make_unique<AufnahmeUi>();
        ui = eigene.get();
        report::installEngineUi(std::move(eigene));
        DruckmodulEinsetzen(std::make_unique<ReportDruckmodul>(testStandardreports()));
        DruckjobÖffnen();
        BefehlRegistrieren("DruckdialogListe", [this](const Befehlsaufruf& aufruf) {
            ++dialoge;
            kontext = aufruf.text;
            TDruckAusgabeParameter& p = DruckAusgabeParameter;
            p.DialogAktion = ziel ? 1 : 0;
            p.ReportDatei = ReportOrdner + projekt;
            p.ReportProjektArt = 2;
            p.AusgabeZiel = ziel;
            p.KopienAnzahl = 1;
            if (ziel == 8) {
                p.ExportFormat = "PDF";
                p.ExportOrdner = dir.path() + "/";
                p.ExportDateiname = "liste.pdf";
                p.MailVersand = mail;
                p.MailBetreff = "Rundschreiben";
            }
        });
    }
    void TearDown() override {
        BefehlRegistrieren("DruckdialogListe", {});
        DruckjobSchließen();
        Liste::TearDown();
    }
    static QStringList werte(const QString& abfrage) { return Abfragezeilen(abfrage); }
    // The dunning list with a second customer's row R-4 of the rest given, its
    // letters going to the PDF "liste.pdf"; the letters of one print run.
    StammTabellen& mahnbriefliste(double restK2) {
        sql(QString("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, Gutschrift, Rest, GesamtBrutto, Mahnstufe, "
                    "Mahnsperre, VorgangsDatum, FälligDatum, Währung) VALUES (3, 'K2', 'R-4', False, %1, %1, 0, False, "
                    "Date(), Date(), 'EUR')")
                .arg(restK2));
        ziel = 8;
        mail = false;
        projekt = "KundenMahnung1.LST";
        return öffnen(601);
    }
    QStringList mahnbriefe() {
        QFile::remove(dir.file("liste.pdf"));
        f->ActiveBar21_ToolClick("Drucken");
        EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
        return PdfText(dir.file("liste.pdf")).split('\f', Qt::SkipEmptyParts);
    }
    static QStringList stufen() { return werte("SELECT Mahnstufe FROM Rechnungsbuch ORDER BY VorgangNr"); }
};

TEST_F(Mahnlistenfenster, PanelVomMenüUndFürEinenKunden) {
    EinstellungSchreiben("VorgabeEinstellungMahnstufeErhöhen", "1");
    StammTabellen& w = öffnen(601);
    auto* frist = w.findChild<input::TDBNumber*>("Zahlungsfrist");
    ASSERT_NE(frist, nullptr);
    EXPECT_EQ(frist->value(), 20.0);
    EXPECT_EQ(DruckAusgabeParameter.Zahlungsfrist, 20);
    EXPECT_TRUE(w.MahnstufeErhöhen->isVisibleTo(&w));
    EXPECT_TRUE(w.MahnstufeErhöhen->isChecked());
    QString status;
    StatushilfeZiel = [&status](const QString& text) { status = text; };
    w.MahnstufeErhöhen->setFocus();
    StatushilfeZiel = {};
    EXPECT_EQ(status, "Mahnstufe erhöhen ein/aus");
    EXPECT_EQ(einträge(w.Combo1[0]), (QStringList{"Alle", "Ohne Gutschriften"}));
    EXPECT_FALSE(w.Combo1[1]->isVisibleTo(&w));
    EXPECT_FALSE(w.VonBisDatum[0]->value().has_value());
    EXPECT_EQ(w.VonBisDatum[1]->value(), QDate::currentDate());
    EXPECT_EQ(w.VonBisDatum[1]->property("Tag").toString(), "\\2Bis-Fälligdatum");
    EXPECT_EQ(w.Data1.RecordCount(), 2);
    // A term typed here is the next list's term, also after a restart, also
    // when the window closes while it is being typed.
    frist->setFocus();
    frist->selectAll();
    QTest::keyClicks(frist, "30");
    w.close();
    EXPECT_EQ(IniLesen("Window State", "MahnungZahlungsfrist", ""), "30");
    DruckAusgabeParameter.Zahlungsfrist = 0;

    EinstellungSchreiben("VorgabeEinstellungMahnstufeErhöhen", "0");
    sql("INSERT INTO Kunden (OPKontoNr, Suchname, Mahnsperre) VALUES ('K3', 'Dritter', False)");
    sql("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, Rest, Mahnsperre, FälligDatum) "
        "VALUES (9, 'K3', 'R-9', 5, False, Date())");
    f = std::make_unique<StammTabellen>();
    f->daten(601);
    f->MahnungKundenNr("K3");
    f->show();
    EXPECT_EQ(f->NrVonBis->text(), "K3");
    EXPECT_FALSE(f->MahnstufeErhöhen->isChecked());
    EXPECT_EQ(f->findChild<input::TDBNumber*>("Zahlungsfrist")->value(), 30.0);
    ASSERT_EQ(f->Data1.RecordCount(), 1);
    EXPECT_EQ(f->Data1.value("IdentNr").toString(), "R-9");
}

// The payment term is days from the day of the letter: a number outside 0 to
// the field's 32767 is told with the input and its range as it is left, stays
// typed to correct, and neither the letters nor the stored term take it; a
// stored term outside the range is not read.
TEST_F(Mahnlistenfenster, ZahlungsfristNurImBereichIhresFelds) {
    IniSchreiben("Window State", "MahnungZahlungsfrist", "-31073");
    DruckAusgabeParameter.Zahlungsfrist = 20;
    StammTabellen& w = öffnen(601);
    auto* frist = w.findChild<input::TDBNumber*>("Zahlungsfrist");
    ASSERT_NE(frist, nullptr);
    EXPECT_EQ(frist->value(), 20.0);
    for (const char* getippt : {"99999", "-3", "32768"}) {
        SCOPED_TRACE(getippt);
        test::eintippen(frist, getippt);
        d->clear();
        w.TDBGrid1->view()->setFocus();
        ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
        EXPECT_TRUE(d->showed("Feld: Zahlungsfrist\rMinimalwert: 0\rMaximalwert: 32.767")) << d->texts().join('\n').toStdString();
        EXPECT_EQ(frist->text(), getippt);
        EXPECT_EQ(DruckAusgabeParameter.Zahlungsfrist, 20);
    }
    test::eintippen(frist, "14");
    w.TDBGrid1->view()->setFocus();
    EXPECT_EQ(DruckAusgabeParameter.Zahlungsfrist, 14);
    w.close();
    EXPECT_EQ(IniLesen("Window State", "MahnungZahlungsfrist", ""), "14");
}

// The dunning list's own column set, whether it has rows or not.
TEST_F(Mahnlistenfenster, GrundspaltenAuchOhneZeilen) {
    const auto sichtbar = [](const StammTabellen& w) {
        QStringList felder;
        for (const grid::Column& c : w.TDBGrid1->columnSet().columns)
            if (c.visible) felder << c.dataField;
        felder.sort(Qt::CaseInsensitive);
        return felder;
    };
    const QStringList erwartet = [] {
        QStringList s{"KundenNr", "Suchname", "Kunden.Mahnstufe", "IdentNr", "FälligDatum", "Rechnungsbuch.Mahnstufe", "Rest"};
        s.sort(Qt::CaseInsensitive);
        return s;
    }();
    ASSERT_EQ(öffnen(601).Data1.RecordCount(), 2);
    EXPECT_EQ(sichtbar(*f), erwartet);
    f.reset();
    sql("UPDATE Rechnungsbuch SET Rest = 0");
    ASSERT_EQ(öffnen(601).Data1.RecordCount(), 0);
    EXPECT_EQ(sichtbar(*f), erwartet);
}

TEST_F(Mahnlistenfenster, AbgleichNachFrage) {
    StammTabellen& w = öffnen(601);
    d->answer(dialogs::Answer::No);
    w.ActiveBar21_ToolClick("Mahnabgleich");
    EXPECT_EQ(werte("SELECT Mahnstufe FROM Kunden WHERE OPKontoNr = 'K1'"), QStringList{"0"});
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("Mahnabgleich");
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[1].title, "Mahnstufen-Abgleich");
    EXPECT_TRUE(d->shown()[1].text.endsWith("wenn der Ab-Wert überschritten wird."));
    EXPECT_EQ(werte("SELECT Mahnstufe FROM Kunden WHERE OPKontoNr = 'K1'"), QStringList{"1"});
    // Right 67 refused: nothing is asked.
    rechte({67});
    w.ActiveBar21_ToolClick("Mahnabgleich");
    ASSERT_EQ(d->shown().size(), 3u);
    EXPECT_EQ(d->shown()[2].kind, "message") << d->shown()[2].text.toStdString();
}

TEST_F(Mahnlistenfenster, DruckErhöhtNurNachFertigerAusgabe) {
    EinstellungSchreiben("MahnwesenMahngebührStufe1:", "5");
    StammTabellen& w = öffnen(601);
    w.MahnstufeErhöhen->setChecked(true);

    // Cancelled: nothing asked, nothing raised.
    ziel = 0;
    w.ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(kontext, "KundenMahnung");
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
    EXPECT_EQ(stufen(), (QStringList{"1", "0", "0"}));

    // Failed (the report file is missing): the error only, nothing raised.
    ziel = 2;
    projekt = "Fehlt.LST";
    w.ActiveBar21_ToolClick("Drucken");
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.contains("Die Reportdatei wurde nicht gefunden.")) << d->shown()[0].text.toStdString();
    EXPECT_EQ(stufen(), (QStringList{"1", "0", "0"}));
    d->clear();
    projekt = "KundenListe1.LST";

    // A preview counts; "Nein" changes nothing.
    ziel = 2;
    d->answer(dialogs::Answer::No);
    w.ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(ui->vorschauen.size(), 1);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "Mahnstufe erhöhen");
    EXPECT_EQ(stufen(), (QStringList{"1", "0", "0"}));

    // "Ja": the listed rows go up one, the customer follows its highest open row.
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(stufen(), (QStringList{"2", "1", "0"}));
    EXPECT_EQ(werte("SELECT Mahnstufe FROM Kunden WHERE OPKontoNr = 'K1'"), QStringList{"2"});

    // A selective print of one marked row raises that row only.
    w.SelektivDruck->setChecked(true);
    w.TDBGrid1->clearSelectedRows();
    w.TDBGrid1->setCurrentRow(1);
    w.TDBGrid1->addSelectedRow(w.TDBGrid1->bookmark());
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(stufen(), (QStringList{"2", "2", "0"}));
    EXPECT_EQ(DruckAusgabeParameter.Zahlungsfrist, 20);
}

// The shipped dunning letter: one letter per customer of the list, with the
// fee the company set for the level.
TEST_F(Mahnlistenfenster, MahnbriefeJeKundeMitDerGebührDerStufe) {
    EinstellungSchreiben("MahnwesenMahngebührStufe1:", "5");
    sql("UPDATE Kunden SET Adresse1 = 'Dachdeckerei Kurz' WHERE OPKontoNr = 'K1'");
    sql("UPDATE Kunden SET Adresse1 = 'Zimmerei Lang' WHERE OPKontoNr = 'K2'");
    ASSERT_EQ(mahnbriefliste(20).Data1.RecordCount(), 3);
    const QStringList briefe = mahnbriefe();
    ASSERT_EQ(briefe.size(), 2);
    for (const char* t : {"Dachdeckerei Kurz", "1. Mahnung", "R-1", "G-1", "-4,00 €", "6,00 €", "Mahngebühr 1. Mahnung: 5,00 €",
                          "Zu zahlender Gesamtbetrag: 11,00 €"})
        EXPECT_TRUE(briefe[0].contains(QString::fromUtf8(t))) << t << "\n" << briefe[0].toStdString();
    for (const char* t : {"Zimmerei Lang", "R-4", "20,00 €", "Zu zahlender Gesamtbetrag: 25,00 €"})
        EXPECT_TRUE(briefe[1].contains(QString::fromUtf8(t))) << t << "\n" << briefe[1].toStdString();
    EXPECT_FALSE(briefe[0].contains("Zimmerei"));
    EXPECT_FALSE(briefe[1].contains("Dachdeckerei"));
}

// Rows of one customer apart from each other, marked so or listed so by
// another order, still give that customer one letter with all its rows.
TEST_F(Mahnlistenfenster, EinBriefJeKundeAuchWennSeineZeilenGetrenntKommen) {
    StammTabellen& w = mahnbriefliste(5);
    ASSERT_EQ(w.Data1.RecordCount(), 3);

    // Marked K1, K2, K1: K1's letter holds both its rows, in the order marked.
    w.SelektivDruck->setChecked(true);
    for (int zeile : {0, 2, 1}) {
        w.TDBGrid1->setCurrentRow(zeile);
        w.TDBGrid1->addSelectedRow(w.TDBGrid1->bookmark());
    }
    QStringList b = mahnbriefe();
    ASSERT_EQ(b.size(), 2) << b.join("\n----\n").toStdString();
    EXPECT_TRUE(b[0].contains("R-1") && b[0].contains("G-1") && b[0].contains("6,00 €")) << b[0].toStdString();
    EXPECT_TRUE(b[1].contains("R-4") && !b[1].contains("R-1")) << b[1].toStdString();

    // The whole list ordered by the rest: G-1 (K1), R-4 (K2), R-1 (K1).
    w.SelektivDruck->setChecked(false);
    w.z.SortFeld = "Rechnungsbuch.Rest";
    w.z.SortRichtung = "ASC";
    w.z.ZusatzSortierungAktiv = false;
    w.ListeAbfragen();
    ASSERT_EQ(w.Data1.value("IdentNr").toString(), "G-1");
    b = mahnbriefe();
    ASSERT_EQ(b.size(), 2) << b.join("\n----\n").toStdString();
    EXPECT_TRUE(b[0].contains("G-1") && b[0].contains("R-1") && b[0].contains("6,00 €")) << b[0].toStdString();
    EXPECT_TRUE(b[1].contains("R-4") && b[1].contains("5,00 €")) << b[1].toStdString();
    EXPECT_LT(b[0].indexOf("G-1"), b[0].indexOf("R-1"));
}

// An invoice another workstation deleted after the list was read is left out
// of the letters, whole or marked: it does not print as the row before again.
TEST_F(Mahnlistenfenster, EineAnderswoGelöschteRechnungFehltImBrief) {
    StammTabellen& w = mahnbriefliste(20);
    ASSERT_EQ(w.Data1.value("IdentNr").toString(), "R-1");
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    andere.Execute("DELETE FROM Rechnungsbuch WHERE IdentNr = 'R-1'", jet::dbFailOnError);
    andere.Close();

    QStringList b = mahnbriefe();
    ASSERT_EQ(b.size(), 2) << b.join("\n----\n").toStdString();
    EXPECT_FALSE(b[0].contains("R-1")) << b[0].toStdString();
    EXPECT_EQ(b[0].count("G-1"), 1) << b[0].toStdString();
    EXPECT_TRUE(b[0].contains("Zu zahlender Gesamtbetrag: -4,00 €")) << b[0].toStdString();

    // Marked: the deleted row and K2's.
    w.SelektivDruck->setChecked(true);
    for (int zeile : {0, 2}) {
        w.TDBGrid1->setCurrentRow(zeile);
        w.TDBGrid1->addSelectedRow(w.TDBGrid1->bookmark());
    }
    ASSERT_EQ(w.TDBGrid1->selectedCount(), 2);
    b = mahnbriefe();
    ASSERT_EQ(b.size(), 1) << b.join("\n----\n").toStdString();
    EXPECT_TRUE(b[0].contains("R-4") && !b[0].contains("R-1")) << b[0].toStdString();
}

TEST_F(Mahnlistenfenster, SerienmailAnDieGedrucktenAdressen) {
    qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
    SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    IniSchreiben("EMail", "SMTPServer", "127.0.0.1");
    IniSchreiben("EMail", "SMTPPort", server.port());
    IniSchreiben("EMail", "Absender", "buero@example.com");
    ASSERT_TRUE(EMailPasswortSpeichern("geheim123"));
    sql("UPDATE Kunden SET BTX = 'dach@example.com' WHERE OPKontoNr = 'K1'");
    sql("UPDATE Kunden SET BTX = 'vertrieb@example.com' WHERE OPKontoNr = 'V1'");

    StammTabellen& w = öffnen(600);
    EXPECT_EQ(einträge(w.Combo1[0]),
              (QStringList{"Alle", "Kunden", "Lieferanten", "Kunden + Lieferanten", "Vertreter", "Sonstiges"}));
    EXPECT_EQ(einträge(w.Combo1[1]), (QStringList{"Alle", "Hitliste Umsatz", "Hitliste Umsatzdatum", "Mahnliste",
                                                  "Mahnsperre", "Liefersperre"}));
    EXPECT_EQ(w.Combo1[0]->currentIndex() + w.Combo1[1]->currentIndex(), 0);
    EXPECT_TRUE(w.SerienEmail->isVisibleTo(&w));
    w.SerienEmail->click();
    ASSERT_EQ(w.Data1.RecordCount(), 2);
    ziel = 8;
    w.ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(kontext, "KundenEMail");
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
    ASSERT_EQ(server.nachrichten().size(), 1);
    EXPECT_EQ(server.nachrichten()[0].empfänger, (QStringList{"dach@example.com", "vertrieb@example.com"}));
    EXPECT_EQ(server.nachrichten()[0].betreff, "Rundschreiben");

    // Without the switch: the serial letter's context.
    w.SerienEmail->click();
    ziel = 0;
    w.ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(kontext, "KundenBrief");
}

// The commission statement prints through its default project: one letter per
// agent with the invoices and credit notes and their totals.
TEST_F(Mahnlistenfenster, ProvisionsabrechnungDrucktJeVertreterMitSummen) {
    sql("UPDATE Vorgang SET GesamtNetto = 100 WHERE IdentNr = 'R-1'");
    sql("UPDATE Vorgang SET GesamtNetto = -50 WHERE IdentNr = 'G-1'");
    ziel = 8;
    mail = false;
    projekt = "ProvisionListe1.LST";
    StammTabellen& w = öffnen(6);
    w.ActiveBar21_ToolClick("Drucken");
    EXPECT_EQ(kontext, "ProvisionListe");
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
    const QStringList seiten = PdfText(dir.file("liste.pdf")).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(seiten.size(), 1);
    const QString text = seiten[0].simplified();
    for (const char* teil : {"Provisionsabrechnung", "Vertreter", "V1", "R-1", "Rechnung", "G-1", "Gutschrift",
                             "K1 Dach", "10,00", "-5,00", "Summe", "50,00", "5,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("A-1")) << "orders are not in the statement";
}

} // namespace
} // namespace zarfin::test
