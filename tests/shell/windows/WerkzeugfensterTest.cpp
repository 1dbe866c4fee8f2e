/*
 * Operates the calculator, the value list and the picture window with simulated keys and clicks.
 * Calculator and list deliver their value by typing it into the input that has the focus, or, for
 * the list, through the clipboard; the tests therefore set up an active window with a focused
 * input, let the tool close and run the event loop before they read the input. Every window is
 * built only after the local folder points into a temporary one.
 */
#include "shell/windows/Werkzeugfenster.h"

#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FokusMerken.h"
#include "core/windows/Grafikpopups.h"
#include "core/windows/Suchdialoge.h"
#include "platform/bars/windows/BarView.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/PicturePanel.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBMask.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "shell/Rechner.h"
#include "shell/windows/F6Kopie.h"
#include "shell/windows/GrfAnz.h"
#include "shell/windows/Rechner.h"
#include "support/GridTabellen.h"
#include "support/ModalAntwort.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// The caller's input that takes a typed result, with the focus in an active window.
struct Eingabe {
    QWidget fenster;
    QLineEdit* feld = new QLineEdit(&fenster);
    Eingabe() {
        fenster.show();
        fenster.activateWindow();
        // Without an active window setFocus has no effect on the application's focus, and the tool
        // would find no input to type into.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&fenster));
        feld->setFocus();
    }
    // The caller gives the focus back and returns to the event loop.
    QString nachDemSchließen() {
        fenster.activateWindow();
        feld->setFocus();
        // The typed text arrives through the event queue, so several rounds are run before the
        // field is read.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return feld->text();
    }
};

// Windows read and write their position in ZARFIN.INI of the local folder from construction on.
bool lokalerOrdnerIn(const test::TempDir& dir) {
    LokalerOrdner = dir.path() + "/";
    // The return value exists only so that a fixture can call this from a member initialiser.
    return true;
}

class RechnerFenster : public ::testing::Test {
protected:
    void SetUp() override {
        ZahlenformateEinrichten();
        rechner.show();
    }
    void tippen(const QString& text) { QTest::keyClicks(rechner.Text1, text); }
    void enter() { QTest::keyClick(rechner.Text1, Qt::Key_Return); }
    QString ausdruck() const { return rechner.Text1->toPlainText(); }
    QString ergebnis() const { return rechner.C1Label1->text(); }

    test::TempDir dir;
    // Members are built in the order of declaration: the folder has to be set after dir exists and
    // before rechner reads its position.
    bool ordner = lokalerOrdnerIn(dir);
    Rechner rechner;
};

TEST_F(RechnerFenster, TypedCharactersAreFilteredAndTheResultFollows) {
    // A typed comma becomes a point in the expression, while the result is shown in German format.
    tippen("1,5*2");
    EXPECT_EQ(ausdruck(), "1.5*2");
    EXPECT_EQ(ergebnis(), "3,00");

    // Of these four characters only the plus is let through, and the paste after it is ignored
    // too.
    tippen("a +x");
    QApplication::clipboard()->setText("99");
    QTest::keyClick(rechner.Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ausdruck(), "1.5*2+");
    EXPECT_EQ(ergebnis(), "3,00") << "an incomplete expression keeps the last result";

    // Backspace removes the open plus, leaving 1.5*2; with /3 that gives 1, and times 1234567 the
    // result shows the thousands points.
    QTest::keyClick(rechner.Text1, Qt::Key_Backspace);
    tippen("/3");
    EXPECT_EQ(ergebnis(), "1,00");
    tippen("*1234567");
    EXPECT_EQ(ergebnis(), "1.234.567,00");
}

TEST_F(RechnerFenster, EnterWrapsTheLineAndASecondEnterMovesOn) {
    tippen("2+3");
    // Enter puts the whole expression in brackets, so that what follows applies to all of it: 2+3
    // and then *2 gives 10, not 8.
    enter();
    EXPECT_EQ(ausdruck(), "(2+3)\n");
    tippen("*2");
    EXPECT_EQ(ergebnis(), "10,00");
    enter();
    EXPECT_EQ(ausdruck(), "((2+3)\n*2)\n");
    // Nothing was typed since the line break, so this Enter leaves the text alone and moves the
    // focus to the take-over button.
    enter();
    EXPECT_EQ(ausdruck(), "((2+3)\n*2)\n");
    EXPECT_EQ(rechner.focusWidget(), rechner.commask[1]);

    rechner.commask_Click(2);
    EXPECT_TRUE(ausdruck().isEmpty());
    EXPECT_TRUE(ergebnis().isEmpty());
    // With taking over switched off, the second Enter goes to button 0 instead of button 1.
    rechner.Übernahme(false);
    tippen("(4)");
    enter();
    EXPECT_EQ(ausdruck(), "(4)\n") << "a line that ends with a bracket is not wrapped again";
    enter();
    EXPECT_EQ(rechner.focusWidget(), rechner.commask[0]);
}

