/*
 * Checks how text, number and date fields are set up with length, format, Enter as Tab and status
 * help, and how bound fields are locked, system colours converted and the shared font applied. The
 * functions under test take their settings from globals such as ZahlenFormate,
 * PfeiltastenVerlassen, BildschirmSchrift and StatushilfeZiel, which the tests fill before the
 * call. Fields are tied to data by their DataField property.
 */
#include "core/windows/Eingabefelder.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/ZahlenFormate.h"
#include "database/FirmenEinstellungen.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

struct Maske {
    // Declared first because members are built in order and the fields take it as their parent,
    // which then also deletes them.
    QWidget w;
    input::TDBText* name = new input::TDBText(&w);
    input::TDBNumber* betrag = new input::TDBNumber(&w);
    input::TDBDate* datum = new input::TDBDate(&w);
    QStringList hilfen;

    Maske() {
        // The formats must exist before ZahlfeldEinrichten below picks entry 0.
        PreisDezimalstellen = 2;
        MengenDezimalstellen = 2;
        ZahlenformateEinrichten();
        auto* l = new QVBoxLayout(&w);
        l->addWidget(name);
        l->addWidget(betrag);
        l->addWidget(datum);
        name->setProperty("DataField", "Suchname");
        betrag->setProperty("DataField", "Betrag");
        betrag->setToolTip("Rechnungsbetrag");
        // Collects the help texts in the order in which the fields get the focus.
        StatushilfeZiel = [this](const QString& t) { hilfen << t; };
        TextfeldEinrichten(name, 5);
        ZahlfeldEinrichten(betrag, 0);
        DatumsfeldEinrichten(datum);
        w.show();
        // A widget has the focus only in an active window, so the tests may start only once
        // activation has happened.
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

} // namespace

TEST(Eingabefelder, SetUpGivesFormatsEnterAsTabAndStatusHelp) {
    Maske m;
    // Entry 0 has two decimals, so 1234.5 is shown as "1.234,50" with the separators of the German
    // locale.
    m.betrag->setValue(1234.5);
    EXPECT_EQ(m.betrag->text(), "1.234,50");
    EXPECT_EQ(m.name->maxLength(), 5);
    EXPECT_EQ(m.datum->displayFormat(), "dd.mm.yyyy");

    m.name->setFocus();
    QTest::keyClicks(m.name, "Meier");
    QTest::keyClick(m.name, Qt::Key_Return);
    // Lets a posted Tab arrive before the focus is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.betrag->hasFocus());
    EXPECT_EQ(m.name->text(), "Meier");
    QTest::keyClick(m.betrag, Qt::Key_Enter);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.datum->hasFocus());
    // The name field has no tooltip and falls back to its DataField. The date field has neither,
    // so its focus adds no third text.
    EXPECT_EQ(m.hilfen, QStringList({"Eingabefeld Suchname", "Rechnungsbetrag"}));

    // F8 empties the field: the value is then missing, not 0.
    QTest::keyClick(m.betrag, Qt::Key_F8);
    EXPECT_EQ(m.betrag->value(), std::nullopt);
}

TEST(Eingabefelder, ArrowOptionAndUnsetFormats) {
    ZahlenformateEinrichten();
    PfeiltastenVerlassen = true;
    input::TDBNumber zahl;
    // An empty entry means that no format is given, so the field keeps the "0.0" set below; index
    // 9 has the same effect.
    ZahlenFormate[5].clear();
    zahl.setEditFormat("0.0");
    ZahlfeldEinrichten(&zahl, 5, "##0 Tg");
    EXPECT_EQ(zahl.arrowExit(), input::InputLine::ArrowsLeave);
    EXPECT_EQ(zahl.editFormat(), "0.0");
    ZahlfeldEinrichten(&zahl, 9);
    EXPECT_EQ(zahl.editFormat(), "0.0");
    EXPECT_EQ(zahl.displayFormat(), "##0 Tg");
    // The option is read at each set-up, so setting up the same field again brings the arrow keys
    // back inside.
    PfeiltastenVerlassen = false;
    ZahlfeldEinrichten(&zahl, 1);
    EXPECT_EQ(zahl.arrowExit(), input::InputLine::ArrowsInside);
    EXPECT_EQ(zahl.editFormat(), "##,###,###,##0;-##,###,###,##0");
}

