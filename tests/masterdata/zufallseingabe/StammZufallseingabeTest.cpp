// The master-data window under seeded random keys and clicks: customers and
// articles browsed, changed, created, copied and deleted as the keys happen to
// say, in the list, the inputs and the detail grids, with function keys in
// the detail grids' open cells. The window must survive
// every event (the sanitizer run reports any memory or undefined-behaviour
// fault), and the company file must stay whole.
#include "database/HauptDatenbank.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "masks/windows/Maskenbereich.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/pages/windows/TabStrip.h"
#include "support/OffeneFirma.h"
#include "support/Zufallseingabe.h"

#include <QTableView>

namespace zarfin {
namespace {

struct StammZufallseingabe : test::OffeneFirma, ::testing::WithParamInterface<int> {
    void SetUp() override {
        OffeneFirma::SetUp();
        GlobalerOrdner = dir.path() + "/";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const char* sql :
             {"INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1) VALUES ('10001', 'Müller', 'Müller GmbH')",
              "INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1) VALUES ('10002', 'Meier', 'Meier KG')",
              "INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Preis) VALUES ('A1', 'Schraube', 'Schraube M4', 1.5)",
              "INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Preis) VALUES ('A2', 'Mutter', 'Mutter M4', 0.5)",
              "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (1, 'R', 'R-1', '10001')"})
            HauptDatenbank.Execute(sql, jet::dbFailOnError);
    }
};

TEST_P(StammZufallseingabe, FensterÜberstehtZufälligeTastenUndKlicks) {
    const test::AblehnendeDialogeEinsetzen ablehnend;
    {
        std::unique_ptr<MaskeAllgemein> w;
        const auto öffnen = [&w, this] {
            w.reset();
            w = std::make_unique<MaskeAllgemein>();
            w->daten(GetParam());
            w->resize(1000, 600);
            w->show();
            QApplication::setActiveWindow(w.get());
        };
        öffnen();
        test::Zufallseingabe eingabe(test::zufallsSaat() + quint32(GetParam()));
        const int ereignisse = test::zufallsEreignisse(100);
        int blättern = 0;
        for (int i = 0; i < ereignisse; ++i) {
            // Browsing too long: the record is changed, or a new one entered.
            if (w->BearbeitungsModus) {
                blättern = 0;
            } else if (++blättern > 20) {
                blättern = 0;
                w->ActiveBar21_ToolClick(i % 3 == 0 ? "Neu" : "Ändern");
            }
            QList<QTableView*> tabellen;
            for (QTableView* t : w->findChildren<QTableView*>())
                if (t->isVisible() && t->isEnabled()) tabellen << t;
            const bool bearbeitet = w->BearbeitungsModus;
            QList<QTableView*> details;
            if (bearbeitet && i % 8 == 0) {
                // A page of the mask in turn; a detail grid on it is typed into.
                pages::TabStrip* seiten = w->Maskenfläche->C1Tab1();
                if (seiten && seiten->tabCount() > 0) {
                    seiten->setCurrentTab((i / 8) % seiten->tabCount());
                    emit seiten->Click();
                }
                for (grid::TDBGrid* g : w->findChildren<grid::TDBGrid*>())
                    if (g != w->TDBGrid1 && g->isVisible() && g->isEnabled()) details << g->view();
            }
            if (!details.isEmpty()) {
                // A cell typed into, and a function key in it while its editor is open.
                QApplication::setActiveWindow(w.get());
                eingabe.klick(details[(i / 8) % details.size()]);
                eingabe.tippenUndFunktionstaste(w.get(), i % 16 == 0 ? "1" : "a");
            } else {
                eingabe.ereignis(w.get(), tabellen);
            }
            if (!w->isVisible()) {
                // Escape closes a browsing window; one in edit asks, and the answer here keeps it open.
                // Esc twice may end the edit and then close the window.
                ASSERT_TRUE(!bearbeitet || eingabe.escZweimal())
                    << "closed during an edit after event " << i << ": " << eingabe.letztes().toStdString();
                öffnen();
            }
        }
        if (w->BearbeitungsModus) w->ActiveBar21_ToolClick("Schließen");
        EXPECT_FALSE(w->BearbeitungsModus);
    }
    ASSERT_TRUE(HauptDatenbank.isOpen());
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Count(*) FROM Vorgang WHERE Nummer = 1", jet::dbOpenSnapshot);
    EXPECT_EQ(rs.value(0).toInt(), 1) << "the document stays, whatever happened to its customer";
}

// Articles (1) and persons' accounts (2).
INSTANTIATE_TEST_SUITE_P(Stammarten, StammZufallseingabe, ::testing::Values(1, 2));

} // namespace
} // namespace zarfin