// The result goes into the input that had the focus when the calculator opened.
TEST_F(RechnerFenster, TakingOverTypesTheFormattedResultIntoTheCallersInput) {
    // The input must have the focus before the calculator is built, or there would be no target
    // for the result.
    Eingabe eingabe;
    Rechner geöffnet;
    geöffnet.show();
    QTest::keyClicks(geöffnet.Text1, "1000,5*2");
    bool geschlossen = false;
    QObject::connect(&geöffnet, &QDialog::finished, [&] { geschlossen = true; });
    geöffnet.commask_Click(1);
    EXPECT_TRUE(geschlossen);
    // The text arrives as shown in the calculator, with thousands point and two decimals: 1000,5*2
    // gives 2.001,00.
    EXPECT_EQ(eingabe.nachDemSchließen(), "2.001,00");
}

// The calculator opened from an input of each kind as the work windows open it:
// "Übernehmen" types the result before the window manager gives the caller's
// window back; once it is back and the input left, the input holds the result
// (a number its value, in place of the one before). A date takes no amount.
TEST(RechnerÜbernahme, TheResultArrivesInEveryKindOfInput) {
    test::TempDir dir;
    lokalerOrdnerIn(dir);
    ZahlenformateEinrichten();
    QWidget fenster;
    auto* text = new input::TDBText;
    TextfeldEinrichten(text, 0);
    auto* zahl = new input::TDBNumber;
    ZahlfeldEinrichten(zahl, 0);
    auto* betrag = new input::TDBNumber;
    ZahlfeldEinrichten(betrag, 0);
    // The old 500 must be replaced; digits merely added to it would give another number.
    betrag->setValue(500);
    auto* maske = new input::TDBMask;
    maske->setMask("##,##");
    auto* combo = new grid::TDBCombo;
    // The only item is 5,00, so the expected 12,00 has to be accepted as free text.
    combo->setItems({"Wert"}, {{"5,00"}});
    auto* datum = new input::TDBDate;
    DatumsfeldEinrichten(datum);
    datum->setValue(QDate(2026, 12, 14));
    // Takes the focus at the end of each round, because an input settles its value when it is
    // left.
    auto* danach = new QLineEdit;
    auto* spalte = new QVBoxLayout(&fenster);
    for (QWidget* w : std::initializer_list<QWidget*>{text, zahl, betrag, maske, combo, datum, danach})
        spalte->addWidget(w);
    fenster.show();

    // Both the text shown and the stored value are compared, as a number input could show 12,00
    // and still hold its old value. For the combo the inner editor is listed, since that is what
    // has the focus.
    const struct {
        const char* art;
        QWidget* feld;
        bool angeboten;
        std::string gezeigt;
        std::function<QVariant()> wert;
        QVariant erwartet;
    } fälle[] = {
        {"Text", text, true, "12,00", [text] { return QVariant(text->text()); }, "12,00"},
        {"Zahl, leer", zahl, true, "12,00", [zahl] { return zahl->variantValue(); }, 12.0},
        {"Zahl mit Wert", betrag, true, "12,00", [betrag] { return betrag->variantValue(); }, 12.0},
        {"Maske", maske, true, "12,00", [maske] { return QVariant(maske->text()); }, "12,00"},
        {"Kombination", combo->editor(), true, "12,00", [combo] { return QVariant(combo->text()); }, "12,00"},
        {"Datum", datum, false, "14.12.2026", [datum] { return datum->variantValue(); }, QDate(2026, 12, 14)},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.art);
        fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        f.feld->setFocus();
        QApplication::processEvents();
        bool angeboten = false;
        // Must be set up before exec, which blocks until the calculator closes. If taking over is
        // not offered, button 0 is clicked instead, so exec returns in either case.
        test::WennModal<Rechner>([&angeboten](Rechner* rechner) {
            QTest::keyClicks(rechner->Text1, "3*4");
            angeboten = rechner->commask[1]->isEnabled();
            rechner->commask[angeboten ? 1 : 0]->click();
        });
        {
            // Remembers the focus before the calculator takes it; being declared first, it also
            // outlives the calculator.
            const FokusMerken fokus;
            Rechner rechner(&fenster);
            rechner.Übernahme(true);
            rechner.exec();
            fokus.zurückgeben();
        }
        // Events run before the caller's window is activated, so the result is typed while that
        // window may still be inactive.
        QApplication::processEvents();
        fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        EXPECT_EQ(QApplication::focusWidget(), f.feld);
        danach->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(angeboten, f.angeboten);
        EXPECT_EQ(qobject_cast<QLineEdit*>(f.feld)->text().toStdString(), f.gezeigt);
        EXPECT_EQ(f.wert(), f.erwartet) << f.wert().toString().toStdString();
    }
}

