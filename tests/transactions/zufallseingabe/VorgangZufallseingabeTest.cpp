// The transaction window under seeded random keys and clicks: a new invoice in
// edit, its line grid and header typed into, saved, changed and cancelled as
// the keys happen to say, article lines typed with function keys in their open
// cells (the article information a window of its own). The window must survive every event (the sanitizer
// run reports any memory or undefined-behaviour fault), and no line may be
// left without its transaction.
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"
#include "support/Zufallseingabe.h"
#include "transactions/ArtikelInfoaufruf.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"

#include <QDialog>
#include <QTableView>

namespace zarfin {
namespace {

struct VorgangZufallseingabe : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const char* sql :
             {"INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig) VALUES ('K1', 'Müller', True)",
              "INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel, Lagerartikel, Bestand, StücklisteBenutzen) "
              "VALUES ('A1', 'Schraube', 10, 1, True, 5, False)",
              "INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel, StücklisteBenutzen) "
              "VALUES ('A2', 'Mutter', 3, 2, False)",
              "INSERT INTO Textbausteine (Nummer, Text) VALUES ('T1', 'Vielen Dank')"})
            HauptDatenbank.Execute(sql, jet::dbFailOnError);
        BestandsVerbuchungAktiv = true;
    }
    qint64 anzahl(const QString& sql) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
        return rs.value(0).toLongLong();
    }
};

TEST_F(VorgangZufallseingabe, ZeilengridUndKopfÜberstehenZufälligeTastenUndKlicks) {
    const test::AblehnendeDialogeEinsetzen ablehnend;
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, [](const ArtikelInfoaufruf&) {
        QDialog fenster;
        fenster.exec();
        return ArtikelInfoergebnis{};
    });
    {
        std::unique_ptr<Vorgangsmaske> w;
        const auto öffnen = [&w] {
            w.reset();
            w = std::make_unique<Vorgangsmaske>();
            w->resize(1100, 650);
            w->show();
            QApplication::setActiveWindow(w.get());
            w->ActiveBar21_ToolClick("Neu");
            w->TDBGrid2->view()->setFocus();
        };
        öffnen();
        ASSERT_TRUE(w->VorgangInBearbeitung);
        test::Zufallseingabe eingabe(test::zufallsSaat());
        const int ereignisse = test::zufallsEreignisse(150);
        int blättern = 0;
        for (int i = 0; i < ereignisse; ++i) {
            // Browsing too long: the next transaction is entered or changed.
            if (w->VorgangInBearbeitung) {
                blättern = 0;
            } else if (++blättern > 20) {
                blättern = 0;
                w->ActiveBar21_ToolClick(i % 3 == 0 ? "Ändern" : "Neu");
                w->TDBGrid2->view()->setFocus();
            }
            QList<QTableView*> tabellen;
            for (QTableView* t : w->findChildren<QTableView*>())
                if (t->isVisible() && t->isEnabled()) tabellen << t;
            const bool bearbeitet = w->VorgangInBearbeitung;
            if (bearbeitet && i % 8 == 0) {
                // An article line, and a function key in the cell after the article being typed into.
                // The window active again after whatever window the last event opened.
                QApplication::setActiveWindow(w.get());
                grid::TDBGrid* zeilen = w->TDBGrid2;
                zeilen->view()->setFocus();
                zeilen->setCurrentRow(zeilen->model()->rowCount() - 1);
                zeilen->setCurrentColumn(zeilen->columnSet().indexOf("Zeilenart"));
                eingabe.tippenUndFunktionstaste(w.get(), i % 16 == 0 ? "aA1\t3" : "aA2\t\t2");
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
        if (w->VorgangInBearbeitung) w->BearbeitungVerwerfen();
        EXPECT_FALSE(w->VorgangInBearbeitung);
    }
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, {});
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgangszeilen WHERE VorgangNr NOT IN (SELECT Nummer FROM Vorgang)"), 0);
}

} // namespace
} // namespace zarfin
