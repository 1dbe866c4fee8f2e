// The detail grids of the master-data window: a page's grids load for the
// record shown (a key with a quote included) once per record, take their
// columns on first use, accept changes only in edit mode, check a changed cell
// and report a row's checks before a write, work the keys while a record is
// edited, write a row left in edit when the record is saved, show a contact's
// stored preview, limit and frame the cells of the variable and revenue-account
// tables, and take a value from a column's drop-down list.
#include "StammFenster.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/windows/Suchdialoge.h"
#include "masks/windows/Maskenbereich.h"
#include "masterdata/windows/Detailgrids.h"
#include "masterdata/KundenVario.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "masterdata/windows/MaskeKundenVarTab.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/pages/windows/TabStrip.h"
#include "platform/jet/Constants.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/Rechner.h"
#include "support/ModalAntwort.h"
#include "support/OffeneFirma.h"
#include "support/Zellentaste.h"
#include "ui/windows/GridDropDownListe.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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
    // Of the window under test, or of `fenster`.
    void seite(int tab, MaskeAllgemein* fenster = nullptr) {
        if (!fenster) fenster = f.get();
        fenster->Maskenfläche->C1Tab1()->setCurrentTab(tab);
        emit fenster->Maskenfläche->C1Tab1()->Click();
    }
    void öffnen(int art) {
        f = std::make_unique<MaskeAllgemein>();
        f->daten(art);
        f->resize(1200, 800);
        f->show();
    }
    // The window active, so that it has a focus to give.
    void aktivieren() {
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    // The slot's grid on the page that shows it.
    grid::TDBGrid* zeigen(int slot, MaskeAllgemein* fenster = nullptr) {
        if (!fenster) fenster = f.get();
        for (int tab = 0; tab < fenster->Maskenfläche->C1Tab1()->tabCount() && !fenster->Details->DetailGeladen[std::size_t(slot)]; ++tab)
            seite(tab, fenster);
        EXPECT_TRUE(fenster->Details->DetailGeladen[std::size_t(slot)]);
        return fenster->Maskenfläche->MskGrid(slot);
    }
    static void zelle(grid::TDBGrid* g, qint64 zeile, const QString& feld) {
        g->setCurrentRow(zeile);
        g->setCurrentColumn(g->columnSet().indexOf(feld));
    }
    static QLineEdit* editor(const grid::TDBGrid* g) {
        return qobject_cast<QLineEdit*>(g->view()->indexWidget(g->view()->currentIndex()));
    }
    static QString wert(const QString& sql) {
        jet::Recordset r = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
        return r.Eof() ? QString("(keine)") : r.Fields()[0].Value().toString();
    }
    // Every row of the statement, its values joined.
    static QStringList inhalt(const QString& sql) {
        QStringList zeilen;
        for (jet::Recordset r = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot); !r.Eof(); r.MoveNext()) {
            QStringList werte;
            for (int i = 0; i < r.Fields().Count(); ++i) werte << r.value(i).toString();
            zeilen << werte.join('|');
        }
        return zeilen;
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

    // The supplier prices show the row checks and the link to the article.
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

TEST_F(Detailfenster, BillOfMaterialRowsAreCheckedAndWrittenThroughTheArticleJoin) {
    öffnen(1);
    grid::TDBGrid* g = zeigen(0);
    f->ActiveBar21_ToolClick("Ändern");
    grid::GridModel* m = g->model();
    const int artikel = g->columnSet().indexOf("ArtikelNr"), menge = g->columnSet().indexOf("Menge");
    const int neu = int(m->addNewRow());
    zelle(g, neu, "ArtikelNr");
    m->setData(m->index(neu, artikel), "H'1");
    m->setData(m->index(neu, menge), "3");
    EXPECT_EQ(m->update(), grid::Outcome::Cancelled);
    ASSERT_FALSE(d->shown().empty());
    EXPECT_EQ(d->shown().back().text, "Der gewählte Stücklisten-Artikel ist der Haupt-Artikel!\r\rBitte korrigieren Sie die Eingabe!");
    m->setData(m->index(neu, artikel), "Z");
    EXPECT_EQ(m->update(), grid::Outcome::Done);
    EXPECT_EQ(m->value(neu, g->columnSet().indexOf("Bezeichnung")).toString(), "Teil Z");
    EXPECT_EQ(wert("SELECT LfdNr FROM Stückliste WHERE HauptArtikelNr = 'H''1' AND ArtikelNr = 'Z'"), "2");

    // A changed quantity is written to the line; the article's own fields stay.
    zelle(g, 0, "Menge");
    m->setData(m->index(0, menge), "5");
    EXPECT_EQ(m->update(), grid::Outcome::Done);
    EXPECT_EQ(wert("SELECT Menge FROM Stückliste WHERE HauptArtikelNr = 'H''1' AND ArtikelNr = 'T'"), "5");
    EXPECT_EQ(m->setData(m->index(0, g->columnSet().indexOf("Bezeichnung")), "anders"), false);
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
    QApplication::processEvents(); // the list opens once the key is done
    EXPECT_EQ(angeboten, "Kopie Stückliste / Nummer <> 'H''1'");
    EXPECT_EQ(f->Details->DataGrid[0].RecordCount(), 2);
    SuchlisteSetzen({});
}

TEST_F(Detailfenster, KeysLookUpCopyDiscardAndDeleteSupplierPrices) {
    for (const char* p : {"3", "5"})
        HauptDatenbank.Execute("INSERT INTO LieferantenPreise (ArtikelNr, KundenNr, Preis) VALUES ('H''1', 'L1', ?)",
                               jet::dbFailOnError, {QString(p)});
    std::vector<SuchlisteAnfrage> anfragen;
    QString wahl = "L1";
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        anfragen.push_back(a);
        jet::Recordset satz = a.RecSet;
        for (satz.MoveFirst(); !satz.Eof(); satz.MoveNext())
            if (satz.value("OPKontoNr").toString() == wahl) return satz.Bookmark();
        return std::nullopt;
    });
    öffnen(1);
    grid::TDBGrid* g = zeigen(1);
    f->BearbeitungsModusSetzen(false, false);
    // A list a key opens comes once the key is done.
    const auto taste = [g](int t, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(g->view(), Qt::Key(t), m);
        QApplication::processEvents();
    };
    const int lieferant = g->columnSet().indexOf("KundenNr");

    // F5 in the supplier column of the new row offers suppliers only and fills the cell.
    zelle(g, g->model()->addNewRow(), "KundenNr");
    taste(Qt::Key_F5);
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].SQLText, "SELECT * FROM Kunden");
    EXPECT_EQ(anfragen[0].AufrufSuchVorgabe, "OPKontoArt = 'L' OR OPKontoArt = 'B'");
    EXPECT_EQ(anfragen[0].F3SuchText, "");
    EXPECT_EQ(g->columnValue(lieferant).toString(), "L1");
    // F3 searches for the text left of the caret; a cancelled list leaves the cell.
    g->setEditActive(true);
    ASSERT_TRUE(editor(g));
    editor(g)->setText("Lxy");
    editor(g)->setCursorPosition(2);
    wahl = "keiner";
    taste(Qt::Key_F3);
    ASSERT_EQ(anfragen.size(), 2u);
    EXPECT_EQ(anfragen[1].F3SuchText, "Lx");
    EXPECT_EQ(anfragen[1].VorgabeSuchRec.toString(), "Lxy");
    EXPECT_EQ(g->columnValue(lieferant).toString(), "Lxy");
    // F5 where no list belongs does nothing.
    zelle(g, g->model()->addNewRow(), "Bemerkung");
    taste(Qt::Key_F5);
    EXPECT_EQ(anfragen.size(), 2u);
    // Esc drops the begun row.
    taste(Qt::Key_Escape);
    EXPECT_EQ(g->model()->editRow(), -1);
    EXPECT_TRUE(f->BearbeitungsModus);

    // F6 copies the cell of the row above; in the first row there is none.
    zelle(g, 1, "Preis");
    taste(Qt::Key_F6);
    EXPECT_EQ(g->columnValue(g->currentColumn()).toDouble(), 3.0);
    taste(Qt::Key_Escape);
    EXPECT_EQ(g->columnValue(g->currentColumn()).toDouble(), 5.0);
    zelle(g, 0, "Preis");
    taste(Qt::Key_F6);
    EXPECT_FALSE(g->DataChanged());

    // Right opens the cell with the caret at the end, Left one before it.
    taste(Qt::Key_Right);
    ASSERT_TRUE(editor(g));
    EXPECT_EQ(editor(g)->selectedText(), "");
    EXPECT_EQ(editor(g)->cursorPosition(), editor(g)->text().size());
    g->cancelUpdate();
    taste(Qt::Key_Left);
    ASSERT_TRUE(editor(g));
    EXPECT_EQ(editor(g)->cursorPosition(), editor(g)->text().size() - 1);
    g->cancelUpdate();

    // Del alone is the grid's; Ctrl+Del deletes the current row.
    taste(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(wert("SELECT Count(*) FROM LieferantenPreise"), "1");
    EXPECT_EQ(wert("SELECT Preis FROM LieferantenPreise"), "5");

    // Esc with nothing to discard cancels editing the record.
    taste(Qt::Key_Escape);
    EXPECT_FALSE(f->BearbeitungsModus);
    SuchlisteSetzen({});
}

