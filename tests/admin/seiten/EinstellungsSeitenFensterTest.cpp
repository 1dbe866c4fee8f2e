/*
 * Tests the pages of the settings dialog as a user works them: typing into grids and inputs,
 * choosing folders, colours and pictures, then leaving by OK or cancel. Most tests follow one
 * pattern, in which a first dialog is changed and cancelled and a second one is confirmed, with
 * the variables and stored settings compared after each. Inputs wait for OK, whereas watermark
 * rows, their remarks and their pictures are written at once. Menus and the picture window are
 * replaced by functions the test assigns, and dialogs are answered through d, so both must be
 * prepared before the click that opens them.
 */
#include "admin/windows/OptAllgFixture.h"

#include "admin/Formulartexte.h"
#include "admin/OptAllgSeiten.h"
#include "admin/Wasserzeichen.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/NaechsteNummern.h"
#include "core/Ordner.h"
#include "core/Preise.h"
#include "core/windows/Grafikpopups.h"
#include "correspondence/windows/EmailVersand.h"
#include "correspondence/Textvariablen.h"
#include "correspondence/windows/OptionenEinzelzeilen.h"
#include "database/FirmenEinstellungen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/PicturePanel.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "support/Eintippen.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace zarfin::test {
namespace {

using Seiten = OptAllgFixture;

// The grids are told apart by the number at the end of their object name. The temporary byte array
// lives until the call has returned, so the pointer into it is good for the lookup.
grid::TDBGrid* tabelle(const OptAllg& f, int index) {
    return OptAllgFixture::kind<grid::TDBGrid>(f, QStringLiteral("TDBGrid1_%1").arg(index).toUtf8().constData());
}

// Types `text` into a cell as a user does: the cell, the keys, Enter to take it.
void tippen(grid::TDBGrid* t, qint64 zeile, int spalte, const QString& text) {
    // A failed ASSERT leaves just this helper, not the calling test, which then runs on with the
    // cell unchanged.
    ASSERT_NE(inZelleTippen(t, zeile, spalte, text), nullptr);
    t->update();
}

// Compares the first column and returns the first match, or -1 when no row has that name. Callers
// must check for -1 before using the row.
qint64 zeileMit(grid::TDBGrid* t, const QString& variable) {
    for (qint64 i = 0; i < t->model()->rowCount(); ++i)
        if (t->model()->value(i, 0).toString() == variable) return i;
    return -1;
}

// A small red picture in the clipboard, for the picture menus' "insert" entry.
QImage bildInZwischenablage() {
    // The tests recognise the picture by its size alone, so 4 x 3 must stay unlike the size of an
    // empty picture.
    QImage bild(4, 3, QImage::Format_RGB32);
    bild.fill(Qt::red);
    QApplication::clipboard()->setImage(bild);
    return bild;
}

// The setting holds weight;cost pairs, each closed by a slash. The dialog works on a copy of the
// table, so the cancelled 6,5 must not show in VersandkostenTabelle, while OK sorts the copy by
// weight and writes both the setting and the table.
TEST_F(Seiten, ShippingCostsAreEditedOnACopyThatOnlyOkPutsInUse) {
    EinstellungSchreiben("VersandKostenNachGewicht", "5;4,9/");
    VersandkostenTabelleLaden();
    {
        OptAllg f(haupt.get());
        zeigen(f);
        f.VSIndexTab1->setCurrentIndex(1);
        grid::TDBGrid* t = tabelle(f, 7);
        EXPECT_EQ(t->columnSet().caption, "Versandkosten nach Gewicht");
        EXPECT_EQ(t->columnText(0), "5,000");
        tippen(t, 0, 1, "6,5");
        f.Commask(0)->click();
    }
    ASSERT_EQ(VersandkostenTabelle.size(), 1);
    EXPECT_EQ(*VersandkostenTabelle[0].kosten, jet::Currency::fromDouble(4.9)) << "Abbruch keeps the table in use";
    {
        OptAllg f(haupt.get());
        zeigen(f);
        f.VSIndexTab1->setCurrentIndex(1);
        grid::TDBGrid* t = tabelle(f, 7);
        // Row 1 is the empty line after the one stored pair, and filling it makes room for row 2.
        // The weights are typed out of order on purpose, to be sorted at OK.
        tippen(t, 1, 0, "2,5");
        tippen(t, 1, 1, "3,2");
        tippen(t, 2, 0, "10");
        tippen(t, 2, 1, "7,5");
        // Shift+Del removes the current row (10 kg).
        t->setCurrentRow(2);
        t->view()->setFocus();
        QTest::keyClick(t->view(), Qt::Key_Delete, Qt::ShiftModifier);
        // While adding is allowed the model counts the empty line for new entries, which is taken
        // off to get the real rows.
        EXPECT_EQ(t->model()->rowCount() - (t->columnSet().allowAddNew ? 1 : 0), 2);
        f.Commask(1)->click();
    }
    // 2,5 kg was typed after 5 kg but is stored first, and the deleted 10 kg row is gone.
    EXPECT_EQ(EinstellungLesen("VersandKostenNachGewicht"), "2,5;3,2/5;4,9/");
    ASSERT_EQ(VersandkostenTabelle.size(), 2);
    EXPECT_EQ(*VersandkostenTabelle[0].gewicht, 2.5f);
}

// A number, a date or a grid cell that refuses what was typed stops "OK" there,
// clicked with the mouse (the input loses the focus to the button) or pressed
// without the focus moving: the user is told once, the dialog stays open on the
// page of the input, which has the focus, and nothing is stored. Corrected, it is.
TEST_F(Seiten, OkStopsAtAnInputOrCellThatRefusesWhatWasTyped) {
    EinstellungSchreiben("VersandKostenNachGewicht", "5;4,9/");
    VersandkostenTabelleLaden();
    // Returns a function and not a value, because the setting is read several times per case:
    // before the refused entry, after it, and after the corrected one.
    const auto einstellung = [](const char* name) { return [name] { return EinstellungLesen(name); }; };
    const struct {
        int seite;
        const char* feld; // an input's name; a grid's name types into its cell (0, 1)
        const char* falsch;
        const char* richtig;
        std::function<QString()> gespeichert;
        const char* erwartet;
        const char* bereich; // a number outside the input's range: the message names input and range, the text stays
    } fälle[] = {
        {SeiteIdentNr, "MskZahl_2", "abc", "21", einstellung("VorgabeFälligTage:"), "21", nullptr},
        {SeiteIdentNr, "MskZahl_2", "99999", "21", einstellung("VorgabeFälligTage:"), "21",
         "Feld: Fälligtage\rMinimalwert: 0\rMaximalwert: 9999"},
        {SeiteIdentNr, "MskZahl_2", "-5", "21", einstellung("VorgabeFälligTage:"), "21",
         "Feld: Fälligtage\rMinimalwert: 0\rMaximalwert: 9999"},
        {SeiteMahnung, "MskZahl_9", "1,2,3", "2,5", einstellung("MahnwesenMahngebührStufe1:"), "2,5", nullptr},
        {SeiteAllgemeines, "Reportdatum", "abc", "01.02.2026", [] { return ReportDatum.toString("dd.MM.yyyy"); },
         "01.02.2026", nullptr},
        {SeiteVorgänge, "TDBGrid1_7", "abc", "6,5", einstellung("VersandKostenNachGewicht"), "5;6,5/", nullptr},
    };
    for (const auto& fall : fälle) {
        // The keyboard pass starts from the value the mouse pass has just stored, so vorher is
        // read afresh in each pass and not fixed once per case.
        for (const bool maus : {true, false}) {
            SCOPED_TRACE(std::string(fall.feld) + (maus ? " Maus" : " Knopf"));
            const QString vorher = fall.gespeichert();
            OptAllg f(haupt.get());
            zeigen(f);
            f.VSIndexTab1->setCurrentIndex(fall.seite);
            // The same name is looked up as a grid and as an input line. The type decides which
            // pointer is set, and from there on a non-null zelle means the case is about a cell.
            auto* zelle = f.findChild<grid::TDBGrid*>(fall.feld);
            auto* eingabe = f.findChild<input::InputLine*>(fall.feld);
            ASSERT_TRUE(zelle || eingabe);
            const auto tippen = [&](const char* text) {
                // A cell still open with a refused text is corrected in place.
                if (auto* offen = zelle ? qobject_cast<QLineEdit*>(zelle->cellEditor()) : nullptr) return eintippen(offen, text);
                if (zelle) return void(inZelleTippen(zelle, 0, 1, text));
                eintippen(eingabe, text);
            };
            const auto ok = [&] { drücken(f.Commask(1), maus); };
            tippen(fall.falsch);
            // Forgets whatever appeared during typing, so the count of one covers the messages
            // that OK itself brings up.
            d->clear();
            ok();
            ASSERT_TRUE(f.isVisible());
            // Leaving the field and pressing OK could both complain about the same text; exactly
            // one message may appear.
            EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
            EXPECT_EQ(fall.gespeichert(), vorher);
            EXPECT_EQ(f.VSIndexTab1->currentIndex(), fall.seite);
            // Three kinds of refusal differ in what stays behind. A grid cell stays open with the
            // wrong text in it, a number out of range stays in its input, and for text that cannot
            // be read the message quotes it while the input just has the focus.
            if (zelle) {
                EXPECT_EQ(offeneZelle(zelle), fall.falsch);
                EXPECT_EQ(QApplication::focusWidget(), zelle->cellEditor());
            } else if (fall.bereich) {
                EXPECT_TRUE(d->showed(fall.bereich)) << d->texts().join('\n').toStdString();
                EXPECT_EQ(eingabe->text(), fall.falsch);
                EXPECT_EQ(QApplication::focusWidget(), eingabe);
            } else {
                EXPECT_TRUE(d->showed(QString("\u201E%1\u201C").arg(fall.falsch))) << d->texts().join('\n').toStdString();
                EXPECT_EQ(QApplication::focusWidget(), eingabe);
            }
            // The same open dialog is used on, which shows that a refusal leaves it fit for a
            // correction and a second OK.
            tippen(fall.richtig);
            ok();
            EXPECT_FALSE(f.isVisible()) << d->texts().join('\n').toStdString();
            EXPECT_EQ(fall.gespeichert(), fall.erwartet);
        }
    }
}

// The stored 5 matches no entry of Combo4, so nothing is selected, and OK then stores that state
// as "-1". The same two changes are made twice, to show that cancel drops what OK takes over.
TEST_F(Seiten, SwitchesAndListsOfTransactionsReachTheirVariablesAtOk) {
    EinstellungSchreiben("VorgabeVGDruckVorgangverbuchen", "5");
    {
        OptAllg f(haupt.get());
        EXPECT_EQ(kind<QComboBox>(f, "Combo4")->currentIndex(), -1) << "no valid stored index";
        EXPECT_EQ(kind<QCheckBox>(f, "Check1_3")->toolTip().isEmpty(), false);
        kind<QCheckBox>(f, "Check1_2")->setChecked(true);
        kind<QComboBox>(f, "ArtikelSonderpreis_1")->setCurrentIndex(2);
        f.Commask(0)->click();
    }
    EXPECT_FALSE(BruttoModus);
    {
        OptAllg f(haupt.get());
        kind<QCheckBox>(f, "Check1_2")->setChecked(true);
        kind<QComboBox>(f, "ArtikelSonderpreis_1")->setCurrentIndex(2);
        f.Commask(1)->click();
    }
    EXPECT_TRUE(BruttoModus);
    EXPECT_EQ(SonderpreisPreisauswahl, 2);
    EXPECT_EQ(EinstellungLesen("Bruttoeinstellung:"), "1");
    EXPECT_EQ(EinstellungLesen("VorgabeVGDruckVorgangverbuchen"), "-1");
}

// Covers three limits on typed values: the width of a document number, the plain text allowed in
// the second grid, and the 0 to 4 decimals for quantities.
TEST_F(Seiten, NumbersAndDefaultsAsTyped) {
    {
        OptAllg f(haupt.get());
        zeigen(f);
        f.VSIndexTab1->setCurrentIndex(2);
        grid::TDBGrid* t = tabelle(f, 4);
        EXPECT_EQ(t->columnText(0), "Rechnung");
        const int größe = t->columnSet().columns[1].dataWidth;
        EXPECT_GT(größe, 0) << "the cell holds no more than Vorgang.IdentNr";
        // Types five digits more than the column holds, and the cell must cut them off at its
        // width.
        tippen(t, 0, 1, QString(größe + 5, u'9'));
        EXPECT_EQ(t->columnText(1).size(), größe);
        tippen(t, 0, 1, "4711");
        tippen(tabelle(f, 5), 2, 1, "A-100");

        auto* mengen = kind<input::TDBNumber>(f, "MskZahl_0");
        mengen->setFocus();
        // With the old digit selected the key replaces it; otherwise the 6 would be added to it
        // and test a different number.
        mengen->selectAll();
        QTest::keyClicks(mengen, "6");
        QTest::keyClick(mengen, Qt::Key_Tab);
        // 6 lies above the limit of 4, so leaving the input brings back the 2 it held before.
        EXPECT_EQ(mengen->value(), 2.0) << "quantities take 0 to 4 decimals";
        mengen->setFocus();
        mengen->selectAll();
        QTest::keyClicks(mengen, "3");
        QTest::keyClick(mengen, Qt::Key_Tab);
        f.Commask(1)->click();
    }
    // The number typed counts as the last one used, so the next document gets 4711 + 1.
    EXPECT_EQ(NächsteIdentNr("R", true), "4712");
    // Row 2 of the grid ends up in the setting with the same number in its name.
    EXPECT_EQ(EinstellungLesen("LetzteDatenNr2:"), "A-100");
    EXPECT_EQ(MengenDezimalstellen, 3);
}

// The row number in either grid is also the index into its array and the number in its setting:
// row 2 fills UStSätze[2] and "USt2:", row 4 fills ProvisionsSätze[4] and "VertreterProvision4:".
TEST_F(Seiten, VatKeysAndCommissionsInTheirGrids) {
    {
        OptAllg f(haupt.get());
        zeigen(f);
        f.VSIndexTab1->setCurrentIndex(6);
        grid::TDBGrid* ust = tabelle(f, 3);
        EXPECT_EQ(ust->model()->rowCount(), 5);
        ust->setCurrentRow(1);
        EXPECT_EQ(ust->columnText(0), "1 - Vorgabe Normalkunden");
        EXPECT_EQ(ust->columnText(4), "Standardsatz (S)");
        // Right on a filled cell starts editing with the caret at the start.
        ust->setCurrentColumn(1);
        ust->view()->setFocus();
        QTest::keyClick(ust->view(), Qt::Key_Right);
        auto* editor = qobject_cast<QLineEdit*>(ust->cellEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->cursorPosition(), 0);
        EXPECT_EQ(ust->currentColumn(), 1);
        // Ends the edit that the Right key opened, so the next entry starts from a closed cell.
        ust->cancelUpdate();
        tippen(ust, 2, 1, "abc");
        EXPECT_EQ(ust->columnText(1), "7") << "letters are refused";
        ust->cancelUpdate();
        tippen(ust, 2, 1, "2,5");
        // Empties the category of the current row, 2. With a rate of 2,5 in that row, OK fills the
        // gap with "S", as the check after the dialog shows.
        ust->setColumnValue(4, "");
        ust->update();

        f.VSIndexTab1->setCurrentIndex(3);
        grid::TDBGrid* provision = tabelle(f, 0);
        // The rows run from 0 to 199, so the last one shows 199 and not 200.
        EXPECT_EQ(provision->model()->rowCount(), 200);
        provision->setCurrentRow(199);
        EXPECT_EQ(provision->columnText(1), "199");
        tippen(provision, 4, 2, "2,5");
        f.Commask(1)->click();
    }
    EXPECT_EQ(UStSätze[2], 2.5f);
    EXPECT_EQ(ZUGFeRDKategorien[2], "S");
    EXPECT_EQ(EinstellungLesen("USt2:"), "2,5");
    EXPECT_EQ(ProvisionsSätze[4], 2.5f);
    EXPECT_EQ(EinstellungLesen("VertreterProvision4:"), "2,5");
}

// A chosen folder is held in the dialog until OK. Until then the label shows old and new place
// together, and the copy button is enabled because there are now two folders to copy between.
TEST_F(Seiten, FolderChoiceStartsAtTheOldFolderAndOnlyOkMovesIt) {
    const QString vorher = ReportOrdner;
    QDir(dir.path()).mkdir("berichte");
    {
        OptAllg f(haupt.get());
        auto* ort = kind<QLabel>(f, "Speicherort_0");
        auto* kopieren = kind<QPushButton>(f, "Command1_0");
        EXPECT_FALSE(kopieren->isEnabled());
        // An empty answer stands for a folder dialog that was cancelled.
        d->answerText(std::nullopt);
        kind<QPushButton>(f, "Command1_4")->click();
        EXPECT_EQ(d->shown().back().kind, "folder");
        EXPECT_EQ(d->shown().back().text, PfadMitSchrägstrich(vorher)) << "starts at the folder in force";
        EXPECT_EQ(ort->text(), PfadMitSchrägstrich(vorher)) << "cancelled: nothing changes";
        EXPECT_FALSE(kopieren->isEnabled());
        d->answerText(dir.path() + "/berichte");
        // A click on the label opens the same choice as the button. The answer has no slash at its
        // end; the dialog adds it.
        QTest::mouseClick(ort, Qt::LeftButton);
        EXPECT_EQ(ort->text(), "Alt: " + PfadMitSchrägstrich(vorher) + "\nNeu: " + dir.path() + "/berichte/");
        EXPECT_TRUE(kopieren->isEnabled());
        f.Commask(0)->click();
    }
    EXPECT_EQ(ReportOrdner, vorher) << "Abbruch keeps the folder";
    {
        OptAllg f(haupt.get());
        d->answerText(dir.path() + "/berichte");
        kind<QPushButton>(f, "Command1_4")->click();
        f.Commask(1)->click();
    }
    EXPECT_EQ(ReportOrdner, dir.path() + "/berichte/");
}

// Rows and remarks reach the database while the dialog is open, so cancel does not undo them. The
// check box beside them belongs to the ordinary settings and is dropped by cancel.
TEST_F(Seiten, WatermarkRowsComeAndGoAtOnceAndTheSwitchesWaitForOk) {
    ReportOrdner = dir.path() + "/";
    {
        OptAllg f(haupt.get());
        zeigen(f);
        f.VSIndexTab1->setCurrentIndex(7);
        grid::TDBGrid* t = tabelle(f, 6);
        EXPECT_EQ(t->model()->rowCount(), 0);
        d->answerText(dir.path() + "/VGFORM3.LST");
        f.Commask(12)->click();
        // Choosing the same report again does not replace its row but adds the next copy. The file
        // does not exist, hence the "(fehlt)".
        d->answerText(dir.path() + "/VGFORM3.LST");
        f.Commask(12)->click();
        ASSERT_EQ(t->model()->rowCount(), 2);
        EXPECT_EQ(t->currentRow(), 1) << "the new row is current";
        EXPECT_EQ(t->columnText(0), "VGFORM3.LST (fehlt)");
        EXPECT_EQ(t->columnText(1), "2");
        tippen(t, 1, 2, "Durchschrift");
        // Moving to another row is what writes the remark just typed. It has to happen before the
        // cancel click for the check below to mean anything.
        t->setCurrentRow(0);
        kind<QCheckBox>(f, "Check1_40")->setChecked(true);
        f.Commask(0)->click();
    }
    EXPECT_EQ(EinstellungLesen("WasserzeichenGrafik:VGFORM3.LST:Kopie2"), "Durchschrift") << "written when the row was left";
    EXPECT_FALSE(KopienWasserzeichenZuweisungAktiv);
    {
        OptAllg f(haupt.get());
        d->answer(dialogs::Answer::Yes);
        f.Commask(13)->click();
        EXPECT_TRUE(d->showed("Vorhandene Zuweisungen: 2"));
        EXPECT_EQ(tabelle(f, 6)->model()->rowCount(), 0);
        f.Commask(13)->click(); // nothing left: no question
        f.Commask(0)->click();
    }
}

// The variables keep blue in the high byte, so 0xFF0000 shows as blue. The answers to the colour
// dialog run the other way, red first: 0x0000FF shows as blue too. 0x00FF00 reads the same in both
// orders, which is why it can be compared directly at the end.
TEST_F(Seiten, NavigatorColoursAreChosenFromTheMenuAndTakenAtOk) {
    VideoleisteFarbeHintergrund = 0xFF0000; // blue, as Windows stores it
    VideoleisteFarbeText = 0xFFFFFF;
    // One menu choice per click, in order: 4 for "Abbruch", 0 for a menu closed without choosing,
    // 1 for the background and 2 twice for the text. A click beyond these would take from an empty
    // list, so clicks and entries must match.
    QList<int> wahlen{4, 0, 1, 2, 2};
    int menüs = 0;
    PopupAuswahlZiel = [&](const QString&, const QStringList& einträge) {
        ++menüs;
        EXPECT_EQ(einträge.size(), 4);
        return wahlen.takeFirst();
    };
    {
        OptAllg f(haupt.get());
        auto* probe = kind<QLabel>(f, "VideoleisteFarbe");
        EXPECT_EQ(probe->palette().color(QPalette::Window), QColor(0, 0, 255));
        const std::size_t dialoge = d->shown().size();
        QTest::mouseClick(probe, Qt::LeftButton); // "Abbruch": no colour dialog
        QTest::mouseClick(probe, Qt::LeftButton); // closed without a choice
        EXPECT_EQ(d->shown().size(), dialoge);
        d->answerColour(0x00FF00);
        QTest::mouseClick(probe, Qt::LeftButton);
        EXPECT_EQ(d->shown().back().kind, "colour");
        EXPECT_EQ(probe->palette().color(QPalette::Window), QColor(0, 255, 0));
        d->answerColour(std::nullopt);
        QTest::mouseClick(probe, Qt::LeftButton);
        EXPECT_EQ(probe->palette().color(QPalette::WindowText), QColor(255, 255, 255)) << "a cancelled choice changes nothing";
        d->answerColour(0x0000FF);
        QTest::mouseClick(probe, Qt::LeftButton);
        EXPECT_EQ(probe->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        f.Commask(0)->click();
    }
    EXPECT_EQ(VideoleisteFarbeHintergrund, 0xFF0000) << "Abbruch keeps the colours";
    wahlen = {1};
    {
        OptAllg f(haupt.get());
        d->answerColour(0x00FF00);
        QTest::mouseClick(kind<QLabel>(f, "VideoleisteFarbe"), Qt::LeftButton);
        f.Commask(1)->click();
    }
    // Five clicks in the first dialog and one in the second each opened the menu once.
    EXPECT_EQ(menüs, 6);
    EXPECT_EQ(VideoleisteFarbeHintergrund, 0x00FF00);
    EXPECT_EQ(VideoleisteFarbeText, 0xFFFFFF);
}

// F7 opens the line layout editor on one row alone and hands it the cell's text. Saving puts back
// the text ordered by column, so Bezeichnung at 1 comes before Liefermenge at 30; cancelling
// leaves the text as typed.
TEST_F(Seiten, F7OnTheLineLayoutRowEditsItsTextInTheEditor) {
    // Registers the commands of that module, through which F7 gets to the editor.
    KorrespondenzBefehleRegistrieren();
    const QString aufbau = "{Liefermenge|30|8|rechts|} {Bezeichnung|1|25|links|}";
    QString offen;
    // Runs once the editor is up: notes which window is modal and presses one of its buttons.
    auto editorBedienen = [&offen](bool speichern) {
        // The key press does not return while the modal editor is open, so the timer has to be set
        // beforehand; the editor's own event loop then runs it. It writes to offen by reference,
        // so it must have fired before offen goes out of scope.
        QTimer::singleShot(0, [&offen, speichern] {
            auto* editor = qobject_cast<OptionenEinzelzeilen*>(QApplication::activeModalWidget());
            offen = editor ? editor->objectName() : QString();
            if (editor) editor->Command1[speichern ? 1 : 0]->click();
        });
    };
    {
        OptAllg f(haupt.get());
        zeigen(f);
        f.VSIndexTab1->setCurrentIndex(SeiteFormulartexte);
        grid::TDBGrid* t = tabelle(f, 2);
        const qint64 zeile = zeileMit(t, "ZeilenaufbauEinzelzeile");
        ASSERT_GE(zeile, 0);
        // Typed and not yet taken: F7 takes it first and hands it to the editor, which sorts it.
        tippen(t, zeile, 1, aufbau);
        editorBedienen(true);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        EXPECT_EQ(offen, "OptionenEinzelzeilen");
        EXPECT_EQ(t->model()->value(zeile, 1).toString(), "{Bezeichnung|1|25|links|} {Liefermenge|30|8|rechts|}");
        EXPECT_TRUE(t->isAncestorOf(f.focusWidget())) << "the focus is back in the grid";

        t->setCurrentRow(zeile);
        t->setCurrentColumn(1);
        // The saved editor has sorted the text, so the unsorted one is put back; otherwise a
        // cancel could not be told from a save.
        t->setColumnValue(1, aufbau);
        t->update();
        editorBedienen(false);
        QTest::keyClick(t->view(), Qt::Key_F7);
        EXPECT_EQ(offen, "OptionenEinzelzeilen");
        EXPECT_EQ(t->model()->value(zeile, 1).toString(), aufbau) << "cancelled: the text stays";
        EXPECT_TRUE(t->isAncestorOf(f.focusWidget())) << "the focus comes back after a cancel too";

        // Any other row opens nothing.
        offen = "nichts";
        t->setCurrentRow(zeile == 0 ? 1 : 0);
        editorBedienen(true);
        QTest::keyClick(t->view(), Qt::Key_F7);
        // Also takes the pending timer out of the queue, so it cannot fire later into another
        // window.
        QApplication::processEvents(); // no editor blocks: the check runs now and finds none
        EXPECT_EQ(offen, "") << "no editor";
        f.Commask(1)->click();
    }
    const std::optional<FormulartexteWerte> werte = FormulartexteLaden();
    ASSERT_TRUE(werte);
    for (const Formulartext& text : werte->texte) {
        if (text.feld == "ZeilenaufbauEinzelzeile") {
            // The last editor was cancelled, so OK stores the text in its unsorted form.
            EXPECT_EQ(text.text, aufbau) << "OK stores the row";
        }
    }
}

// The cancelled pass must come first: it expects no stored logo, and the second pass leaves one
// behind.
TEST_F(Seiten, TheLogoMenuOpensOnTheRightButtonAndOnlyOkWritesTheLogo) {
    QStringList menüs;
    int wahl = 0;
    PopupAuswahlZiel = [&](const QString& titel, const QStringList&) {
        menüs << titel;
        return wahl;
    };
    const QImage bild = bildInZwischenablage();
    for (const bool speichern : {false, true}) {
        OptAllg f(haupt.get());
        zeigen(f);
        f.VSIndexTab1->setCurrentIndex(SeiteProvisionGrafik);
        auto* logo = kind<input::PicturePanel>(f, "VideoSoftElastic1");
        // Left and middle click come before the right one, while the list is still empty, so a
        // menu they opened would be noticed.
        QTest::mouseClick(logo, Qt::LeftButton);
        QTest::mouseClick(logo, Qt::MiddleButton);
        EXPECT_TRUE(menüs.isEmpty()) << "left and middle button open nothing";
        wahl = 2; // from the clipboard
        QTest::mouseClick(logo, Qt::RightButton);
        ASSERT_EQ(menüs.size(), 1);
        // Emptied for the second pass, which again expects no menu before its right click.
        menüs.clear();
        EXPECT_EQ(logo->picture().size(), bild.size());
        EXPECT_TRUE(f.VSIndexTab1->hasFocus());
        f.Commask(speichern ? 1 : 0)->click();
        const std::optional<FormulartexteWerte> werte = FormulartexteLaden();
        ASSERT_TRUE(werte);
        // Without stored bytes fromData gives a null image, whose size is 0 x 0.
        EXPECT_EQ(QImage::fromData(werte->logo).size(), speichern ? bild.size() : QSize(0, 0))
            << (speichern ? "OK writes the logo" : "Abbruch leaves no logo");
    }
}

// The picture panel belongs to the grid's current row: it is disabled while there is none and
// changes as the row changes. Its pictures are saved at once, unlike the logo, which waits for OK.
TEST_F(Seiten, TheWatermarkMenuServesTheCurrentRowAndItsPictureIsWrittenAtOnce) {
    ReportOrdner = dir.path() + "/";
    int menüs = 0;
    int wahl = 0;
    PopupAuswahlZiel = [&](const QString&, const QStringList&) {
        ++menüs;
        return wahl;
    };
    QString grafikText;
    // Stands in for the picture window and keeps the text meant for its status line.
    GrafikfensterZiel = [&](const QImage&, int, const QString& text) { grafikText = text; };
    const QImage bild = bildInZwischenablage();
    {
        OptAllg f(haupt.get());
        zeigen(f);
        f.VSIndexTab1->setCurrentIndex(SeiteWasserzeichen);
        auto* panel = kind<input::PicturePanel>(f, "VideoSoftElastic3");
        EXPECT_FALSE(panel->isEnabled()) << "no assignment, no picture to hold";
        QTest::mouseClick(panel, Qt::RightButton);
        EXPECT_EQ(menüs, 0);

        dir.write("VGFORM1.LST", "x");
        // Gives three rows: copy 1 of VGFORM1 and copies 1 and 2 of VGFORM3. The row added last is
        // current, so the menu speaks of copy 2. VGFORM1 has a file, the other report does not.
        for (const char* report : {"VGFORM1.LST", "VGFORM3.LST", "VGFORM3.LST"}) {
            d->answerText(dir.path() + "/" + report);
            f.Commask(12)->click();
        }
        EXPECT_TRUE(panel->isEnabled());
        wahl = 10; // the picture window, whose status line shows the menu's text
        QTest::mouseClick(panel, Qt::RightButton);
        EXPECT_EQ(grafikText, "Wasserzeichen-Grafik (Report: VGFORM3.LST (fehlt) Kopie: 2)");
        QTest::mouseClick(panel, Qt::LeftButton);
        EXPECT_EQ(menüs, 1) << "the left button opens nothing";
        wahl = 2;
        QTest::mouseClick(panel, Qt::RightButton);
        EXPECT_EQ(panel->picture().size(), bild.size());

        grid::TDBGrid* t = tabelle(f, 6);
        // Going to a row without a picture and back shows that the panel reloads per row and does
        // not just keep what was inserted.
        t->setCurrentRow(0);
        EXPECT_TRUE(panel->picture().isNull()) << "the first row has no picture";
        t->setCurrentRow(2);
        EXPECT_EQ(panel->picture().size(), bild.size());
        f.Commask(0)->click();
    }
    const QList<WasserzeichenZeile> zeilen = WasserzeichenLesen();
    ASSERT_EQ(zeilen.size(), 3);
    // The rows come back in the order they were listed, so index 2 is the one that got the
    // picture, and row 0 must have stayed empty.
    EXPECT_EQ(zeilen[2].einstellung, "WasserzeichenGrafik:VGFORM3.LST:Kopie2");
    EXPECT_EQ(QImage::fromData(zeilen[2].grafik).size(), bild.size()) << "Abbruch keeps the row's picture";
    EXPECT_TRUE(zeilen[0].grafik.isEmpty());
}

} // namespace
} // namespace zarfin::test
