// The document operations driven from the transaction window: an invoice
// converted into a credit note and shown, a failed conversion reported, and a
// delivery note taken into the invoice being edited.
#include "core/windows/Suchdialoge.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "transactions/Belege.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QApplication>

namespace zarfin {
namespace {

struct Umwandeln : test::Belege {
    std::unique_ptr<Vorgangsmaske> f;

    // Invoice 1 (2 x 50.00) and delivery note 2 (3 x 10.00) of customer K1.
    void SetUp() override {
        Belege::SetUp();
        SperrModus = 2;
        einfügen("Kunden", {{"OPKontoNr", "K1"}, {"Suchname", "Müller"}});
        vorgang(1, "R", "R-7", {{"GesamtNetto", 100.0}, {"GesamtBrutto", 119.0}});
        vorgang(2, "L", "L-1", {{"VorgangsDatum", QDate(2026, 12, 2)}});
        artikelzeile(1, 1, "A1", 2, 2, 50);
        artikelzeile(2, 1, "A1", 3, 3, 10);
    }
    void TearDown() override {
        f.reset();
        SuchlisteSetzen({});
        Belege::TearDown();
    }
    // The window on transaction `nummer`.
    Vorgangsmaske& öffnen(int nummer) {
        f = std::make_unique<Vorgangsmaske>();
        f->resize(1100, 650);
        f->show();
        f->VorgangPositionieren(nummer);
        EXPECT_EQ(f->Kopfwert("Nummer").toInt(), nummer);
        return *f;
    }
    QStringList zeilen(const char* feld) const {
        QStringList werte;
        jet::Recordset rs = f->Data2.Clone();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) werte << rs.value(feld).toString();
        return werte;
    }
};

TEST_F(Umwandeln, RechnungWirdGutschriftUndDasFensterZeigtSie) {
    // Lines of a fourth transaction fail to be written. Set before the window
    // opens: its open recordsets keep a writer off the file.
    test::einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.VorgangNr > 3");
    test::ErwarteteFehlerprotokollEinträge(1);
    Vorgangsmaske& w = öffnen(1);
    bool negieren = false;
    w.VorgangUmwandeln(negieren, 5);
    EXPECT_TRUE(d->texts().isEmpty()) << d->texts().join('\n').toStdString();
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_EQ(w.Kopfwert("Nummer").toInt(), 3);
    EXPECT_EQ(w.Kopfwert("Vorgangsart").toString(), "G");
    EXPECT_EQ(w.Data1.value("Nummer").toInt(), 3);
    EXPECT_DOUBLE_EQ(w.Kopfwert("GesamtBrutto").toDouble(), -119);
    EXPECT_EQ(zeilen("Liefermenge"), QStringList{"-2"});
    EXPECT_EQ(zeilen("GesamtPreisNetto"), QStringList{"-100"});
    EXPECT_TRUE(w.SSDBData1->caption().startsWith("Gutschrift  1  vom: ")) << w.SSDBData1->caption().toStdString();

    // A failure on the way is shown, and the window stays on its transaction.
    bool zurück = true;
    w.VorgangUmwandeln(zurück, 1);
    EXPECT_TRUE(d->showed("Fehler beim Einfügen der Einzelzeilen in den umgewandelten Vorgang!\rNr: "))
        << d->texts().join('\n').toStdString();
    EXPECT_EQ(w.Kopfwert("Nummer").toInt(), 3);
    EXPECT_EQ(anzahl("Vorgang", "True"), 3);
}

TEST_F(Umwandeln, LieferscheinWirdInDieRechnungEingefügt) {
    Vorgangsmaske& w = öffnen(1);
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    QString titel;
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        titel = a.SonderTitel;
        jet::Recordset rs = a.RecSet;
        rs.MoveFirst();
        return rs.Bookmark();
    });
    w.ActiveBar21_ToolClick("Einfügen LS");
    EXPECT_EQ(titel, "Lieferscheinkopie");
    EXPECT_TRUE(d->texts().isEmpty()) << d->texts().join('\n').toStdString();
    EXPECT_EQ(zeilen("Bezeichnung"), (QStringList{"Teil A1", "Lieferschein-Nr: L-1 vom: 02.12.2026", "Teil A1"}));
    EXPECT_TRUE(w.ZeilenGeändert);
    // The totals wait in the value being edited for the save.
    EXPECT_DOUBLE_EQ(w.BelegInArbeit.kopf.value("GesamtNetto").toDouble(), 130);
    EXPECT_TRUE(kopf(2, "LSEinfügung").toBool());

    // No second note left to offer.
    w.ActiveBar21_ToolClick("Einfügen LS");
    EXPECT_TRUE(d->showed("Es konnten keine Daten zum Kopieren/Einfügen ermittelt werden!"));

    // Saved with its totals; the overview (L-1 before R-7) stands on the saved invoice.
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_DOUBLE_EQ(kopf(1, "GesamtNetto").toDouble(), 130);
    EXPECT_EQ(w.Data1.value("Nummer").toInt(), 1);
    EXPECT_EQ(w.Kopfwert("Nummer").toInt(), 1);
}

} // namespace
} // namespace zarfin