TEST_F(Detailfenster, ACellIsCheckedAsTypedAndTheCellCopyKeepsWhatTheCheckRefuses) {
    HauptDatenbank.Execute("INSERT INTO LieferantenPreise (ArtikelNr, KundenNr, Bemerkung) VALUES ('H''1', 'L1', 'offen')",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO LieferantenPreise (ArtikelNr, KundenNr, Preis) VALUES ('H''1', 'L1', 5)",
                           jet::dbFailOnError);
    öffnen(1);
    grid::TDBGrid* g = zeigen(1);
    f->BearbeitungsModusSetzen(false, false);
    grid::GridModel* m = g->model();
    const int preis = g->columnSet().indexOf("Preis");
    ASSERT_TRUE(m->value(0, preis).isNull()) << "the row without a price comes first";

    // A price is a number as the locale reads it; anything else is refused, and the grid tells it.
    struct Fall {
        const char* getippt;
        double preis;
        const char* meldung;
    };
    for (const Fall& t : {Fall{"1,5", 1.5, nullptr}, Fall{"abc", 5, "\u201Eabc\u201C passt nicht in die Spalte \u201EPreis\u201C."},
                          Fall{"", 5, "Die Spalte \u201EPreis\u201C darf nicht leer sein."}}) {
        SCOPED_TRACE(t.getippt);
        d->clear();
        zelle(g, 1, "Preis");
        m->setData(m->index(1, preis), QString(t.getippt));
        QCoreApplication::processEvents();
        EXPECT_EQ(m->value(1, preis).toDouble(), t.preis);
        EXPECT_EQ(d->shown().size(), t.meldung ? 1u : 0u) << d->texts().join('|').toStdString();
        if (t.meldung) {
            EXPECT_TRUE(d->showed(t.meldung)) << d->texts().join('|').toStdString();
        }
        g->cancelUpdate();
    }
    d->clear();

    // F6 in a column with a list copies the cell above and opens the list.
    zelle(g, 1, "KundenNr");
    g->view()->setFocus();
    QTest::keyClick(g->view(), Qt::Key_F6);
    EXPECT_TRUE(g->dropDownOpen());
    EXPECT_EQ(g->columnValue(g->currentColumn()).toString(), "L1");
    g->closeDropDown();
    g->cancelUpdate();

    // The empty price copied from above fails the check, but the copy stays in
    // the cell; writing the row then asks for the price.
    zelle(g, 1, "Preis");
    QTest::keyClick(g->view(), Qt::Key_F6);
    EXPECT_TRUE(m->value(1, preis).isNull());
    EXPECT_TRUE(g->DataChanged());
    EXPECT_TRUE(d->shown().empty());
    EXPECT_EQ(g->update(), grid::Outcome::Cancelled);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Die Preisangabe fehlt noch!\r\rBitte ergänzen Sie die Eingabe!");
}

