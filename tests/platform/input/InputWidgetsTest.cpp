#include "platform/input/windows/OptionSet.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBMask.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zarfin::input;

namespace {

const char* const kAmount = "##,###,###,##0.00;-##,###,###,##0.00";

// A window with three inputs in tab order, shown and active.
struct Window {
    QWidget w;
    TDBText* first = new TDBText(&w);
    TDBNumber* number = new TDBNumber(&w);
    TDBDate* date = new TDBDate(&w);

    Window() {
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* i : {static_cast<QWidget*>(first), static_cast<QWidget*>(number), static_cast<QWidget*>(date)})
            layout->addWidget(i);
        number->setEditFormat(kAmount);
        number->setDisplayFormat(kAmount);
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

} // namespace

TEST(TDBNumber, ShowsGermanFormatsAndKeepsNullApartFromZero) {
    Window win;
    win.number->setValue(1234.5);
    EXPECT_EQ(win.number->text(), "1.234,50");
    win.number->setValue(0.0);
    EXPECT_EQ(win.number->text(), "0,00");
    EXPECT_EQ(win.number->value(), 0.0);
    win.number->setValue(std::nullopt);
    EXPECT_EQ(win.number->text(), "");
    EXPECT_TRUE(win.number->variantValue().isNull());

    win.number->setFocus();
    QTest::keyClicks(win.number, "-12,5");
    win.first->setFocus();
    EXPECT_EQ(win.number->value(), -12.5);
    EXPECT_EQ(win.number->text(), "-12,50");
    EXPECT_TRUE(win.number->dataChanged());
}

// A number or date outside its limits is told by the input itself, naming it
// and its limits, whichever way it is left; the typed text and the focus stay there.
TEST(InputLimits, AValueOutsideIsRefusedAndTold) {
    zarfin::test::ScriptedDialogsScope d;
    Window win;
    win.number->setAccessibleName("Fälligtage");
    win.number->setRange(-1.5, 100);
    win.date->setAccessibleName("Lieferdatum");
    win.date->setRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    win.number->setValue(5.0);
    win.date->setValue(QDate(2024, 6, 1));
    const QString zahlBereich = "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: Fälligtage\r"
                                "Minimalwert: -1,5\rMaximalwert: 100\r\rBitte korrigieren Sie die Eingabe!";
    const QString datumBereich = "Die Datumseingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: Lieferdatum\r"
                                 "Minimalwert: 01.01.2024\rMaximalwert: 31.12.2024\r\rBitte korrigieren Sie die Eingabe!";
    enum Weg { Tab, Return, Klick, Übernehmen };
    struct Fall {
        InputLine* input;
        const char* typed;
        bool refused;
        Weg weg;
    };
    const Fall fälle[] = {
        {win.number, "100", false, Tab},         {win.number, "100,01", true, Tab},
        {win.number, "-1,5", false, Return},     {win.number, "-2", true, Return},
        {win.number, "\u22125", true, Klick},    {win.number, "99999", true, Übernehmen},
        {win.date, "31.12.2024", false, Tab},    {win.date, "1.1.2025", true, Tab},
        {win.date, "31.12.2023", true, Return},  {win.date, "1.1.1999", true, Übernehmen},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(QString::fromUtf8(f.typed).toStdString());
        d->clear();
        f.input->setFocus();
        f.input->selectAll();
        // QTest types ASCII only; the minus sign U+2212 is put in as a paste puts it.
        if (const QString text = QString::fromUtf8(f.typed); text.contains(QChar(0x2212))) f.input->insert(text);
        else QTest::keyClicks(f.input, text);
        bool genommen = true;
        switch (f.weg) {
        case Tab: QTest::keyClick(f.input, Qt::Key_Tab); break;
        case Return: QTest::keyClick(f.input, Qt::Key_Return); break;
        case Klick: QTest::mouseClick(win.first, Qt::LeftButton); break;
        case Übernehmen: genommen = f.input->commit(); break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(genommen, f.weg != Übernehmen || !f.refused);
        if (!f.refused) {
            EXPECT_TRUE(d->shown().empty());
            continue;
        }
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].text, f.input == win.date ? datumBereich : zahlBereich);
        EXPECT_EQ(f.input->text(), QString::fromUtf8(f.typed));
        EXPECT_EQ(QApplication::focusWidget(), f.input);
    }
    EXPECT_EQ(win.number->value(), -1.5);
    EXPECT_EQ(win.date->value(), QDate(2024, 12, 31));

