// The header of the transaction window: a new invoice takes over the chosen
// customer's defaults and is saved with the kind's next number; a customer that
// is not stored leaves nothing of the previous one; the save checks; the Vario
// table's range check.
#include "core/Einstellungen.h"
#include "core/Preise.h"
#include "core/windows/Suchdialoge.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace zarfin {
namespace {

struct Kopf : test::OffeneFirma {
    std::unique_ptr<Vorgangsmaske> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        AktuelleHauptwährung = "EUR";
        WechselkursTabelle = {{"1", "EUR", "1"}, {"100", "JPY", "0,65"}};
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, VorgabeProvision) VALUES ('V1', 'Vertreter Eins', 'V', 5)");
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig, Zahlung, Versand, SktoTage1, SktoProzent1, "
                  "WährungVorgabe, VertreterNr, Preisgruppe) VALUES ('K2', 'Dachdecker Müller', True, '14 Tage netto', "
                  "'frei Haus', 8, 2, 'JPY', 'V1', 3)");
        ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (1, 'R', 'R-7', 'K2')");
    }
    void TearDown() override {
        f.reset();
        OffeneFirma::TearDown();
    }
    void ausführen(const QString& sql) { HauptDatenbank.Execute(sql, jet::dbFailOnError); }
    Vorgangsmaske& öffnen() {
        f = std::make_unique<Vorgangsmaske>();
        f->resize(1000, 640);
        f->show();
        return *f;
    }
    void kundeTippen(const QString& nummer) {
        f->KundenNr->editor()->setText(nummer);
        emit f->KundenNr->editor()->editingFinished();
    }
    QString text(int index) const { return f->KopfText(index); }
    jet::Recordset gespeichert(const QString& bedingung) {
        return HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE " + bedingung, jet::dbOpenSnapshot);
    }
};

TEST_F(Kopf, NeueRechnungÜbernimmtKundenvorgabenUndWirdNummeriert) {
    EinstellungSchreiben("LetzteIdentNrR:", "0999");
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    EXPECT_EQ(text(1), "Automatisch");
    EXPECT_EQ(w.Suchname->text(), "<keine Angabe>");
    w.MskCB[1]->setBoundText("R");
    kundeTippen("k2");

    EXPECT_EQ(w.KundenNr->text(), "K2");
    EXPECT_EQ(w.Suchname->text(), "Dachdecker Müller");
    EXPECT_EQ(w.KundePreisgruppe, 3);
    EXPECT_EQ(text(4), "14 Tage netto");
    EXPECT_EQ(text(3), "frei Haus");
    EXPECT_EQ(text(7), "V1");
    EXPECT_EQ(w.MskZahl[10]->value(), 5);
    EXPECT_EQ(w.MskZahl[11]->value(), 1);
    EXPECT_EQ(w.MskCB[0]->text(), "JPY");
    EXPECT_EQ(w.VarioDaten.Value(w.ZahlungsfeldZeilen[1], VarioWert).toInt(), 8);
    EXPECT_EQ(w.TDBGrid3->model()->index(int(w.ZahlungsfeldZeilen[3]), 1).data().toString(), "2,00 %");

    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    jet::Recordset rs = gespeichert("IdentNr = '1000'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value("Vorgangsart").toString(), "R");
    EXPECT_EQ(rs.value("KundenNr").toString(), "K2");
    EXPECT_EQ(rs.value("Zahlung").toString(), "14 Tage netto");
    EXPECT_EQ(rs.value("Versand").toString(), "frei Haus");
    EXPECT_EQ(rs.value("VertreterNr").toString(), "V1");
    EXPECT_EQ(rs.value("VorgabeProvision").toInt(), 5);
    EXPECT_EQ(rs.value("SktoTage1").toInt(), 8);
    EXPECT_FLOAT_EQ(rs.value("SktoProzent1").toFloat(), 2);
    EXPECT_EQ(rs.value("Währung").toString(), "JPY");
    EXPECT_DOUBLE_EQ(rs.value("Währungseinheit").toDouble(), 100);
    EXPECT_DOUBLE_EQ(rs.value("Währungkurs").toDouble(), 0.65);
    EXPECT_FALSE(rs.value("Geändert_am").isNull());
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "1000");
    EXPECT_EQ(text(1), "1000");

    // Counted character by character when the input asks for it.
    EinstellungSchreiben("LetzteIdentNrR:", "RE-099");
    w.ActiveBar21_ToolClick("Neu");
    w.MskCB[1]->setBoundText("R");
    static_cast<input::TDBText*>(w.MskText[1])->setText("AutomatischA");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(gespeichert("IdentNr = 'RE-100'").Eof());
    EXPECT_TRUE(d->texts().isEmpty()) << d->texts().join('|').toStdString();
}