TEST_F(Detailfenster, F3SearchesForTheTextLeftOfTheCaretOfAnOpenCellOnly) {
    HauptDatenbank.Execute("INSERT INTO LieferantenPreise (ArtikelNr, KundenNr, Preis) VALUES ('H''1', 'L1', 3)",
                           jet::dbFailOnError);
    std::vector<SuchlisteAnfrage> anfragen;
    SuchlisteSetzen([&anfragen](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        anfragen.push_back(a);
        return std::nullopt;
    });
    öffnen(1);
    grid::TDBGrid* g = zeigen(1);
    f->BearbeitungsModusSetzen(false, false);
    // The grid has a caret only in the cell being edited, and a cell opens with
    // the caret before its first character: a closed cell searches for nothing.
    struct Fall {
        const char* name;
        bool offen;
        int caret;
        QString suchtext;
    };
    const Fall fälle[] = {
        {"closed", false, 0, ""},
        {"open, caret at the start", true, 0, ""},
        {"open, caret after the L", true, 1, "L"},
        {"open, caret at the end", true, 2, "L1"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        zelle(g, 0, "KundenNr");
        g->view()->setFocus();
        if (fall.offen) {
            g->setEditActive(true);
            ASSERT_TRUE(editor(g));
            editor(g)->setCursorPosition(fall.caret);
        }
        ASSERT_EQ(editor(g) != nullptr, fall.offen);
        QTest::keyClick(g->view(), Qt::Key_F3);
        QApplication::processEvents();
        ASSERT_EQ(anfragen.size(), 1u);
        EXPECT_EQ(anfragen[0].F3SuchText, fall.suchtext);
        EXPECT_EQ(anfragen[0].VorgabeSuchRec.toString(), "L1");
        anfragen.clear();
        g->cancelUpdate();
    }
    SuchlisteSetzen({});
}

// One press of Esc is one action. Its release reaches the list, where the focus
// went: ending the edit (from an input of the article or the customer window, or
// from a detail grid) leaves the window open in browse mode, and so does Esc
// that closes the calculator over the list; a further Esc closes the window.
TEST_F(Detailfenster, OneEscEndsTheEditAndAFurtherEscClosesTheWindow) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('10001', 'Müller')", jet::dbFailOnError);
    // Down at the control that has the focus, up at the one that has it then, as the keyboard does.
    const auto loslassen = [] {
        if (QWidget* fokus = QApplication::focusWidget()) QTest::keyRelease(fokus, Qt::Key_Escape);
        QApplication::processEvents();
    };
    const auto esc = [&loslassen] {
        if (QWidget* fokus = QApplication::focusWidget()) QTest::keyPress(fokus, Qt::Key_Escape);
        QApplication::processEvents();
        loslassen();
    };
    enum Von { Eingabe, Detailgrid, Rechner };
    const struct {
        const char* name;
        int art;
        Von von;
    } fälle[] = {{"article input", 1, Eingabe},
                 {"customer input", 2, Eingabe},
                 {"supplier prices", 1, Detailgrid},
                 {"calculator over the list", 2, Rechner}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        öffnen(fall.art);
        aktivieren();
        if (fall.von == Rechner) {
            f->TDBGrid1->view()->setFocus();
            test::WennModal<zarfin::Rechner>([](zarfin::Rechner* r) { QTest::keyPress(static_cast<QWidget*>(r->Text1), Qt::Key_Escape); });
            QTest::keyClick(f->TDBGrid1->view(), Qt::Key_F2);
            QApplication::processEvents();
            // The window manager gives the window back when the calculator has gone.
            aktivieren();
            loslassen();
        } else {
            grid::TDBGrid* g = fall.von == Detailgrid ? zeigen(1) : nullptr;
            f->ActiveBar21_ToolClick("Ändern");
            ASSERT_TRUE(f->BearbeitungsModus);
            if (g) {
                // On a row without changes: Esc there would first drop them.
                zelle(g, 0, "Bemerkung");
                g->view()->setFocus();
            } else {
                for (QLineEdit* e : f->Maskenfläche->findChildren<QLineEdit*>())
                    if (e->property("DataField").toString() == u"Suchname") e->setFocus();
                QTest::keyClicks(QApplication::focusWidget(), "xy");
            }
            esc();
            EXPECT_FALSE(f->BearbeitungsModus);
        }
        EXPECT_TRUE(f->isVisible());
        esc();
        EXPECT_FALSE(f->isVisible());
        f.reset();
    }
}

// F2 in a number cell emptied by the user, "3*4", "Übernehmen": the cell shows
// 12,00 and the save stores it, in the customer's special prices and in the
// article's quantity prices.
TEST_F(Detailfenster, TheCalculatorsResultFillsAnEmptiedCellAndIsStored) {
    HauptDatenbank.Execute("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('L1', 'T', 70)", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Mengenpreise (Nummer, VonMenge, BisMenge, Preis) VALUES ('H''1', 1, 10, 70)",
                           jet::dbFailOnError);
    const struct {
        const char* name;
        int art, slot;
        const char* gespeichert;
    } fälle[] = {{"special price", 2, 0, "SELECT Preis FROM Sonderpreise WHERE OPKontoNr = 'L1'"},
                 {"quantity price", 1, 2, "SELECT Preis FROM Mengenpreise WHERE Nummer = 'H''1'"}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        öffnen(fall.art);
        aktivieren();
        grid::TDBGrid* g = zeigen(fall.slot);
        f->ActiveBar21_ToolClick("Ändern");
        ASSERT_TRUE(f->BearbeitungsModus);
        g = f->Maskenfläche->MskGrid(fall.slot);
        zelle(g, 0, "Preis");
        g->view()->setFocus();
        g->setEditActive(true);
        ASSERT_TRUE(editor(g));
        editor(g)->selectAll();
        QTest::keyClick(editor(g), Qt::Key_Backspace);
        test::WennModal<Rechner>([](Rechner* r) {
            // Active, as the window manager makes it: the cell's editor loses the focus.
            QApplication::setActiveWindow(r);
            r->Text1->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(r->Text1, "3*4");
            r->commask[1]->click();
        });
        QTest::keyClick(editor(g), Qt::Key_F2);
        QApplication::processEvents();
        QApplication::processEvents();
        aktivieren();
        EXPECT_EQ(g->currentCellText(), "12,00");
        f->ActiveBar21_ToolClick("Neu");
        EXPECT_FALSE(f->BearbeitungsModus);
        EXPECT_EQ(wert(fall.gespeichert), "12");
        f.reset();
    }
}

