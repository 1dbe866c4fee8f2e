// The sales statistics window driven offscreen: stored choices, enable and
// label rules, what triggers a computation, keys and the tools by result.
#include "shell/Programmstart.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/Rechner.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"
#include "statistics/windows/StatistikFenster.h"
#include "support/PopupKlick.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zarfin {
namespace {

using test::J;
using test::Statistik;

// Drives the statistics window as a user would, by clicks, keys, focus changes and tool names, and
// compares what it enables, shows, stores and computes. The counter Berechnungen tells whether an
// action led to a computation, and the recorded dialogs tell which messages came up. Most tests
// open the window through the fixture; those about the main menu command and F11 register the
// commands and open it inside an MDIForm1. Tests that depend on the keyboard focus first make
// their window active.
TEST_F(Statistik, StoredChoicesAreReadAndWritten) {
    struct Fall {
        std::optional<QString> gespeichert;
        int basis, form;
        QString topX;
    } fälle[] = {
        {std::nullopt, 0, 3, "10"}, {QString(""), 0, 3, "10"}, {QString("1"), 1, 3, ""}, {QString("2;3;25"), 2, 6, "25"},
        {QString("x;1;5"), 0, 4, "5"},
    };
    // The case without an entry has to come first, because later ones write it and nothing removes
    // it. The second part counts from Option1[3]: 2;3;25 selects Option1[2] and Option1[6]. An
    // unreadable part falls back alone, while a text that ends early leaves TopX empty.
    for (const Fall& fall : fälle) {
        if (fall.gespeichert) IniSchreiben("Umsatzstatistik", "Vorgaben", *fall.gespeichert);
        Umsatzstatistik& w = öffnen();
        EXPECT_TRUE(w.Option1[fall.basis]->isChecked()) << fall.gespeichert.value_or("(fehlt)").toStdString();
        EXPECT_TRUE(w.Option1[fall.form]->isChecked()) << fall.gespeichert.value_or("(fehlt)").toStdString();
        EXPECT_EQ(w.TopX->value() ? QString::number(*w.TopX->value()) : QString(), fall.topX);
        f.reset();
    }
    Umsatzstatistik& w = öffnen();
    w.Option1[2]->click();
    w.Option1[5]->click();
    w.TopX->clearValue();
    // Closing writes the choices: Option1[5] is stored as 5 - 3 = 2, and the cleared count leaves
    // nothing after the last semicolon.
    w.close();
    EXPECT_EQ(IniLesen("Umsatzstatistik", "Vorgaben", "-"), "2;2;");
    Umsatzstatistik& wieder = öffnen();
    EXPECT_TRUE(wieder.Option1[2]->isChecked());
    EXPECT_TRUE(wieder.Option1[5]->isChecked());
    EXPECT_FALSE(wieder.TopX->value());
}

TEST_F(Statistik, InputsAreEnabledAndLabelledByFormAndBasis) {
    Umsatzstatistik& w = öffnen();
    // Enabled: TDBCombo2, JahrMonatsgruppierung, Vorjahresvergleich, Summierung-, Gruppierung-ohne,
    // TopX, TDBCombo1, Vorjahr, JahrVon, ArtikelalsMenge, NrVonBisArtikel.
    auto zustand = [&] {
        QString s;
        for (QWidget* c : std::initializer_list<QWidget*>{w.TDBCombo2, w.JahrMonatsgruppierung, w.Vorjahresvergleich,
                                                          w.SummierungohneMonatswerte, w.GruppierungohneMonatswerte, w.TopX,
                                                          w.TDBCombo1, w.Vorjahr, w.JahrVon, w.ArtikelalsMenge, w.NrVonBisArtikel})
            s += c->isEnabled() ? "1" : "0";
        return s;
    };
    struct Fall {
        int basis, form;
        bool vergleich;
        QString zustand;
    } fälle[] = {
        {0, 3, false, "10100000101"}, {0, 4, false, "00110000100"}, {0, 5, false, "01001000001"},
        {0, 6, false, "00000100100"}, {2, 3, false, "10100000111"}, {1, 5, false, "01001000000"},
        {0, 3, true, "00100011001"},  {0, 4, true, "00110001000"},  {0, 6, true, "00000111000"},
    };
    for (const Fall& fall : fälle) {
        // setChecked also works on a disabled box, so the comparison can be set whatever form the
        // previous case left behind.
        w.Vorjahresvergleich->setChecked(fall.vergleich);
        w.Option1[fall.basis]->click();
        w.Option1[fall.form]->click();
        EXPECT_EQ(zustand(), fall.zustand) << fall.basis << "/" << fall.form << "/" << fall.vergleich;
        // A disabled check box keeps its tick.
        EXPECT_EQ(w.Vorjahresvergleich->isChecked(), fall.vergleich);
    }
    w.Vorjahresvergleich->setChecked(false);
    // Basis 2 swaps the two ranges: the first asks for article numbers and the second for
    // customers.
    w.Option1[2]->click();
    w.Option1[3]->click();
    EXPECT_EQ(w.NrVonBis->property("Tag").toString(), "\\2Von - Bis ArtikelNr");
    EXPECT_EQ(w.NrVonBisArtikel->property("Tag").toString(), "\\2Von - Bis KundenNr");
    // Back from basis 2 the first range asks for customers again. The second is disabled and keeps
    // its old caption, so for now both say KundenNr.
    w.Option1[1]->click();
    EXPECT_FALSE(w.NrVonBisArtikel->isEnabled());
    EXPECT_EQ(w.NrVonBisArtikel->property("Tag").toString(), "\\2Von - Bis KundenNr");
    EXPECT_EQ(w.NrVonBis->property("Tag").toString(), "\\2Von - Bis KundenNr");
}

TEST_F(Statistik, RefusedNumbersSayWhyAndKeepTheValue) {
    Umsatzstatistik& w = öffnen();
    // Form 5 enables the year field and form 6 further down enables TopX, so each is tried while
    // it can be used.
    w.Option1[5]->click();
    w.JahrMonatsgruppierung->setText("20x5");
    EXPECT_FALSE(w.JahrMonatsgruppierung->commit());
    EXPECT_TRUE(d->showed("Das Feld \u201EJahr\u201C nimmt nur Ziffern")) << d->texts().join('\n').toStdString();
    // The count has no label: its option names it.
    w.Option1[6]->click();
    w.TopX->setText("x");
    EXPECT_FALSE(w.TopX->commit());
    EXPECT_TRUE(d->showed("Das Feld \u201ETopX-Umsatz\u201C nimmt nur Ziffern")) << d->texts().join('\n').toStdString();
    // Outside the limits: the message gives them, the value stays and nothing is computed.
    for (auto [feld, text] : {std::pair{w.TopX, "1000"}, std::pair{w.JahrBis, "1899"}}) {
        const int vorher = w.Berechnungen;
        const std::optional<double> wert = feld->value();
        d->clear();
        feld->setText(text);
        EXPECT_FALSE(feld->commit());
        EXPECT_TRUE(d->showed("Die Werteingabe ist außerhalb des zugelassenen Bereichs!")) << text;
        EXPECT_EQ(feld->value(), wert);
        EXPECT_EQ(w.Berechnungen, vorher);
    }
}

TEST_F(Statistik, FitsTheProgramsNormalSizeWithItsEntriesWhole) {
    Umsatzstatistik& w = öffnen();
    // A work window in the main window at its normal size of 960 pixels.
    w.resize(940, 600);
    auto* fläche = w.findChild<QScrollArea*>("Arbeitsfläche");
    ASSERT_NE(fläche, nullptr);
    for (int basis : {0, 1, 2}) {
        w.Option1[basis]->click();
        // Changing the basis can change the layout, so it has to settle before the scroll bar is
        // looked at.
        QApplication::processEvents();
        EXPECT_FALSE(fläche->horizontalScrollBar()->isVisible()) << basis;
    }
    EXPECT_GE(w.TDBCombo1->width(), w.TDBCombo1->sizeHint().width());
    EXPECT_GT(w.TDBCombo1->width(), w.TDBCombo1->fontMetrics().horizontalAdvance("1. Halbjahr"));
}

TEST_F(Statistik, EachTriggerComputesOnceAndRangesOnlyWhenChanged) {
    Umsatzstatistik& w = öffnen();
    EXPECT_EQ(w.Berechnungen, 1);
    // setText alone computes nothing: the count of 2 after the next click comes from the change of
    // form, which also keeps the ranges.
    w.NrVonBis->setText("K1");
    w.NrVonBisArtikel->setText("A1");
    w.Option1[5]->click();
    EXPECT_EQ(w.Berechnungen, 2);
    EXPECT_EQ(w.NrVonBis->text(), "K1");
    // Changing the basis to 1 empties the first range and leaves the second, and going back to 0
    // empties the second. An entry thus does not stay in a range that has changed its meaning.
    w.Option1[1]->click();
    EXPECT_EQ(w.Berechnungen, 3);
    EXPECT_EQ(w.NrVonBis->text(), "");
    EXPECT_EQ(w.NrVonBisArtikel->text(), "A1");
    w.Option1[0]->click();
    EXPECT_EQ(w.NrVonBisArtikel->text(), "");
    const int vorher = w.Berechnungen;
    // Three different triggers, a check box, a year and a list, with one computation for each.
    w.GruppierungohneMonatswerte->click();
    w.JahrMonatsgruppierung->setValue(J - 1);
    w.TDBCombo2->setCurrentIndex(2);
    EXPECT_EQ(w.Berechnungen, vorher + 3);

    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Passing through the range without a change computes nothing. Leaving it after K2 was entered
    // does, and Ctrl+R computes even with nothing changed.
    w.NrVonBis->setFocus();
    w.Option1[3]->setFocus();
    EXPECT_EQ(w.Berechnungen, vorher + 3);
    w.NrVonBis->setFocus();
    w.NrVonBis->setText("K2");
    w.Option1[3]->setFocus();
    EXPECT_EQ(w.Berechnungen, vorher + 4);
    taste(w.Option1[3], Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(w.Berechnungen, vorher + 5);
}

TEST_F(Statistik, KeysHelpCalculatorEnterAndEsc) {
    HilfeDatei = dir.file("ZARFIN.CHM");
    QList<int> hilfe;
    HilfeAnzeigeZiel = [&](const QString&, int, int kontext) { hilfe << kontext; };
    Umsatzstatistik& w = öffnen();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.JahrVon->setFocus();
    taste(w.JahrVon, Qt::Key_F1);
    EXPECT_EQ(hilfe, QList<int>{360});

    // Starts as true so that the check below fails if the calculator does not open and the timer
    // never reaches the button.
    bool übernahme = true;
    // Queued before F2 is pressed, because the key call does not return until the calculator is
    // closed.
    QTimer::singleShot(0, [&] {
        auto* rechner = qobject_cast<Rechner*>(QApplication::activeModalWidget());
        ASSERT_NE(rechner, nullptr);
        übernahme = rechner->commask[1]->isEnabled();
        rechner->reject();
    });
    taste(w.JahrVon, Qt::Key_F2);
    EXPECT_FALSE(übernahme);
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.JahrVon);

    taste(w.JahrVon, Qt::Key_Return);
    QTest::qWait(10);  // the Tab that Enter becomes is posted
    EXPECT_NE(QApplication::focusWidget(), w.JahrVon);
    // On a check box Enter must not move on, unlike in the year field above.
    w.Vorjahresvergleich->setFocus();
    taste(w.Vorjahresvergleich, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_EQ(QApplication::focusWidget(), w.Vorjahresvergleich);

    // Esc in an open list closes only the list.
    w.Option1[3]->click();
    // Form 3 with the comparison ticked is one of the states in which TDBCombo1 is enabled, so its
    // list can open.
    w.Vorjahresvergleich->click();
    w.TDBCombo1->showPopup();
    QWidget* liste = QApplication::activePopupWidget();
    ASSERT_NE(liste, nullptr);
    taste(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(w.isVisible());

    taste(w.Vorjahresvergleich, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Statistik, EmptyResultLeavesOnlyClosing) {
    Umsatzstatistik& w = öffnen();
    EXPECT_EQ(frei(), QStringList({"DruckenTabelle", "Grafik", "Export", "Schließen"}));
    // The bookings lie in this year and the last, so a range ending in 1990 finds none.
    w.JahrBis->setValue(1990);
    EXPECT_EQ(frei(), QStringList({"Schließen"}));
    // Called directly, past the disabled button, the tool must still do nothing and show no
    // message.
    w.ActiveBar21_ToolClick("Grafik");
    EXPECT_TRUE(d->shown().empty());
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.isVisible());
    // Closing with an empty result shows every tool again for the stored layout.
    EXPECT_EQ(frei(), QStringList({"DruckenTabelle", "Grafik", "Export", "Schließen"}));
}

TEST_F(Statistik, OpensFromTheMainMenuCommandWithItsFirstComputation) {
    // The main window has to exist before the command runs, since the command opens the statistics
    // inside it.
    MDIForm1 haupt;
    haupt.show();
    StatistikBefehleRegistrieren();
    ASSERT_TRUE(BefehlAusführen("Umsatzstatistik", {}));
    Umsatzstatistik* w = nullptr;
    for (QWidget* kandidat : QApplication::allWidgets())
        if (auto* fenster = qobject_cast<Umsatzstatistik*>(kandidat)) w = fenster;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join(" | ").toStdString();
    EXPECT_EQ(w->Berechnungen, 1);
    EXPECT_EQ(w->TDBCombo2->currentText(), "Jährlich");
    EXPECT_EQ(w->windowTitle(), "Kunden-Umsatz nach Vorgängen");
    EXPECT_EQ(w->Data1.RecordCount(), 2);
}

TEST_F(Statistik, F11ActivatesTheNextWindow) {
    MDIForm1 haupt;
    haupt.show();
    StatistikBefehleRegistrieren();
    ASSERT_TRUE(BefehlAusführen("Umsatzstatistik", {}));
    // The same command a second time opens a second window instead of bringing the first to the
    // front, which gives F11 somewhere to go.
    ASSERT_TRUE(BefehlAusführen("Umsatzstatistik", {}));
    QList<Umsatzstatistik*> fenster;
    for (QMdiSubWindow* rahmen : haupt.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<Umsatzstatistik*>(rahmen->widget())) fenster << w;
    ASSERT_EQ(fenster.size(), 2);
    QApplication::setActiveWindow(&haupt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    fenster[0]->JahrVon->setFocus();
    taste(fenster[0]->JahrVon, Qt::Key_F11);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(fenster[1]->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(Statistik, PopupHidesAndShowsTheToolbar) {
    MDIForm1 haupt;
    Umsatzstatistik& w = öffnen();
    QStringList angeboten;
    // The choice is arranged before the popup opens, because the popup call waits until the menu
    // is closed. The empty text in the expected list is the separator.
    test::ImPopupWählen("Symbolleiste ausblenden", angeboten);
    w.FensterFunktionenPopup();
    EXPECT_EQ(angeboten, QStringList({"Drucken", "Symbolleiste ausblenden", "", "Abbruch"}));
    EXPECT_FALSE(w.WerkzeugBand->visible);
    bool markiert = false;
    QTimer::singleShot(0, [&] {
        auto* menü = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menü, nullptr);
        for (QAction* a : menü->actions())
            if (a->text() == "Symbolleiste ausblenden") {
                // Read before trigger(), which would flip the tick of a checkable entry.
                markiert = a->isChecked();
                a->trigger();
            }
        // trigger() runs the entry but leaves the menu open, so it has to be closed here for the
        // popup call to return.
        menü->close();
    });
    w.FensterFunktionenPopup();
    EXPECT_TRUE(markiert);
    EXPECT_TRUE(w.WerkzeugBand->visible);
    // Closing the popup without a choice changes nothing.
    test::ImPopupWählen("", angeboten);
    w.FensterFunktionenPopup();
    EXPECT_TRUE(w.WerkzeugBand->visible);
}

} // namespace
} // namespace zarfin