TEST(RechnerErgebnis, AmountsBeyondTheCurrencyRangeKeepTheLastResult) {
    ZahlenformateEinrichten();
    // A third is rounded to two decimals; an amount out of range and a division by zero give no
    // result at all, which the window can tell from a text.
    EXPECT_EQ(RechnerErgebnis("1/3"), "0,33");
    EXPECT_FALSE(RechnerErgebnis("1e20"));
    EXPECT_FALSE(RechnerErgebnis("1/0"));
}

class F6KopieFenster : public ::testing::Test {
protected:
    void SetUp() override {
        db = test::gridTabellen(dir.file("werte.mdb"));
        werte = db.OpenRecordset("SELECT Suchname FROM Kunden ORDER BY Suchname", jet::dbOpenSnapshot);
        // A known old content makes it visible when the list empties the clipboard.
        QApplication::clipboard()->setText("alt");
        QObject::connect(&liste, &QDialog::finished, [this] { geschlossen = true; });
    }
    void TearDown() override {
        // The recordset reads from the database and is closed before it.
        werte.Close();
        db.Close();
    }
    QString zeile(int z) const { return liste.TDBGrid1->model()->displayText(z, 0); }
    void taste(Qt::Key k) { QTest::keyClick(liste.TDBGrid1->view(), k); }

    test::TempDir dir;
    bool ordner = lokalerOrdnerIn(dir);
    jet::Database db;
    jet::Recordset werte;
    F6Kopie liste;
    bool geschlossen = false;
};

TEST_F(F6KopieFenster, EnterPutsTheChosenValueOnTheClipboard) {
    // The clipboard is emptied at once, before anything is chosen. After Esc it is still empty, so
    // a caller can tell a cancelled search from a chosen value.
    liste.SucheperClipboard(true);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    liste.Data1(werte);
    liste.show();
    liste.TDBGrid1->setCurrentRow(1);
    taste(Qt::Key_Return);
    EXPECT_TRUE(geschlossen);
    // Two empty strings would make the comparison below pass without a value having been copied.
    EXPECT_FALSE(zeile(1).isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), zeile(1));
}

TEST_F(F6KopieFenster, EscLeavesTheClipboardEmpty) {
    liste.SucheperClipboard(true);
    liste.Data1(werte);
    liste.show();
    taste(Qt::Key_Escape);
    EXPECT_TRUE(geschlossen);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(F6KopieFenster, WithoutTheClipboardADoubleClickTypesTheValue) {
    // The list was built with the fixture, before this input existed, so the target is not settled
    // in its constructor. The list is never shown here and the input keeps the focus.
    Eingabe eingabe;
    liste.SucheperClipboard(false);
    liste.Data1(werte);
    liste.TDBGrid1->setCurrentRow(0);
    emit liste.TDBGrid1->view()->doubleClicked(liste.TDBGrid1->view()->currentIndex());
    EXPECT_TRUE(geschlossen);
    EXPECT_EQ(eingabe.nachDemSchließen(), zeile(0));
    // Empty in this mode as well, although SetUp left "alt" in it.
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST(Werkzeugfenster, ThePictureWindowShowsThePictureAndHelpTextAndClosesOnEsc) {
    test::TempDir dir;
    lokalerOrdnerIn(dir);
    WerkzeugfensterEinrichten();
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::red);
    bool geprüft = false;
    // GrafikfensterAnzeigen returns only when the window closes, so the checks are queued first
    // and run in its event loop; the Escape at their end lets it return.
    QTimer::singleShot(0, [&] {
        auto* fenster = qobject_cast<GrfAnz*>(QApplication::activeModalWidget());
        ASSERT_NE(fenster, nullptr);
        EXPECT_EQ(fenster->windowTitle(), "Grafikanzeige");
        EXPECT_EQ(fenster->VideoSoftElastic1->picture().size(), bild.size());
        EXPECT_EQ(fenster->VideoSoftElastic1->picturePos(), input::PicturePanel::Centred);
        auto* hilfe = qobject_cast<QToolButton*>(fenster->ActiveBar21View->statusPanel("Hilfstext"));
        ASSERT_NE(hilfe, nullptr);
        EXPECT_EQ(hilfe->text(), "Artikelbild");
        EXPECT_FALSE(fenster->ActiveBar21.openBand("msb"));
        // An ASSERT leaves only the lambda. The flag shows the outer test that the checks came
        // this far.
        geprüft = true;
        QTest::keyClick(fenster, Qt::Key_Escape);
    });
    GrafikfensterAnzeigen(bild, input::PicturePanel::Centred, "Artikelbild");
    EXPECT_TRUE(geprüft);
}

} // namespace