TEST_F(Detailfenster, EnterLeavesTheEmptyNewRowAndShiftEnterBreaksAnAddressLine) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Kunde')", jet::dbFailOnError);
    öffnen(2);
    aktivieren();
    grid::TDBGrid* g = zeigen(1);
    f->BearbeitungsModusSetzen(false, false);
    zelle(g, g->model()->addNewRow(), "Anschrift");
    g->view()->setFocus();
    g->setEditActive(true);
    ASSERT_TRUE(editor(g));
    editor(g)->setText("Zeile1");
    QTest::keyClick(editor(g), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(editor(g));
    EXPECT_EQ(editor(g)->text(), "Zeile1\r\n");
    // Esc in the open cell is the grid's: it drops the text, the record stays in edit.
    QTest::keyClick(editor(g), Qt::Key_Escape);
    EXPECT_TRUE(f->BearbeitungsModus);
    EXPECT_FALSE(g->DataChanged());

    zelle(g, g->model()->addNewRow(), "Bemerkung");
    g->view()->setFocus();
    QTest::keyClick(g->view(), Qt::Key_Return);
    EXPECT_FALSE(g->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(Detailfenster, SavingTheRecordWritesTheRowLeftInEdit) {
    öffnen(1);
    grid::TDBGrid* g = zeigen(1);
    f->ActiveBar21_ToolClick("Ändern");
    grid::GridModel* m = g->model();
    const int neu = int(m->addNewRow());
    m->setData(m->index(neu, g->columnSet().indexOf("KundenNr")), "L1");
    // The price still typed in its open cell.
    zelle(g, neu, "Preis");
    g->setEditActive(true);
    ASSERT_TRUE(editor(g));
    editor(g)->setText("7");
    f->ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(f->BearbeitungsModus);
    EXPECT_EQ(wert("SELECT Preis FROM LieferantenPreise WHERE ArtikelNr = 'H''1'"), "7");

    // A row its checks refuse keeps the record in edit.
    f->ActiveBar21_ToolClick("Ändern");
    const int nochmal = int(m->addNewRow());
    zelle(g, nochmal, "KundenNr");
    m->setData(m->index(nochmal, g->columnSet().indexOf("KundenNr")), "L1");
    d->clear();
    f->ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(f->BearbeitungsModus);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Die Preisangabe fehlt noch!\r\rBitte ergänzen Sie die Eingabe!");
}

// One refused row refuses the whole save: none of the rows still in edit is
// written, in a grid before or after it, for stored and new articles and
// persons' accounts; "Abbruch" then leaves the stored rows as they were.
TEST_F(Detailfenster, ARefusedSaveWritesNoDetailRow) {
    struct Zelle {
        const char* feld;
        const char* text;
    };
    struct Fall {
        int art;
        bool neu;
        int gültig;
        std::vector<Zelle> gültigeZellen;
        const char* tabelle;
        const char* verknüpfung;
        int abgelehnt;
        std::vector<Zelle> abgelehnteZellen;
        const char* meldung;
        bool gespeicherteZeile = false; // the valid row is the grid's first stored one, changed
    };
    const std::vector<Zelle> ohneLieferantNr{{"Bemerkung", "ohne Nr"}};
    const char* lieferantNr = "Die LieferantNr fehlt noch!";
    const Fall fälle[] = {
        {2, false, 0, {{"Nummer", "T"}, {"Preis", "9"}}, "Sonderpreise", "OPKontoNr", 7, ohneLieferantNr, lieferantNr},
        {2, false, 1, {{"Anschrift", "Hof 1"}}, "Rechnungsanschrift", "OPKontoNr", 0, {{"Preis", "9"}},
         "Die ArtikelNr fehlt noch!"},
        {2, false, 2, {{"Anschrift", "Tor 2"}}, "Lieferanschrift", "OPKontoNr", 7, ohneLieferantNr, lieferantNr},
        {2, true, 3, {{"Erlöskonto1", "8400"}}, "Erlöskonten", "KundenNr", 7, ohneLieferantNr, lieferantNr},
        {2, false, 5, {{"Variofeld1", "blau"}}, "KundenVario", "KundenNr", 7, ohneLieferantNr, lieferantNr},
        {2, true, 6, {{"Kurzhinweis", "Anruf"}}, "Kontakte", "KundenNr", 0, {{"Nummer", "X"}},
         "Der gewählte Artikel ist leider nicht vorhanden!"},
        {1, false, 0, {{"ArtikelNr", "Z"}, {"Menge", "1"}}, "Stückliste", "HauptArtikelNr", 1, {{"Preis", "3"}},
         "Die KundenNr des Lieferanten fehlt noch!"},
        {1, false, 0, {{"Menge", "5"}}, "Stückliste", "HauptArtikelNr", 4, {{"KundenNr", "L1"}},
         "Die SerienNr fehlt noch!", true},
        {1, true, 1, {{"KundenNr", "L1"}, {"Preis", "3"}}, "LieferantenPreise", "ArtikelNr", 4, {{"KundenNr", "L1"}},
         "Die SerienNr fehlt noch!"},
        {1, false, 2, {{"VonMenge", "1"}, {"BisMenge", "5"}, {"Preis", "2"}}, "Mengenpreise", "Nummer", 3,
         {{"Preis", "2"}}, "Die Preisgruppe fehlt noch!"},
        {1, true, 3, {{"Preisgruppe", "1"}, {"Preis", "2"}}, "Preisgruppen", "Nummer", 4, {{"KundenNr", "L1"}},
         "Die SerienNr fehlt noch!"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(std::string(fall.tabelle) + (fall.neu ? ", neu" : ""));
        öffnen(fall.art);
        aktivieren();
        f->ActiveBar21_ToolClick(fall.neu ? "Neu" : "Ändern");
        ASSERT_TRUE(f->BearbeitungsModus);
        const QString schlüssel = f->AktuellerSchlüssel.toString();
        const auto zeileTippen = [this](int slot, const std::vector<Zelle>& zellen, bool gespeichert) {
            grid::TDBGrid* g = zeigen(slot);
            grid::GridModel* m = g->model();
            const int zeile = gespeichert ? 0 : int(m->addNewRow());
            for (const Zelle& z : zellen) ASSERT_TRUE(m->setData(m->index(zeile, g->columnSet().indexOf(z.feld)), z.text)) << z.feld;
        };
        zeileTippen(fall.abgelehnt, fall.abgelehnteZellen, false);
        zeileTippen(fall.gültig, fall.gültigeZellen, fall.gespeicherteZeile);
        const QString zeilen = QString("SELECT * FROM %1 WHERE %2 = '%3'")
                                   .arg(fall.tabelle, fall.verknüpfung, QString(schlüssel).replace("'", "''"));
        const QStringList gespeichert = inhalt(zeilen);
        d->clear();
        f->ActiveBar21_ToolClick("Neu");
        EXPECT_TRUE(f->BearbeitungsModus);
        EXPECT_TRUE(d->showed(fall.meldung)) << d->texts().join(" | ").toStdString();
        EXPECT_EQ(inhalt(zeilen), gespeichert);
        // The refused row's grid is shown and has the focus.
        EXPECT_EQ(f->Maskenfläche->C1Tab1()->currentTab() + 1,
                  f->Masken.Sonderelemente.UntertabellenSeite[std::size_t(fall.abgelehnt)]);
        EXPECT_TRUE(f->Maskenfläche->MskGrid(fall.abgelehnt)->isAncestorOf(QApplication::focusWidget()));
        EXPECT_GE(f->Maskenfläche->MskGrid(fall.gültig)->model()->editRow(), 0);
        f->ActiveBar21_ToolClick("Schließen");
        EXPECT_FALSE(f->BearbeitungsModus);
        if (!fall.neu) {
            EXPECT_EQ(inhalt(zeilen), gespeichert);
        }
    }
}

// A row the database refuses while the record is saved takes back the rows
// written before it in the same save: both stay in edit as typed, and once the
// refused one is corrected the next save stores them both with the record.
TEST_F(Detailfenster, ARowTheDatabaseRefusesTakesBackTheRowsWrittenBeforeIt) {
    HauptDatenbank.Execute("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel) VALUES ('L1', 'X')",
                           jet::dbFailOnError);
    öffnen(2);
    aktivieren();
    f->ActiveBar21_ToolClick("Ändern");
    grid::TDBGrid* preise = zeigen(0);
    grid::GridModel* p = preise->model();
    const int preis = int(p->addNewRow());
    p->setData(p->index(preis, preise->columnSet().indexOf("Nummer")), "T");
    p->setData(p->index(preis, preise->columnSet().indexOf("Preis")), "9");
    grid::TDBGrid* rabatte = zeigen(7);
    grid::GridModel* r = rabatte->model();
    const int rabatt = int(r->addNewRow());
    const int nr = rabatte->columnSet().indexOf("LieferantenNrArtikel");
    r->setData(r->index(rabatt, nr), "X");
    d->clear();
    f->ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(f->BearbeitungsModus);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join(" | ").toStdString();
    EXPECT_TRUE(d->shown()[0].text.contains("doppelte Werte")) << d->shown()[0].text.toStdString();
    EXPECT_EQ(wert("SELECT Count(*) FROM Sonderpreise WHERE OPKontoNr = 'L1'"), "0");
    ASSERT_EQ(p->editRow(), p->addNewRow());
    EXPECT_EQ(p->value(p->editRow(), preise->columnSet().indexOf("Nummer")).toString(), "T");
    ASSERT_EQ(r->editRow(), r->addNewRow());
    EXPECT_EQ(r->value(r->editRow(), nr).toString(), "X");
    EXPECT_TRUE(rabatte->isAncestorOf(QApplication::focusWidget()));

    r->setData(r->index(r->editRow(), nr), "Y");
    d->clear();
    f->ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(f->BearbeitungsModus) << d->texts().join(" | ").toStdString();
    EXPECT_EQ(wert("SELECT Preis FROM Sonderpreise WHERE OPKontoNr = 'L1' AND Nummer = 'T'"), "9");
    EXPECT_EQ(wert("SELECT Count(*) FROM LieferantenRabatte WHERE OPKontoNr = 'L1'"), "2");
}

// A row written in a detail grid of a new record counts as entered: closing
// asks, and "Nein" gives the record up with its row.
TEST_F(Detailfenster, ClosingANewRecordWithADetailRowAsksFirst) {
    öffnen(1);
    grid::TDBGrid* g = zeigen(1);
    f->ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(f->BearbeitungsModus);
    const QString nummer = f->AktuellerSchlüssel.toString();
    g = zeigen(1);
    grid::GridModel* m = g->model();
    const int neu = int(m->addNewRow());
    m->setData(m->index(neu, g->columnSet().indexOf("KundenNr")), "L1");
    m->setData(m->index(neu, g->columnSet().indexOf("Preis")), "4");
    ASSERT_EQ(m->update(), grid::Outcome::Done);
    ASSERT_EQ(wert("SELECT Count(*) FROM LieferantenPreise WHERE ArtikelNr = '" + nummer + "'"), "1");
    d->answer(dialogs::Answer::No);
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(d->showed("Sollen die Änderungen gespeichert werden?"));
    EXPECT_EQ(wert("SELECT Count(*) FROM LieferantenPreise WHERE ArtikelNr = '" + nummer + "'"), "0");
    EXPECT_EQ(wert("SELECT Count(*) FROM Artikel WHERE Nummer = '" + nummer + "'"), "0");
}

TEST_F(Detailfenster, DoubleClickShowsAContactsStoredPreviewOutsideEditMode) {
    ReportOrdner = dir.path() + "/";
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Kunde')", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Kurzhinweis, VorschauLLDateiinhalt, VorschauLLDateiname) "
                           "VALUES ('K1', 'Brief', 'a2FwdXR0', 'Brief.ll')",
                           jet::dbFailOnError);
    öffnen(2);
    grid::TDBGrid* g = zeigen(6);
    f->BearbeitungsModusSetzen(false, false);
    g->setCurrentRow(0);
    emit g->view()->doubleClicked(g->view()->currentIndex());
    EXPECT_TRUE(d->shown().empty());
    f->BearbeitungsModusSetzen(true, false);
    g->setCurrentRow(0);
    emit g->view()->doubleClicked(g->view()->currentIndex());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler bei Entpacken der Vorschaudatei. Nr: "));
}

TEST_F(Detailfenster, VariableTableShowsTheMasksLayoutAndItsPopupEditsIt) {
    MDIForm1 haupt; // the popup service
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Kunde')", jet::dbFailOnError);
    öffnen(2);
    grid::TDBGrid* g = zeigen(5);
    const auto sichtbar = [g] {
        QStringList titel;
        for (const grid::Column& c : g->columnSet().columns)
            if (c.visible) titel << c.caption;
        return titel;
    };
    const QString schlüssel = "KundenVarioTabelleStandardmaske" + QString::number(f->Maske.Maskenformat);
    EXPECT_EQ(f->Details->VarioLayoutSchlüssel, schlüssel);
    EXPECT_EQ(g->columnSet().caption, "Kunden-Variotabelle");
    EXPECT_EQ(sichtbar(), QStringList({"Vario 1", "Vario 2", "Vario 3"}));
    EXPECT_EQ(f->Details->DetailLetzteSpalte[5], g->columnSet().indexOf("Variofeld3"));

    // The popup's first entry opens the dialog; saving with every box unticked shows all six.
    bool dialogGesehen = false;
    std::function<void()> imDialog = [&] {
        auto* dialog = qobject_cast<MaskeKundenVarTab*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, imDialog);
            return;
        }
        dialogGesehen = true;
        EXPECT_EQ(dialog->MskText[0]->text(), "Kunden-Variotabelle");
        dialog->MskText[0]->setText("Merkmale");
        for (QCheckBox* aus : dialog->Check1) aus->setChecked(false);
        dialog->findChild<QPushButton*>("Command1_1")->click();
    };
    QTimer::singleShot(0, [&] {
        auto* menü = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menü, nullptr);
        QTimer::singleShot(10, imDialog);
        for (QAction* a : menü->actions())
            if (a->text().startsWith("Tabellen-Layout bearbeiten")) a->trigger();
        menü->close();
    });
    emit g->MouseUp(Qt::RightButton, QPoint(5, 5));
    EXPECT_TRUE(dialogGesehen);
    EXPECT_EQ(EinstellungLesen(schlüssel, {}, true), "Merkmale|Vario 1;Vario 2;Vario 3;Vario 4;Vario 5;Vario 6|0;0;0;0;0;0");
    EXPECT_EQ(g->columnSet().caption, "Merkmale");
    EXPECT_EQ(sichtbar().size(), 6);

    // In edit mode a right click shows no popup.
    f->BearbeitungsModusSetzen(false, false);
    QTimer::singleShot(0, [] { EXPECT_EQ(QApplication::activePopupWidget(), nullptr); });
    emit g->MouseUp(Qt::RightButton, QPoint(5, 5));
    QApplication::processEvents();
}