    // A value stored before the limits held (a price unit of 0 where it takes 0,001 up)
    // is what the user left, not what he typed: passed over, it stays without a word.
    d->clear();
    win.number->setRange(0.001, 100);
    win.number->setValue(0.0);
    win.number->setDataChanged(false);
    win.number->setFocus();
    QTest::keyClick(win.number, Qt::Key_Tab);
    EXPECT_TRUE(win.number->commit());
    EXPECT_TRUE(d->shown().empty());
    EXPECT_EQ(win.number->value(), 0.0);
    EXPECT_FALSE(win.number->dataChanged());
}

// A refused date, no date at all or outside the limits, keeps its text while the
// user is told, whichever way the input is left; left again as told, the focus
// goes on and the input shows the date the window goes on with.
TEST(InputLimits, ARefusedDateKeepsItsTextWhicheverWayItIsLeft) {
    enum Weg { Tab, ShiftTab, Return, Enter, Klick, Spin, Übernehmen };
    const QString kein = "\u201E%1\u201C ist kein gültiges Datum.\r\rDas Feld \u201ELieferdatum\u201C";
    const QString bereich = "Die Datumseingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: Lieferdatum\r";
    for (const char* getippt : {"31.02.2026", "abc", "1.1.2031"})
    for (Weg weg : {Tab, ShiftTab, Return, Enter, Klick, Spin, Übernehmen}) {
        SCOPED_TRACE(std::string(getippt) + " " + std::to_string(int(weg)));
        zarfin::test::ScriptedDialogsScope d;
        Window win;
        win.date->setAccessibleName("Lieferdatum");
        win.date->setRange(QDate(2020, 1, 1), QDate(2030, 12, 31));
        win.date->setButtons(true, false);
        win.date->setValue(QDate(2026, 3, 1));
        win.date->setFocus();
        win.date->selectAll();
        QTest::keyClicks(win.date, getippt);
        switch (weg) {
        case Tab: QTest::keyClick(win.date, Qt::Key_Tab); break;
        case ShiftTab: QTest::keyClick(win.date, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case Return: QTest::keyClick(win.date, Qt::Key_Return); break;
        case Enter: QTest::keyClick(win.date, Qt::Key_Enter, Qt::KeypadModifier); break;
        case Klick: QTest::mouseClick(win.first, Qt::LeftButton); break;
        case Spin: QTest::mouseClick(win.date->spinButton(true), Qt::LeftButton); break;
        case Übernehmen: EXPECT_FALSE(win.date->commit()); break;
        }
        QApplication::processEvents();
        ASSERT_EQ(d->shown().size(), 1u);
        const QString erwartet = QString::fromUtf8(getippt).startsWith("1.1.") ? bereich : kein.arg(getippt);
        EXPECT_TRUE(d->shown()[0].text.startsWith(erwartet)) << qPrintable(d->shown()[0].text);
        EXPECT_EQ(win.date->text(), getippt);
        EXPECT_EQ(QApplication::focusWidget(), win.date);
        EXPECT_EQ(win.date->value(), QDate(2026, 3, 1));
        QTest::keyClick(win.date, Qt::Key_Tab);
        EXPECT_EQ(d->shown().size(), 1u) << "left again as told, it is not told twice";
        EXPECT_EQ(QApplication::focusWidget(), win.first) << "the focus goes on";
        EXPECT_EQ(win.date->text(), "01.03.2026");
        EXPECT_EQ(win.date->value(), QDate(2026, 3, 1));
    }
}

// A dialog closed by Esc over a refused text closes without a word about an input
// no longer shown, whether the text was told before or not; a date that is one is
// still taken as the dialog closes.
TEST(InputLimits, EscClosesADialogOverARefusedTextWithoutAFurtherWord) {
    struct Fall {
        bool zahl;
        const char* typed;
        bool erstTab;  // told once by Tab before Esc
        std::optional<double> zahlWert;
        std::optional<QDate> datumWert;
    };
    const Fall fälle[] = {
        {false, "31.02.2026", true, 5.0, QDate(2026, 3, 1)},
        {false, "31.02.2026", false, 5.0, QDate(2026, 3, 1)},
        {true, "abc", false, 5.0, QDate(2026, 3, 1)},
        {false, "2.3.2026", false, 5.0, QDate(2026, 3, 2)},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(std::string(f.typed) + (f.erstTab ? " told" : ""));
        zarfin::test::ScriptedDialogsScope d;
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* datum = new TDBDate;
        auto* zahl = new TDBNumber;
        layout->addWidget(datum);
        layout->addWidget(zahl);
        layout->addWidget(new TDBText);
        datum->setValue(QDate(2026, 3, 1));
        zahl->setValue(5.0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        InputLine* feld = f.zahl ? static_cast<InputLine*>(zahl) : datum;
        feld->setFocus();
        feld->selectAll();
        QTest::keyClicks(feld, f.typed);
        if (f.erstTab) {
            QTest::keyClick(feld, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(d->shown().size(), 1u);
            ASSERT_EQ(feld->text(), f.typed);
        }
        QTest::keyClick(feld, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(d->shown().size(), f.erstTab ? 1u : 0u) << d->texts().join('|').toStdString();
        EXPECT_EQ(zahl->value(), f.zahlWert);
        EXPECT_EQ(datum->value(), f.datumWert);
    }
}

// A window that ends its edit over a refused text disables its inputs, which takes the
// focus from the one typed into (Esc or "Abbruch" in a document or a master record): told
// before or not, nothing more is told of an input no longer open, and it shows its value.
TEST(InputLimits, EndingTheEditOverARefusedTextTellsNothing) {
    for (const bool zahl : {false, true})
    for (const bool erstTab : {false, true}) {
        SCOPED_TRACE(std::string(zahl ? "Zahl" : "Datum") + (erstTab ? ", told before" : ""));
        zarfin::test::ScriptedDialogsScope d;
        Window win;
        win.number->setValue(14.0);
        win.date->setValue(QDate(2026, 3, 1));
        InputLine* feld = zahl ? static_cast<InputLine*>(win.number) : win.date;
        const QString gespeichert = feld->text();
        feld->setFocus();
        feld->selectAll();
        QTest::keyClicks(feld, zahl ? "abc" : "31.02.2026");
        if (erstTab) {
            QTest::keyClick(feld, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(d->shown().size(), 1u);
        }
        feld->setEnabled(false);
        QApplication::processEvents();
        EXPECT_EQ(d->shown().size(), erstTab ? 1u : 0u) << d->texts().join('|').toStdString();
        EXPECT_NE(QApplication::focusWidget(), feld);
        EXPECT_EQ(feld->text(), gespeichert);
    }
}

// A click on a tool of a window in the main window's area (a button that takes no focus)
// gives the focus to the window's frame, which hands it back: the input is not left and
// tells nothing, and the tool's command runs at the first click ("Abbruch" ends the edit).
TEST(InputLimits, AClickOnAToolOfItsWindowLeavesNoInput) {
    zarfin::test::ScriptedDialogsScope d;
    QMdiArea bereich;
    auto* inhalt = new QWidget;
    auto* layout = new QVBoxLayout(inhalt);
    auto* zahl = new TDBNumber;
    auto* abbruch = new QToolButton;
    abbruch->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(abbruch);
    layout->addWidget(zahl);
    int geklickt = 0;
    QObject::connect(abbruch, &QToolButton::clicked, [&] {
        ++geklickt;
        zahl->setEnabled(false);
    });
    bereich.addSubWindow(inhalt)->show();
    bereich.resize(600, 400);
    bereich.show();
    QApplication::setActiveWindow(&bereich);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bereich));
    zahl->setValue(5.0);
    zahl->setFocus();
    zahl->selectAll();
    QTest::keyClicks(zahl, "abc");
    QTest::mouseClick(abbruch, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
    EXPECT_EQ(geklickt, 1);
    EXPECT_EQ(zahl->value(), 5.0);
}

// A refused number, outside the limits or no number at all, keeps its text while
// the user is told. Left a second time as it was told, it lets the focus go (a
// click on "Abbruch" still closes the window) and shows the value again that the
// window goes on with; typed anew, it is told anew.
TEST(InputLimits, ARefusalToldOnceLetsTheFocusGoAndTheValueShowsAgain) {
    for (const char* getippt : {"99999", "15o"}) {
        SCOPED_TRACE(getippt);
        zarfin::test::ScriptedDialogsScope d;
        Window win;
        win.number->setRange(0, 9999);
        win.number->setValue(14.0);
        win.number->setFocus();
        win.number->selectAll();
        QTest::keyClicks(win.number, getippt);
        QTest::keyClick(win.number, Qt::Key_Tab);
        ASSERT_EQ(d->shown().size(), 1u);
        ASSERT_EQ(QApplication::focusWidget(), win.number);
        EXPECT_EQ(win.number->text(), getippt);
        QApplication::processEvents();
        QTest::keyClick(win.number, Qt::Key_Tab);
        EXPECT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(QApplication::focusWidget(), win.date);
        EXPECT_EQ(win.number->text(), "14,00");
        EXPECT_EQ(win.number->value(), 14.0);
        EXPECT_TRUE(win.number->commit());
        EXPECT_EQ(d->shown().size(), 1u);
        win.number->setFocus();
        win.number->selectAll();
        QTest::keyClicks(win.number, getippt);
        win.first->setFocus();
        EXPECT_EQ(d->shown().size(), 2u) << "typed anew, it is told anew";
    }
}

TEST(TDBNumber, DisplayFormatWithUnitAppliesOutsideEditing) {
    zarfin::test::ScriptedDialogsScope d;
    Window win;
    win.number->setEditFormat("#0.00");
    win.number->setDisplayFormat("###,##0.00 %");
    win.number->setValue(16.0);
    EXPECT_EQ(win.number->text(), "16,00 %");
    // A window that commits the input after it was left reads the shown text back.
    EXPECT_TRUE(win.number->commit());
    EXPECT_EQ(win.number->value(), 16.0);
    win.number->setFocus();
    EXPECT_EQ(win.number->text(), "16,00");
    EXPECT_TRUE(d->shown().empty());
}

// What the input holds while it is typed, read as leaving it will read it.
TEST(TDBNumber, TheTextBeingTypedReadsAsCommitReadsIt) {
    zarfin::test::ScriptedDialogsScope d;
    Window win;
    win.number->setDisplayFormat("###,##0.00 %");
    win.number->setValue(16.0);
    EXPECT_EQ(win.number->typedValue(), 16.0) << "the shown text is the value";
    win.number->setFocus();
    for (const auto& [text, wert] : std::initializer_list<std::pair<const char*, std::optional<double>>>{
             {"1.000", 1000.0}, {"12,5", 12.5}, {"12,5 %", 12.5}, {"", std::nullopt}, {"12.5", std::nullopt},
             {"1.2345", std::nullopt}, {"0.125", std::nullopt}, {"1e3", std::nullopt}, {"abc", std::nullopt},
             {"5,-", 5.0}, {"5,- %", 5.0}, {"5-", -5.0}}) {
        win.number->selectAll();
        QTest::keyClick(win.number, Qt::Key_Delete);
        QTest::keyClicks(win.number, text);
        EXPECT_EQ(win.number->typedValue(), wert) << text;
    }
    EXPECT_TRUE(d->shown().empty()) << "reading is not leaving";
}

TEST(TDBNumber, WordsTheFormatShowsForAValueReadBackAsThatValue) {
    zarfin::test::ScriptedDialogsScope d;
    Window win;
    win.number->setEditFormat("0");
    win.number->setDisplayFormat("#\\. \\S\\t\\u\\f\\e;;\\a\\u\\s");
    for (const double wert : {0.0, 3.0}) {
        win.number->setValue(wert);
        EXPECT_TRUE(win.number->commit()) << win.number->text().toStdString();
        EXPECT_EQ(win.number->value(), wert);
    }
    EXPECT_TRUE(d->shown().empty());
    // Typed, the same word is no number.
    win.number->setFocus();
    win.number->selectAll();
    QTest::keyClicks(win.number, "aus");
    EXPECT_FALSE(win.number->commit());
    EXPECT_EQ(d->shown().size(), 1u);
}

TEST(InputLine, F8ClearsEveryKindOfInput) {
    Window win;
    win.first->setText("Meier");
    win.number->setValue(5.0);
    win.date->setValue(QDate(2024, 3, 1));
    QTest::keyClick(win.first, Qt::Key_F8);
    QTest::keyClick(win.number, Qt::Key_F8);
    QTest::keyClick(win.date, Qt::Key_F8);
    EXPECT_EQ(win.first->text(), "");
    EXPECT_EQ(win.number->value(), std::nullopt);
    EXPECT_EQ(win.date->value(), std::nullopt);
    EXPECT_TRUE(win.number->dataChanged());
}

TEST(InputLine, EnterGoesToTheWindowsHandlerAndIsSwallowedOnZero) {
    Window win;
    int calls = 0;
    win.first->setEnterHandler([&] {
        ++calls;
        return 0;
    });
    QSignalSpy returns(win.first, &QLineEdit::returnPressed);
    QTest::keyClick(win.first, Qt::Key_Return);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(returns.count(), 0);
}

TEST(InputLine, ArrowsLeaveAtTheEdgesOnlyWhenSwitchedOn) {
    Window win;
    win.number->setValue(7.0);
    win.number->setFocus();
    win.number->setCursorPosition(win.number->text().size());
    QTest::keyClick(win.number, Qt::Key_Right);
    EXPECT_TRUE(win.number->hasFocus());

    win.number->setArrowExit(InputLine::ArrowsLeave);
    win.number->setCursorPosition(1);
    QTest::keyClick(win.number, Qt::Key_Right); // inside: moves the caret
    EXPECT_TRUE(win.number->hasFocus());
    win.number->setCursorPosition(win.number->text().size());
    QTest::keyClick(win.number, Qt::Key_Right);
    EXPECT_TRUE(win.date->hasFocus());

    win.first->setArrowExit(InputLine::ArrowsLeave);
    win.number->setCursorPosition(0);
    win.number->setFocus();
    win.number->setCursorPosition(0);
    QTest::keyClick(win.number, Qt::Key_Left);
    EXPECT_TRUE(win.first->hasFocus());
}

TEST(InputLine, SignalsWhenEntered) {
    Window win;
    QSignalSpy entered(win.date, &InputLine::focusEntered);
    win.date->setFocus();
    EXPECT_EQ(entered.count(), 1);
}

TEST(TDBDate, TakesShortForms) {
    Window win;
    win.date->setFocus();
    QTest::keyClicks(win.date, "1.3.24");
    QTest::keyClick(win.date, Qt::Key_Return);
    EXPECT_EQ(win.date->value(), QDate(2024, 3, 1));
    EXPECT_EQ(win.date->text(), "01.03.2024");
}

// What the input cannot read is refused with a message naming the input by
// its label; the value stays, the focus comes back, nothing is emptied.
TEST(InputLine, TextThatIsNoNumberOrDateIsRefusedWithAWord) {
    zarfin::test::ScriptedDialogsScope d;
    Window win;
    auto* zahlLabel = new QLabel("VK-&Netto:", &win.w);
    zahlLabel->setBuddy(win.number);
    win.number->setAccessibleName("VKNetto");  // a technical name: the label names the input
    win.date->setAccessibleName("Geburtstag");
    win.number->setValue(5.0);
    win.date->setValue(QDate(2024, 6, 1));
    const QString heute = QDate::currentDate().toString("dd.MM.yyyy");
    struct Fall {
        InputLine* input;
        const char* typed;
        QString message; // empty: taken
    };
    const Fall fälle[] = {
        {win.number, "abc", "\u201Eabc\u201C ist keine Zahl.\r\rDas Feld \u201EVK-Netto\u201C nimmt nur Ziffern, ein "
                            "Dezimalkomma und ein Vorzeichen an. Bitte korrigieren Sie die Eingabe!"},
        {win.number, "1,2,3", "\u201E1,2,3\u201C ist keine Zahl."},
        {win.number, "7,5", {}},
        {win.date, "31.02.2026", "\u201E31.02.2026\u201C ist kein gültiges Datum.\r\rDas Feld \u201EGeburtstag\u201C "
                                 "nimmt ein Datum wie " + heute + " an."},
        {win.date, "1.3.26", {}},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.typed);
        d->clear();
        f.input->setFocus();
        f.input->selectAll();
        QTest::keyClicks(f.input, f.typed);
        QTest::keyClick(f.input, Qt::Key_Return);
        if (f.message.isEmpty()) {
            EXPECT_TRUE(d->shown().empty());
            continue;
        }
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_TRUE(d->shown()[0].text.startsWith(f.message)) << qPrintable(d->shown()[0].text);
        // What was typed stays for the user to correct.
        EXPECT_EQ(f.input->text(), QString::fromUtf8(f.typed));
        EXPECT_EQ(QApplication::focusWidget(), f.input);
    }
    EXPECT_EQ(win.number->value(), 7.5);
    EXPECT_EQ(win.date->value(), QDate(2026, 3, 1));

    // Leaving by Tab is refused the same way.
    d->clear();
    win.number->setFocus();
    win.number->selectAll();
    QTest::keyClicks(win.number, "x");
    win.first->setFocus();
    EXPECT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(win.number->value(), 7.5);
    EXPECT_EQ(QApplication::focusWidget(), win.number);
}

TEST(TDBDate, F7OpensTheCalendar) {
    Window win;
    win.date->setFocus();
    QTest::keyClick(win.date, Qt::Key_F7);
    auto* calendar = win.date->findChild<QWidget*>("kalender");
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    calendar->close();
}

TEST(TDBTextAndMask, MaximumLengthAndMask) {
    QWidget w;
    auto* text = new TDBText(&w);
    text->setMaxLength(5);
    auto* mask = new TDBMask(&w);
    mask->setMask("##.##");
    w.show();
    text->setFocus();
    QTest::keyClicks(text, "Meiermann");
    EXPECT_EQ(text->text(), "Meier");
    mask->setFocus();
    mask->setCursorPosition(0);
    QTest::keyClicks(mask, "1a234");
    EXPECT_EQ(mask->text(), "12.34");
}

TEST(TDBText, FormatTakesOnlyItsCharacterClasses) {
    struct Fall {
        const char* format;
        const char* getippt;
        const char* erwartet;
    };
    const Fall fälle[] = {
        {"9", "12a-34", "1234"},         {"A", "Meier 7", "MEIER"},         {"A9", "de89x", "DE89X"},
        {"a", "AbC", "b"},               {"#", "-1.234,5x", "-1.234,5"}, {"9-", "12-3a", "12-3"},
        {"@", "a+b&", "+&"},             {"", "Alles 1!", "Alles 1!"},
    };
    for (const Fall& f : fälle) {
        QWidget w;
        auto* text = new TDBText(&w);
        text->setFormat(f.format);
        w.show();
        text->setFocus();
        QTest::keyClicks(text, QString::fromUtf8(f.getippt));
        EXPECT_EQ(text->text(), QString::fromUtf8(f.erwartet)) << f.format;
    }
}

// An input that goes while its drop-down text area is open (its window closed
// meanwhile) takes the area with it and hears nothing of it as it goes.
TEST(TDBText, GoesWithItsDropDownOpen) {
    auto* w = new QWidget;
    auto* text = new TDBText(w);
    w->show();
    text->setFocus();
    text->openDropDown();
    const QPointer<QWidget> bereich = QApplication::focusWidget();
    ASSERT_TRUE(bereich);
    ASSERT_EQ(bereich->objectName(), "DropDownBereich");
    delete w;
    EXPECT_FALSE(bereich);
}

TEST(TDBMask, LookupTableAndBlanks) {
    QWidget w;
    auto* iban = new TDBMask(&w);
    iban->setLookup("A-Z,0-9", true);
    iban->setAllowSpace(false);
    iban->setMask("???? ????");
    w.show();
    iban->setFocus();
    iban->setCursorPosition(0);
    QTest::keyClicks(iban, "de 8x9-1");
    EXPECT_EQ(iban->text(), "DE8X 91");
}

TEST(TDBMask, AClickBehindTheTypedCharactersTypesOnAfterThem) {
    QWidget w;
    auto* iban = new TDBMask(&w);
    iban->setLookup("A-Z,0-9", true);
    iban->setAllowSpace(false);
    iban->setMask("???? ???? ???? ???? ???? ???? ???? ???? ??");
    iban->resize(300, 25);
    w.show();
    QTest::mouseClick(iban, Qt::LeftButton, {}, QPoint(150, 12));
    QTest::keyClicks(iban, "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(iban->text().trimmed(), "DE89 3704 0044 0532 0130 00");
    QTest::mouseClick(iban, Qt::LeftButton, {}, QPoint(290, 12));
    QTest::keyClicks(iban, "12");
    EXPECT_EQ(iban->text().trimmed(), "DE89 3704 0044 0532 0130 0012");
    // A click among the typed characters stays where it is.
    QTest::mouseClick(iban, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_GT(iban->cursorPosition(), 0);
    EXPECT_LT(iban->cursorPosition(), 5);
}

TEST(OptionSet, ValueIsTheChosenButtonsValue) {
    OptionSet set;
    set.addOption("Z&ahlung", "A");
    set.addOption("&Betreff", "B");
    set.addOption("A&ufschlagzeile", "+");
    EXPECT_EQ(set.index(), -1);
    EXPECT_TRUE(set.value().isNull());
    QSignalSpy geändert(&set, &OptionSet::valueChanged);
    set.button(2)->click();
    EXPECT_EQ(set.value().toString(), "+");
    EXPECT_EQ(geändert.count(), 1);
    set.setValue("B");
    EXPECT_EQ(set.index(), 1);
    set.setValue("X");
    EXPECT_EQ(set.index(), -1);
    set.setValue(QVariant());
    EXPECT_EQ(set.index(), -1);
}

TEST(RecordNavigator, ButtonsAskForMovesByRecordOrPage) {
    RecordNavigator navigator;
    navigator.setPageStep(12);
    QSignalSpy bewegt(&navigator, &RecordNavigator::Move);
    for (auto teil : {RecordNavigator::Next, RecordNavigator::PreviousPage, RecordNavigator::Last})
        navigator.button(teil)->click();
    ASSERT_EQ(bewegt.count(), 3);
    EXPECT_EQ(bewegt[0], QVariantList({int(RecordNavigator::Next), 1}));
    EXPECT_EQ(bewegt[1], QVariantList({int(RecordNavigator::PreviousPage), -12}));
    EXPECT_EQ(bewegt[2], QVariantList({int(RecordNavigator::Last), 1}));
}

// The caption keeps its lines whole, in a narrow window too: a number cut at its
// end would read as another record's.
TEST(RecordNavigator, CaptionKeepsItsLinesWhole) {
    QWidget fenster;
    auto* leiste = new QHBoxLayout(&fenster);
    auto* navigator = new RecordNavigator(&fenster);
    leiste->addWidget(navigator, 1);
    leiste->addWidget(new TDBDate(&fenster));
    const QString text = "Rechnung  R-1  vom: 13.12.2026\r\nKunde: 20001 Müller & Söhne GmbH";
    navigator->setCaption(text);
    fenster.resize(900, 60);
    fenster.show();
    QApplication::processEvents();
    QLabel* label = navigator->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const int nötig = label->fontMetrics().horizontalAdvance("Kunde: 20001 Müller & Söhne GmbH");
    EXPECT_GE(label->contentsRect().width(), nötig);
    fenster.resize(330, 60);
    QApplication::processEvents();
    EXPECT_GE(label->contentsRect().width(), nötig);
    EXPECT_EQ(label->text(), "Rechnung  R-1  vom: 13.12.2026\nKunde: 20001 Müller & Söhne GmbH");
    EXPECT_EQ(navigator->caption(), text) << "the whole caption stays for the messages that quote it";
}