TEST(Eingabefelder, StatusHelpOrder) {
    QStringList hilfen;
    StatushilfeZiel = [&](const QString& t) { hilfen << t; };
    QLineEdit feld;
    feld.setText("Bonn");
    feld.setProperty("DataField", "Ort");
    // Each call adds a source that outranks the earlier ones: DataField, then Tag, then tooltip,
    // and finally the text passed in.
    EingabefeldFokus(&feld, "");
    feld.setProperty("Tag", "Wohnort");
    EingabefeldFokus(&feld, "");
    feld.setToolTip("Ort des Kunden");
    EingabefeldFokus(&feld, "");
    EingabefeldFokus(&feld, "Eigener Text");
    EXPECT_EQ(hilfen, QStringList({"Eingabefeld Ort", "Eingabefeld Wohnort", "Ort des Kunden", "Eigener Text"}));
    // Getting the focus also selects the whole content, so that typing replaces it.
    EXPECT_EQ(feld.selectedText(), "Bonn");

    QPlainTextEdit mehrzeilig;
    EingabefeldFokus(&mehrzeilig, "");
    EXPECT_EQ(hilfen.size(), 4); // nothing to show: the help stays
}

TEST(Eingabefelder, LockingTouchesOnlyBoundControls) {
    QWidget w;
    auto* gebunden = new QLineEdit(&w);
    // This property is what marks a control as bound; the line edit without it must stay usable.
    gebunden->setProperty("DataField", "Name1");
    auto* frei = new QLineEdit(&w);
    auto* knopf = new QPushButton(&w);
    DatenfelderSperren(&w, true);
    EXPECT_FALSE(gebunden->isEnabled());
    EXPECT_TRUE(frei->isEnabled());
    EXPECT_TRUE(knopf->isEnabled());
    DatenfelderSperren(&w, false);
    EXPECT_TRUE(gebunden->isEnabled());
}

TEST(Eingabefelder, TabulatorWeiterIsAlwaysZero) { EXPECT_EQ(TabulatorWeiter(), 0); }

TEST(Eingabefelder, SystemColours) {
    // Without the high bit the value is a plain colour and passes through unchanged.
    EXPECT_EQ(SystemfarbeUmrechnen(0x00123456), 0x00123456);
    const QColor hervor = QApplication::palette().color(QPalette::Highlight);
    // With the high bit set, the low part is an index into the system colours; 0x0D is the
    // highlight colour. The result has red in the lowest byte, then green, then blue. An unknown
    // index such as 0xFF gives 0.
    EXPECT_EQ(SystemfarbeUmrechnen(long(0x8000000DUL)),
              long(hervor.red()) | long(hervor.green()) << 8 | long(hervor.blue()) << 16);
    EXPECT_EQ(SystemfarbeUmrechnen(long(0x800000FFUL)), 0);
    EXPECT_EQ(SystemfarbeUmrechnen(long(0x40000005UL)), 0);
}

TEST(Eingabefelder, SharedFontAndFieldSizeFromTheRecordset) {
    QWidget fenster;
    auto* name = new input::TDBText(&fenster);
    auto* knopf = new QPushButton(&fenster);
    BildschirmSchrift = {"DejaVu Sans", 13, true};
    SchriftAnwenden(&fenster);
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(knopf)}) {
        EXPECT_EQ(w->font().family(), "DejaVu Sans");
        EXPECT_EQ(w->font().pointSizeF(), 13);
        EXPECT_TRUE(w->font().bold());
    }
    // An empty font name makes the next SchriftAnwenden fill in the application's font.
    BildschirmSchrift = {};
    SchriftAnwenden(&fenster);
    EXPECT_EQ(BildschirmSchrift.name, QApplication::font().family()) << "made with the defaults when missing";

    // Declared before the database and the recordset, so the folder is destroyed after them.
    test::TempDir dir;
    jet::Database db = jet::DBEngine::Workspaces(0).CreateDatabase(dir.file("F.MDB"));
    jet::TableDef t = db.CreateTableDef("Kunden");
    t.Fields().Append(t.CreateField("Suchname", jet::dbText, 30));
    db.TableDefs().Append(t);
    jet::Recordset satz = db.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset);
    name->setProperty("DataField", "Suchname");
    // This overload looks up the field named by DataField in the recordset and takes over its
    // size, here the 30 from the table definition.
    TextfeldEinrichten(satz, name);
    EXPECT_EQ(name->maxLength(), 30);
    name->setProperty("DataField", "Fehlt");
    TextfeldEinrichten(satz, name);
    EXPECT_EQ(name->maxLength(), 30) << "an unknown field leaves the length";
    satz.Close();
    db.Close();
}