TEST_F(Detailfenster, VariableAndRevenueAccountCellsTakeNoMoreThanTheirFieldsAndShowTheCurrentCellFramed) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Kunde')", jet::dbFailOnError);
    for (const char* k : {"K1", "L1"}) {
        HauptDatenbank.Execute("INSERT INTO Erlöskonten (KundenNr, Erlöskonto0) VALUES (?, '8300')", jet::dbFailOnError,
                               {QString(k)});
        HauptDatenbank.Execute("INSERT INTO KundenVario (KundenNr, Variofeld2) VALUES (?, 'b')", jet::dbFailOnError,
                               {QString(k)});
    }
    öffnen(2);
    using Rahmen = grid::TDBGrid::Marquee;
    // Loaded in edit mode, a grid starts at its first row's leftmost shown cell, the
    // revenue accounts at VAT key 1's account, framed.
    f->BearbeitungsModusSetzen(false, false);
    grid::TDBGrid* vario = zeigen(5);
    EXPECT_EQ(vario->marqueeStyle(), Rahmen::SolidCellBorder);
    EXPECT_EQ(vario->currentColumn(), vario->columnSet().indexOf("Variofeld1"));
    grid::TDBGrid* konten = zeigen(3);
    EXPECT_EQ(konten->currentColumn(), konten->columnSet().indexOf("Erlöskonto1"));
    EXPECT_FALSE(konten->columnSet().extendRightColumn);
    EXPECT_EQ(konten->marqueeStyle(), Rahmen::SolidCellBorder);
    konten->view()->setFocus();
    konten->setEditActive(true);
    ASSERT_TRUE(editor(konten));
    QTest::keyClicks(editor(konten), "8400 1234567890 1234567890");
    EXPECT_EQ(editor(konten)->text(), "8400 1234567890 1234");
    konten->cancelUpdate();

    zeigen(5);
    zelle(vario, vario->model()->addNewRow(), "Variofeld1");
    vario->view()->setFocus();
    vario->setEditActive(true);
    ASSERT_TRUE(editor(vario));
    QTest::keyClicks(editor(vario), QString(260, 'x'));
    EXPECT_EQ(vario->update(), grid::Outcome::Done);
    EXPECT_EQ(wert("SELECT Variofeld1 FROM KundenVario WHERE Variofeld2 IS NULL"), QString(250, 'x'));

    f->BearbeitungsModusSetzen(true, false);
    EXPECT_EQ(konten->marqueeStyle(), Rahmen::FloatingEditor);
    EXPECT_EQ(vario->marqueeStyle(), Rahmen::SolidCellBorder);
}