TEST_F(Kopf, NichtGespeicherterKundeLässtNichtsVomVorigenStehen) {
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    EXPECT_EQ(w.Suchname->text(), "Dachdecker Müller");
    EXPECT_EQ(w.KundePreisgruppe, 3);

    kundeTippen("K99");
    EXPECT_EQ(w.Suchname->text(), "<nicht gespeichert>");
    EXPECT_EQ(w.KundePreisgruppe, 0);
    kundeTippen("");
    EXPECT_EQ(w.Suchname->text(), "<keine Angabe>");
    kundeTippen("K99");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_EQ(gespeichert("Nummer = 1").value("KundenNr").toString(), "K99");
    EXPECT_EQ(gespeichert("Nummer = 1").value("IdentNr").toString(), "R-7");
}

TEST_F(Kopf, SpeichernPrüftGutschriftKundennummerUndDoppelteNummer) {
    EinstellungSchreiben("VorgangNurSpeichernMitKundenNr", "-1");
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Neu");
    w.MskCB[1]->setBoundText("G");
    w.MskZahl[1]->setValue(0);
    d->answer(dialogs::Answer::No);
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->showed("Die Gutschrift weist einen Betrag größer gleich Null aus."));

    w.MskZahl[1]->setValue(-10);
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->showed("Eine Speicherung ohne Kundennummer ist gemäß Ihren"));

    kundeTippen("K2");
    w.MskCB[1]->setBoundText("R");
    static_cast<input::TDBText*>(w.MskText[1])->setText("R-7");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->showed("Die Ident-Nr \"R-7\" ist für diese Vorgangsart bereits vergeben!"));
    static_cast<input::TDBText*>(w.MskText[1])->setText("R-8");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_FALSE(gespeichert("IdentNr = 'R-8' AND KundenNr = 'K2'").Eof());
}

TEST_F(Kopf, VariotabelleZeigtStandardfelderUndPrüftDenBereich) {
    Vorgangsmaske& w = öffnen();
    QStringList titel;
    for (int r = 0; r < w.TDBGrid3->model()->rowCount(); ++r) titel << w.TDBGrid3->model()->index(r, 0).data().toString();
    EXPECT_EQ(titel, (QStringList{"Zieltage", "1. Skonto %", "1. Skontotage", "2. Skonto %", "2. Skontotage", "Vario 1",
                                  "Vario 2"}));
    w.ActiveBar21_ToolClick("Ändern");
    const qint64 zeile = w.ZahlungsfeldZeilen[1];
    EXPECT_FALSE(w.TDBGrid3_WertÜbernehmen(zeile, "1000"));
    EXPECT_TRUE(d->showed("Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rMinimalwert: 0\r"
                          "Maximalwert: 999\r\rBitte korrigieren Sie die Eingabe!"));
    EXPECT_TRUE(w.TDBGrid3_WertÜbernehmen(w.ZahlungsfeldZeilen[0], "14 Tage"));
    EXPECT_EQ(w.TDBGrid3->model()->index(int(w.ZahlungsfeldZeilen[0]), 1).data().toString(), "14 Tage");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_EQ(gespeichert("Nummer = 1").value("VorgabeFaelligTage").toInt(), 14);
}

TEST_F(Kopf, F5WähltTextbausteinUndVertreterMitProvision) {
    ausführen("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('B1', 'B', 'Ihre Anfrage')");
    ausführen("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('Z1', 'A', '30 Tage netto')");
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, VorgabeProvision) VALUES ('V2', 'Zwei', 'V', 9)");
    SuchlisteAnfrage gefragt;
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) {
        gefragt = a;
        jet::Recordset satz = a.RecSet;
        satz.FindFirst(a.Suchfeld == "Nummer" ? "Nummer = 'Z1'" : "OPKontoNr = 'V2'");
        return std::optional<QByteArray>(satz.Bookmark());
    });
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Ändern");
    w.MskText_F5(4);
    EXPECT_EQ(gefragt.AufrufSuchVorgabe, "Textart = 'A'");
    EXPECT_EQ(text(4), "30 Tage netto");
    w.MskText_F5(7);
    EXPECT_EQ(gefragt.AufrufSuchVorgabe, "OPKontoArt = 'V'");
    EXPECT_EQ(gefragt.SonderTitel, "Vertreter");
    EXPECT_EQ(text(7), "V2");
    EXPECT_EQ(w.MskZahl[10]->value(), 9);
}

} // namespace
} // namespace zarfin
