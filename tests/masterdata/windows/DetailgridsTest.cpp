// The detail grids of the master-data window: a page's grids load for the
// record shown (a key with a quote included) once per record, take their
// columns on first use, accept changes only in edit mode, and report a
// row checks before a write.
#include "core/windows/Suchdialoge.h"
#include "masks/windows/Maskenbereich.h"
#include "masterdata/windows/Detailgrids.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/pages/windows/TabStrip.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

struct Detailfenster : test::OffeneFirma {
    std::unique_ptr<MaskeAllgemein> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        for (const char* a : {"H'1", "T", "Z"})
            HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, Bezeichnung) VALUES (?, ?, ?)",
                                   jet::dbFailOnError, {QString(a), QString(a), "Teil " + QString(a)});
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt) VALUES ('L1', 'Lieferant', 'L')",
                               jet::dbFailOnError);
        for (const char* h : {"H'1", "Z"})
            HauptDatenbank.Execute("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES (?, 'T', 2, 1)",
                                   jet::dbFailOnError, {QString(h)});
    }
    void TearDown() override {
        f.reset();
        OffeneFirma::TearDown();
    }
    grid::TDBGrid* stückliste() const { return f->Maskenfläche->MskGrid(0); }
    void seite(int tab) {
        f->Maskenfläche->C1Tab1()->setCurrentTab(tab);
        emit f->Maskenfläche->C1Tab1()->Click();
    }
};

TEST_F(Detailfenster, BillOfMaterialLoadsOnItsPageForTheRecordShown) {
    f = std::make_unique<MaskeAllgemein>();
    f->daten(1);
    f->resize(1200, 800);
    f->show();
    ASSERT_EQ(f->AktuellerSchlüssel.toString(), "H'1");
    EXPECT_FALSE(f->Details->DetailGeladen[0]);
    seite(3);
    ASSERT_TRUE(f->Details->DetailGeladen[0]);
    EXPECT_EQ(f->Details->DataGrid[0].RecordCount(), 1);
    EXPECT_EQ(f->Details->DataGrid[0].value("Bezeichnung").toString(), "Teil T");
    const grid::ColumnSet& spalten = stückliste()->columnSet();
    EXPECT_FALSE(spalten.column("HauptArtikelNr")->visible);
    EXPECT_TRUE(spalten.column("Bezeichnung")->locked);
    EXPECT_EQ(f->Details->DropDownSpalten[0].value("ArtikelNr", -1), 0);
    EXPECT_FALSE(spalten.allowUpdate);

    f->BearbeitungsModusSetzen(false, false);
    EXPECT_TRUE(stückliste()->columnSet().allowUpdate);
    EXPECT_TRUE(stückliste()->columnSet().allowAddNew);

    // The bill of material over its article join is read-only in our engine;
    // the supplier prices show the row checks and the link to the article.
    seite(1);
    grid::TDBGrid* preise = f->Maskenfläche->MskGrid(1);
    ASSERT_TRUE(f->Details->DetailGeladen[1]);
    grid::GridModel* m = preise->model();
    const int lieferant = preise->columnSet().indexOf("KundenNr"), preis = preise->columnSet().indexOf("Preis");
    const int neu = int(m->addNewRow());
    ASSERT_GE(neu, 0);
    m->setData(m->index(neu, preis), "3");
    EXPECT_EQ(m->update(), grid::Outcome::Cancelled);
    ASSERT_FALSE(d->shown().empty());
    EXPECT_EQ(d->shown().back().text, "Die KundenNr des Lieferanten fehlt noch!\r\rBitte ergänzen Sie die Eingabe!");
    EXPECT_EQ(preise->currentColumn(), lieferant);
    m->setData(m->index(neu, lieferant), "L1");
    EXPECT_EQ(m->update(), grid::Outcome::Done);
    jet::Recordset neue = HauptDatenbank.OpenRecordset(
        "SELECT Preis FROM LieferantenPreise WHERE ArtikelNr = 'H''1' AND KundenNr = 'L1'", jet::dbOpenSnapshot);
    ASSERT_FALSE(neue.Eof());
    EXPECT_EQ(neue.value("Preis").toDouble(), 3.0);

    f->BearbeitungsModusSetzen(true, false);
    EXPECT_FALSE(stückliste()->columnSet().allowDelete);

    // Back on page 1 nothing reloads; the next record reloads only on its page.
    seite(0);
    f->Data1.MoveNext();
    f->Data1_Reposition();
    EXPECT_FALSE(f->Details->DetailGeladen[0]);
    seite(3);
    EXPECT_EQ(f->Details->DataGrid[0].RecordCount(), f->AktuellerSchlüssel.toString() == "Z" ? 1 : 0);
}

TEST_F(Detailfenster, F7CopiesTheBillOfMaterialOfTheChosenArticle) {
    QString angeboten;
    SuchlisteSetzen([&angeboten](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        angeboten = a.SonderTitel + " / " + a.AufrufSuchVorgabe;
        jet::Recordset satz = a.RecSet;
        for (satz.MoveFirst(); !satz.Eof(); satz.MoveNext())
            if (satz.value("Nummer").toString() == "Z") return satz.Bookmark();
        return std::nullopt;
    });
    f = std::make_unique<MaskeAllgemein>();
    f->daten(1);
    f->resize(1200, 800);
    f->show();
    seite(3);
    f->BearbeitungsModusSetzen(false, false);
    bool verbraucht = false;
    emit stückliste()->KeyDown(Qt::Key_F7, &verbraucht);
    EXPECT_TRUE(verbraucht);
    EXPECT_EQ(angeboten, "Kopie Stückliste / Nummer <> 'H''1'");
    EXPECT_EQ(f->Details->DataGrid[0].RecordCount(), 2);
    SuchlisteSetzen({});
}

} // namespace
} // namespace zarfin