TEST_F(Detailfenster, TheArticleListOfTheDetailGridsSortsByItsHeadingsAndPutsTheChosenArticleIntoTheCell) {
    GlobalerOrdner = dir.path() + "/"; // the lists store their layouts there
    f = std::make_unique<MaskeAllgemein>();
    f->daten(1);
    f->resize(1200, 800);
    f->show();
    seite(3);
    GridDropDownListe* artikel = f->Details->DropDowns[0];
    EXPECT_EQ(artikel->DropDownSQL, "SELECT * FROM Artikel");
    EXPECT_EQ(artikel->MskDrop->layoutName(), "StammListeStückliste");
    EXPECT_EQ(artikel->MskDrop->DataField(), "Nummer");
    EXPECT_EQ(stückliste()->columnDropDown(stückliste()->columnSet().indexOf("ArtikelNr")), artikel->MskDrop);
    EXPECT_LE(artikel->MskDrop->width(), stückliste()->width() * 0.95 + 1) << "no wider than 95 % of its grid";

    // The bill of material over its article join takes no input in our engine; a
    // customer's special prices use the same article list.
    HauptDatenbank.Execute("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('L1', 'T', 5)", jet::dbFailOnError);
    f = std::make_unique<MaskeAllgemein>();
    f->daten(2);
    f->resize(1200, 800);
    f->show();
    ASSERT_EQ(f->AktuellerSchlüssel.toString(), "L1");
    for (int tab = 0; tab < f->Maskenfläche->C1Tab1()->tabCount() && !f->Details->DetailGeladen[0]; ++tab) seite(tab);
    ASSERT_TRUE(f->Details->DetailGeladen[0]);
    artikel = f->Details->DropDowns[0];
    grid::TDBDropDown* liste = artikel->MskDrop;
    EXPECT_EQ(liste->layoutName(), "StammListeSonderpreise");
    grid::TDBGrid* preise = f->Maskenfläche->MskGrid(0);
    f->BearbeitungsModusSetzen(false, false);
    preise->setCurrentRow(0);
    preise->setCurrentColumn(preise->columnSet().indexOf("Nummer"));
    preise->view()->setFocus();
    QTest::keyClick(preise->view(), Qt::Key_F4);
    ASSERT_TRUE(liste->IsOpen());
    EXPECT_EQ(f->Details->DropDownStartwert.toString(), "T") << "the list opens on the cell's article";

    // The number heading sorts descending; the list stays on the remembered article.
    QHeaderView* köpfe = liste->view()->horizontalHeader();
    const int nummer = liste->columnSet().indexOf("Nummer");
    QTest::mouseClick(köpfe->viewport(), Qt::LeftButton, {}, QPoint(köpfe->sectionViewportPosition(nummer) + 5, 5));
    EXPECT_EQ(artikel->DropDownSortRichtung, "DESC");
    EXPECT_EQ(liste->model()->value(0, nummer).toString(), "Z");
    EXPECT_EQ(liste->currentValue("Nummer").toString(), "T");
    ASSERT_TRUE(liste->IsOpen());

    auto* editor = qobject_cast<QLineEdit*>(preise->cellEditor());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(f->Details->DropDownStartwert.toString(), "H'1");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(liste->IsOpen());
    EXPECT_EQ(editor->text(), "H'1");
    EXPECT_EQ(preise->update(), grid::Outcome::Done);
    jet::Recordset gespeichert =
        HauptDatenbank.OpenRecordset("SELECT Nummer FROM Sonderpreise WHERE OPKontoNr = 'L1'", jet::dbOpenSnapshot);
    EXPECT_EQ(gespeichert.value("Nummer").toString(), "H'1");
}

// A key pressed twice in a detail cell before the program gets to it acts
// once: one list to copy rows from, one calculator; Esc twice ends the edit
// and leaves the window open, where the second would have closed it.
TEST_F(Detailfenster, ZweimalGedrückteTasteWirktEinmal) {
    HauptDatenbank.Execute("INSERT INTO LieferantenPreise (ArtikelNr, KundenNr, Preis) VALUES ('H''1', 'L1', 3)",
                           jet::dbFailOnError);
    int listen = 0;
    SuchlisteSetzen([&listen](const SuchlisteAnfrage&) -> std::optional<QByteArray> {
        ++listen;
        return std::nullopt;
    });
    test::JedesModal<Rechner> rechner([](Rechner* r) { r->reject(); });
    öffnen(1);
    grid::TDBGrid* g = zeigen(1);
    f->ActiveBar21_ToolClick("Ändern");
    const auto zweimal = [&](Qt::Key taste, bool getippt) {
        QApplication::setActiveWindow(f.get());
        zelle(g, 0, "Preis");
        g->view()->setFocus();
        if (getippt) QTest::keyClick(g->view(), '4');
        QTest::keyClick(QApplication::focusWidget(), taste);
        QTest::keyClick(QApplication::focusWidget(), taste);
        QApplication::processEvents();
        QTest::qWait(50); // the calculator is answered by its timer
    };
    zweimal(Qt::Key_F7, true);
    EXPECT_EQ(listen, 1);
    g->cancelUpdate();
    zweimal(Qt::Key_F2, true);
    EXPECT_EQ(rechner.anzahl(), 1);
    g->cancelUpdate();
    zweimal(Qt::Key_Escape, false);
    EXPECT_FALSE(f->BearbeitungsModus);
    EXPECT_TRUE(f->isVisible());
    SuchlisteSetzen({});
}

// The supplier prices of an article in the article window inside the main
// window, in a new and in a stored record: rows L1 3 and L1 5, the second current.
struct Detailtasten : Detailfenster, ::testing::WithParamInterface<bool> {
    MDIForm1 haupt;
    MaskeAllgemein* w = nullptr;
    grid::TDBGrid* g = nullptr;

    void TearDown() override {
        SuchlisteSetzen({});
        if (w && w->BearbeitungsModus) {
            d->answer(dialogs::Answer::No);
            w->ActiveBar21_ToolClick("Schließen");
        }
        haupt.mdiArea()->closeAllSubWindows();
        Detailfenster::TearDown();
    }
    void öffnenImHauptfenster(bool neu) {
        test::HauptfensterMitBefehlen(haupt);
        test::Menübefehl(haupt, "miArtikelbearbeiten");
        ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
        w = qobject_cast<MaskeAllgemein*>(haupt.mdiArea()->subWindowList().first()->widget());
        ASSERT_TRUE(w);
        if (!neu)
            for (const char* p : {"3", "5"})
                HauptDatenbank.Execute("INSERT INTO LieferantenPreise (ArtikelNr, KundenNr, Preis) VALUES ('H''1', 'L1', ?)",
                                       jet::dbFailOnError, {QString(p)});
        g = zeigen(1, w);
        w->ActiveBar21_ToolClick(neu ? "Neu" : "Ändern");
        ASSERT_TRUE(w->BearbeitungsModus);
        g = zeigen(1, w);
        if (neu)
            for (const char* p : {"3", "5"}) {
                grid::GridModel* m = g->model();
                const int zeile = int(m->addNewRow());
                m->setData(m->index(zeile, g->columnSet().indexOf("KundenNr")), "L1");
                m->setData(m->index(zeile, g->columnSet().indexOf("Preis")), p);
                ASSERT_EQ(m->update(), grid::Outcome::Done);
            }
    }
    void zelleWählen(const char* feld) {
        QApplication::setActiveWindow(&haupt);
        zelle(g, 1, feld);
        g->view()->setFocus();
    }
    QString preise() {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(
            "SELECT KundenNr, Preis FROM LieferantenPreise WHERE ArtikelNr = '" +
                w->AktuellerSchlüssel.toString().replace("'", "''") + "' ORDER BY Preis",
            jet::dbOpenSnapshot);
        QStringList zeilen;
        for (; !rs.Eof(); rs.MoveNext()) zeilen << rs.value(0).toString() + ":" + rs.value(1).toString();
        return zeilen.join(' ');
    }
};

// Each function key of a detail cell does what the cell does with it, before
// the toolbar's keys (F3 "Suchen", hidden while editing) and the main window's
// (Ctrl+F4 closes, Ctrl+F6 changes the window); a key the cell does not take in
// that column stays the window's.
TEST_P(Detailtasten, DieZelleBekommtIhreTasten) {
    öffnenImHauptfenster(GetParam());
    ASSERT_EQ(preise(), "L1:3 L1:5");
    std::vector<SuchlisteAnfrage> anfragen;
    SuchlisteSetzen([&anfragen](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        anfragen.push_back(a);
        return std::nullopt;
    });
    test::JedesModal<Rechner> rechner([](Rechner* r) { r->reject(); });
    enum Wirkung { Suche, Zeilenkopie, Liste, Kopie, RechnerAuf };
    const test::Zellentaste<Wirkung> fälle[] = {
        {"KundenNr", "Lx", Qt::Key_F3, Qt::NoModifier, Suche, "Lx"},
        {"KundenNr", "Lx", Qt::Key_F3, Qt::ControlModifier, Suche, "Lx"},
        {"KundenNr", "Lx", Qt::Key_F5, Qt::NoModifier, Suche},
        {"KundenNr", "", Qt::Key_F4, Qt::NoModifier, Liste},
        {"KundenNr", "L", Qt::Key_F4, Qt::ControlModifier, Liste},
        {"Preis", "9", Qt::Key_F6, Qt::NoModifier, Kopie},
        {"Preis", "9", Qt::Key_F6, Qt::ControlModifier, Kopie},
        {"Preis", "9", Qt::Key_F7, Qt::NoModifier, Zeilenkopie},
        {"Preis", "9", Qt::Key_F7, Qt::ControlModifier, Zeilenkopie},
        {"Preis", "9", Qt::Key_F2, Qt::NoModifier, RechnerAuf},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name());
        zelleWählen(fall.feld);
        fall.tippen(g->view());
        ASSERT_EQ(editor(g) != nullptr, *fall.getippt != 0);
        const std::size_t vorherSuchen = anfragen.size();
        const int vorherRechner = rechner.anzahl();
        fall.drücken();
        switch (fall.wirkung) {
        case Suche:
        case Zeilenkopie:
            ASSERT_EQ(anfragen.size(), vorherSuchen + 1);
            EXPECT_EQ(anfragen.back().F3SuchText, fall.suchtext);
            EXPECT_EQ(anfragen.back().SonderTitel.isEmpty(), fall.wirkung == Suche);
            break;
        case Liste:
            EXPECT_TRUE(g->dropDownOpen());
            g->closeDropDown();
            break;
        case Kopie: EXPECT_EQ(g->columnValue(g->currentColumn()).toDouble(), 3.0) << "the row above's price"; break;
        case RechnerAuf: EXPECT_EQ(rechner.anzahl(), vorherRechner + 1); break;
        }
        EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
        ASSERT_TRUE(w->BearbeitungsModus);
        g->cancelUpdate();
    }
    // In the empty new row too, the look-up takes what the open cell holds.
    for (const Qt::Key taste : {Qt::Key_F3, Qt::Key_F5}) {
        QApplication::setActiveWindow(&haupt);
        zelle(g, g->model()->addNewRow(), "KundenNr");
        g->view()->setFocus();
        const test::Zellentaste<Wirkung> fall{"KundenNr", "Lx", taste, Qt::NoModifier, Suche};
        fall.tippen(g->view());
        fall.drücken();
        ASSERT_FALSE(anfragen.empty());
        EXPECT_EQ(anfragen.back().F3SuchText, taste == Qt::Key_F3 ? "Lx" : "");
        EXPECT_EQ(anfragen.back().VorgabeSuchRec.toString(), "Lx");
        g->cancelUpdate();
    }
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();

    // Where the cell has no list, Ctrl+F4 closes the window as ever: it asks, and Cancel stays.
    zelleWählen("Preis");
    QTest::keyClick(g->view(), '7');
    d->answer(dialogs::Answer::Cancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(d->showed("Sollen die Änderungen gespeichert werden?")) << d->texts().join('\n').toStdString();
    ASSERT_TRUE(w->BearbeitungsModus);
    // F9 in an open cell saves through the toolbar, with what the cell holds.
    g->cancelUpdate();
    zelleWählen("Preis");
    QTest::keyClick(g->view(), '7');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_FALSE(w->BearbeitungsModus);
    EXPECT_EQ(preise(), "L1:3 L1:7");
}

// Saving while the open price cell holds a text its check refuses (letters, or
// the cell emptied) stops at that cell, whichever way the save comes: F9, the
// toolbar's button, closing the window with "Ja". The user is told, the cell
// keeps the text and the focus, the record stays in edit and the stored price
// stays; corrected, the cell is saved.
TEST_P(Detailtasten, EinSpeichernHältAnDerZelleDieIhrenTextAblehnt) {
    öffnenImHauptfenster(GetParam());
    // The toolbar is laid out anew as the mode changes: its button is sought each time.
    const auto speichern = [this] {
        for (QToolButton* k : haupt.findChildren<QToolButton*>())
            if (k->isVisible() && k->text() == "Speichern<F9>") return k;
        return static_cast<QToolButton*>(nullptr);
    };
    ASSERT_TRUE(speichern());
    enum Weg { F9, Knopf, SchließenMitJa };
    const QString falsch = "\u201Eabc\u201C passt nicht in die Spalte \u201EPreis\u201C.\r\rBitte korrigieren Sie die Eingabe!";
    const QString leer = "Die Spalte \u201EPreis\u201C darf nicht leer sein.\r\rBitte ergänzen Sie die Eingabe!";
    const struct {
        const char* getippt;
        Weg weg;
        const QString& meldung;
    } fälle[] = {{"abc", F9, falsch}, {"", F9, leer}, {"abc", Knopf, falsch}, {"", SchließenMitJa, leer}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(std::string(fall.getippt) + " " + std::to_string(fall.weg));
        zelleWählen("Preis");
        g->setEditActive(true);
        ASSERT_TRUE(editor(g));
        editor(g)->selectAll();
        QTest::keyClick(editor(g), Qt::Key_Backspace);
        QTest::keyClicks(editor(g), fall.getippt);
        d->clear();
        switch (fall.weg) {
        case F9: QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9); break;
        case Knopf: speichern()->click(); break;
        case SchließenMitJa:
            d->answer(dialogs::Answer::Yes);
            haupt.mdiArea()->subWindowList().first()->close();
            EXPECT_TRUE(d->showed("Sollen die Änderungen gespeichert werden?"));
            break;
        }
        QApplication::processEvents();
        ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
        EXPECT_TRUE(w->BearbeitungsModus);
        EXPECT_TRUE(d->showed(fall.meldung)) << d->texts().join('\n').toStdString();
        EXPECT_EQ(preise(), "L1:3 L1:5");
        ASSERT_TRUE(editor(g));
        EXPECT_EQ(editor(g)->text(), fall.getippt);
        EXPECT_EQ(QApplication::focusWidget(), editor(g));
    }
    editor(g)->setText("8");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_FALSE(w->BearbeitungsModus) << d->texts().join('\n').toStdString();
    EXPECT_EQ(preise(), "L1:3 L1:8");
}

INSTANTIATE_TEST_SUITE_P(Stammsatz, Detailtasten, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "neu" : "gespeichert"; });

} // namespace
} // namespace zarfin
