/*
 * Builds real mask areas from built-in, stored and hand-made masks and checks the controls that
 * come out. The state in zustand is filled first, then aufbauen creates the area and MaskeAufbauen
 * places one control for each element on the panel of its page. From there the tests follow
 * geometry at several window sizes, settings, required fields, focus, signals, pictures and fonts,
 * as well as unloading and building again. The area works on the same zustand as the tests, so
 * changes made there take effect at the next build or call. Page n belongs to tab n - 1, and page
 * 0 is the area around the tab strip.
 */
#include "MaskenUmgebung.h"

#include "core/Einstellungen.h"
#include "core/Preise.h"
#include "core/windows/Eingabefelder.h"
#include "core/ZahlenFormate.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "masks/windows/Maskenbereich.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/OptionSet.h"
#include "platform/input/windows/PicturePanel.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBMask.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/log/ErrorLog.h"
#include "platform/pages/windows/TabStrip.h"
#include "platform/system/FileAccess.h"
#include "support/GepflanztesRohr.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// The control an element's type name stands for.
bool istArt(const MaskenElementSatz& e, QWidget* w) {
    // A type name missing from this chain gives false, so a new kind of control fails the check
    // until it is added here.
    const QString& typ = e.SteuerelementTyp;
    if (typ == "TDBText")
        return e.Schalter1 ? qobject_cast<QPlainTextEdit*>(w) != nullptr : qobject_cast<input::TDBText*>(w) != nullptr;
    if (typ == "TDBNumber") return qobject_cast<input::TDBNumber*>(w);
    if (typ == "TDBDate") return qobject_cast<input::TDBDate*>(w);
    if (typ == "TDBMask") return qobject_cast<input::TDBMask*>(w);
    if (typ == "CheckBox") return qobject_cast<QCheckBox*>(w);
    if (typ == "TDBCombo") return qobject_cast<grid::TDBCombo*>(w);
    if (typ == "TDBGrid") return qobject_cast<grid::TDBGrid*>(w);
    if (typ == "SSDBOptSet") return qobject_cast<input::OptionSet*>(w);
    if (typ == "SSDBCommand") return qobject_cast<QPushButton*>(w);
    if (typ == "SSDBData") return qobject_cast<input::RecordNavigator*>(w);
    // The same type name covers two controls: a panel for display texts and a picture frame for
    // the other classes.
    if (typ == "C1Elastic")
        return e.Klasse == ElementKlasse::Anzeige ? qobject_cast<pages::ElasticPanel*>(w) != nullptr
                                                  : qobject_cast<input::PicturePanel*>(w) != nullptr;
    return false;
}

// Left, width and height are fixed. With a height of 6, elements on one page stay apart as long as
// their tops differ by more than that.
MaskenElementSatz element(const QString& klasse, const QString& feld, qint16 seite, float top) {
    MaskenElementSatz e;
    e.Klasse = klasse;
    e.Feld = feld;
    e.Seite = seite;
    e.Left = 30;
    e.Top = top;
    e.Width = 40;
    e.Height = 6;
    return e;
}

// The fixture has the same name as the class it tests, so the latter is written with its namespace
// throughout.
class Maskenbereich : public test::MaskenUmgebung {
protected:
    // The area for a kind, built from the mask in zustand.
    void aufbauen(int stammArt) {
        // A kind outside this table gives an empty table name.
        static const QHash<int, QString> tabellen{{1, "Artikel"}, {2, "Kunden"}, {4, "Textbausteine"}};
        zustand.Maske.StammArt = stammArt;
        zustand.Tabellendefinition = Stammfelder(tabellen.value(stammArt));
        // Takes the place of an area built earlier in the same test.
        bereich = std::make_unique<zarfin::Maskenbereich>(zustand);
        bereich->MaskeAufbauen(true, true);
    }

    void standardmaske(int stammArt, int format) {
        zustand.Maske.StammArt = stammArt;
        zustand.Maske.Maskenformat = format;
        // Has to come before aufbauen, which creates the controls from the elements loaded here.
        MaskeLaden(zustand.Maske);
        aufbauen(stammArt);
    }

    // Every element has its control of the right kind, bound to its field, on
    // its page and at its rectangle; checked page by page, as each is shown.
    void prüfeLagen(const QString& name) {
        const MaskenZustand& m = zustand.Maske;
        int mitSteuerelement = 0;
        for (int seite = 0; seite <= m.SeitenAnzahl; ++seite) {
            if (seite > 0) {
                bereich->C1Tab1()->setCurrentTab(seite - 1);
                // Lets the page change and the layout finish; before that the panel may still have
                // its old size.
                QApplication::processEvents();
            }
            pages::ElasticPanel* panel = bereich->C1ElasticSeite(seite);
            // A failed ASSERT leaves only this method. The calling test goes on, but is marked as
            // failed.
            ASSERT_NE(panel, nullptr);
            for (int k = 1; k <= m.MaskenElementAnzahl; ++k) {
                const MaskenElementSatz& e = m.MaskenElemente[k];
                if (e.Seite != seite) continue;
                SCOPED_TRACE((name + " " + e.Klasse + " " + e.Feld).toStdString());
                QWidget* w = bereich->ElementSteuerelement(k);
                ASSERT_NE(w, nullptr);
                ++mitSteuerelement;
                EXPECT_TRUE(istArt(e, w)) << e.SteuerelementTyp.toStdString();
                EXPECT_EQ(w->parentWidget(), panel);
                EXPECT_FALSE(w->isHidden());
                // Only inputs are bound to the field they are named after. Others may differ:
                // Kundenart, for one, is bound to OPKontoArt.
                if (e.Klasse == ElementKlasse::Eingabe) {
                    EXPECT_EQ(w->property("DataField").toString(), e.Feld);
                }
                // A width of 0 gives no rectangle that could be compared.
                if (e.Width == 0) continue;
                // On a panel 1000 pixels wide, Left 30 and Width 40 put the control at 300 with a
                // width of 400. The tolerances below take up the rounding to whole pixels.
                const QRectF soll = ProzentRechteck(QSizeF(panel->size()), e.Left, e.Top, e.Width, e.Height);
                const QRect ist = panel->placeOf(w);
                EXPECT_NEAR(ist.left(), soll.left(), 1);
                EXPECT_NEAR(ist.top(), soll.top(), 1);
                EXPECT_NEAR(ist.width(), soll.width(), 1.5);
                EXPECT_NEAR(ist.height(), soll.height(), 1.5);
                EXPECT_TRUE(QRect(QPoint(), panel->size()).adjusted(-1, -1, 1, 1).contains(ist));
                // A one-line input shows one text line high in the middle of its place; others fill it.
                const bool einzeilig = w->sizePolicy().verticalPolicy() == QSizePolicy::Fixed;
                EXPECT_NEAR(w->height(), einzeilig ? w->sizeHint().height() : ist.height(), 1.5);
                EXPECT_NEAR(w->geometry().center().y(), ist.center().y(), 1.5);
            }
        }
        // Also catches elements on a page beyond SeitenAnzahl, which the loop over the pages never
        // visits.
        EXPECT_EQ(mitSteuerelement, m.MaskenElementAnzahl);
        // Back to the first tab, so that a second call after a resize starts from the same page.
        bereich->C1Tab1()->setCurrentTab(0);
    }

    MaskenFensterZustand zustand;
    // Declared after zustand and therefore destroyed before it, as the area works on that state.
    std::unique_ptr<zarfin::Maskenbereich> bereich;
};

TEST_F(Maskenbereich, BuiltInAndUserMasksPlaceEveryControlAtTwoWindowSizes) {
    struct Fall {
        const char* name;
        int stammArt;
        int format;
    };
    const Fall fälle[] = {{"Artikel Maximal", 1, 1}, {"Artikel Kompakt", 1, 2}, {"Artikel Minimal", 1, 3},
                          {"Kunden Maximal", 2, 1},  {"Kunden Kompakt", 2, 2},  {"Kunden Minimal", 2, 3},
                          {"Textbausteine", 4, 1}};
    for (const Fall& f : fälle) {
        zustand = {};
        standardmaske(f.stammArt, f.format);
        bereich->show();
        QApplication::processEvents();
        prüfeLagen(f.name);
        bereich->resize(1140, 800);
        QApplication::processEvents();
        prüfeLagen(QString(f.name) + " groß");
        // The area goes before the next round clears zustand, so it never sees the state being
        // emptied under it.
        bereich.reset();
    }
}

TEST_F(Maskenbereich, AUserMaskFileIsBuiltLikeTheBuiltInOnes) {
    MaskenZustand m;
    m.StammArt = 1;
    m.StammName = "Artikel";
    m.Maskenformat = 0;
    m.Benutzermaskendatei = "MaskeArtikelTest.TXT";
    m.MaskenKopf.SeitenTitel = "&1. Allgemeines|&2. Preise";
    // The list already has an unused entry at index 0, so the appended elements are numbered from
    // 1 and Grafik becomes number 7.
    m.MaskenElemente.append({element("Eingabe", "Nummer", 0, 5), element("Eingabe", "Preis", 1, 5),
                             element("Eingabe", "Bestand", 2, 5), element("Anzeige", "Gewinn|VK ./. EK", 2, 15),
                             element("Sonstiges", "Stücklisten", 1, 20), element("Sonstiges", "Videoleiste", 0, 90),
                             element("Eingabe", "Grafik", 1, 40)});
    // The count is kept apart from the list and has to be set by hand after each append.
    m.MaskenElementAnzahl = 7;
    ASSERT_TRUE(MaskeSpeichern(m, {2, 15, 96, 70}));

    zustand.Maske.StammArt = 1;
    zustand.Maske.Maskenformat = 0;
    zustand.Maske.Benutzermaskendatei = m.Benutzermaskendatei;
    MaskeLaden(zustand.Maske);
    ASSERT_EQ(zustand.Maske.MaskenElementAnzahl, 7);
    aufbauen(1);
    // The field Grafik has no input: the element stays without a control.
    EXPECT_EQ(bereich->ElementSteuerelement(7), nullptr);
    // Drops the last element, Grafik, from the count. It has no control, and prüfeLagen asks for
    // one for each counted element.
    zustand.Maske.MaskenElementAnzahl = 6;
    bereich->show();
    QApplication::processEvents();
    prüfeLagen("Benutzermaske");
    bereich->resize(500, 400);
    QApplication::processEvents();
    prüfeLagen("Benutzermaske klein");
    // The tab strip stands at the header's rectangle of page 0.
    const QRectF tab = ProzentRechteck(QSizeF(bereich->size()), 2, 15, 96, 70);
    EXPECT_NEAR(bereich->C1Tab1()->geometry().left(), tab.left(), 1);
    EXPECT_NEAR(bereich->C1Tab1()->geometry().height(), tab.height(), 1.5);
    EXPECT_EQ(bereich->C1Tab1()->tabCount(), 2);
    // Set by the element "Stücklisten", whose grid has the fixed index 0 among the grids.
    EXPECT_TRUE(zustand.Sonderelemente.HatStückliste);
    EXPECT_EQ(bereich->MskGrid(0)->columnSet().caption, "Stückliste");
}

TEST_F(Maskenbereich, ControlsTakeTheirSettings) {
    // Filled before the area is built, so that the currency combo can offer USD further down.
    WechselkursTabelle = {{1, "CHF", 0.95}, {1, "USD", 1.08}};
    zustand.Maske.MaskenKopf.SeitenTitel = "A|B";
    MaskenElementSatz gesperrt = element("Eingabe", "Suchname", 1, 5);
    gesperrt.Eingabesperre = true;
    gesperrt.Textfarbe = 255;
    gesperrt.Beschriftung = "&Suchname";
    gesperrt.ElementHilfstext = "Der Suchname";
    zustand.Maske.MaskenElemente.append({gesperrt, element("Sonstiges", "Kundenart", 1, 15),
                                         element("Sonstiges", "SEPALastschriftMandatArt", 2, 5),
                                         element("Sonstiges", "Währung", 2, 15), element("Sonstiges", "IBANMaske", 2, 25),
                                         element("Sonstiges", "EMailSchalter", 0, 5)});
    zustand.Maske.MaskenElementAnzahl = 6;
    aufbauen(2);
    auto* suchname = qobject_cast<input::TDBText*>(bereich->ElementSteuerelement(1));
    ASSERT_NE(suchname, nullptr);
    EXPECT_TRUE(suchname->isReadOnly());
    // A locked input is left out when moving with Tab, but a click still reaches it, for instance
    // to copy its text.
    EXPECT_EQ(suchname->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(suchname->maxLength(), 50);
    // The colour number has red in its lowest byte: 255 is red 255 with green and blue 0.
    EXPECT_EQ(suchname->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(suchname->property("Tag").toString(), "&Suchname");
    EXPECT_EQ(suchname->toolTip(), "Der Suchname");
    // The panel draws the caption beside the input, so it is asked there and not at the control.
    EXPECT_FALSE(bereich->C1ElasticSeite(1)->childCaptionRect(suchname).isEmpty());

    // These combos are fixed ones with a set index: 3 for the kind of customer, 6 for the SEPA
    // mandate and 0 for the currency.
    grid::TDBCombo* art = bereich->MskCB(3);
    EXPECT_EQ(bereich->ElementSteuerelement(2), art);
    EXPECT_EQ(art->property("DataField").toString(), "OPKontoArt");
    EXPECT_EQ(art->items().size(), 5);
    // The field stores the short code and the combo shows its text.
    art->setBoundText("L");
    EXPECT_EQ(art->text(), "Lieferant");
    grid::TDBCombo* sepa = bereich->MskCB(6);
    EXPECT_EQ(sepa->items().size(), 11);
    EXPECT_EQ(sepa->MaxComboItems, 11);
    sepa->setBoundText("12-Mehrfach-Einzug Ersteinzug (Firmen)");
    EXPECT_EQ(sepa->text(), "12-Mehrfach-Einzug Ersteinzug (Firmen)");
    grid::TDBCombo* währung = bereich->MskCB(0);
    EXPECT_EQ(währung->property("DataField").toString(), "WährungVorgabe");
    währung->setBoundText("USD");
    EXPECT_EQ(währung->text(), "USD");

    auto* iban = qobject_cast<input::TDBMask*>(bereich->ElementSteuerelement(5));
    ASSERT_NE(iban, nullptr);
    EXPECT_EQ(iban->property("DataField").toString(), "BankIBAN");
    // Letters turn upper case, blanks of the user's own are refused.
    QTest::keyClicks(iban, "de89 3704 0044x");
    // The blanks come from the input's mask: the typed ones are dropped, "de" turns into "DE", and
    // the final x lands behind the third group of four.
    EXPECT_TRUE(iban->text().startsWith("DE89 3704 0044 X")) << iban->text().toStdString();

    // A text element's format limits what it takes: the account number only digits.
    MaskenElementSatz konto = element("Eingabe", "BankKontoNr", 2, 35);
    // The format "9" lets only digits through, so "12 34a5" further down ends as "12345".
    konto.Wert1 = "9";
    zustand.Maske.MaskenElemente.append(konto);
    ++zustand.Maske.MaskenElementAnzahl;
    // Unloading deletes the loaded controls, so the pointers to the text and IBAN inputs above
    // must not be used any more.
    bereich->MaskenSteuerelementeEntladen();
    bereich->MaskeAufbauen(true, true);
    auto* kontoNr = qobject_cast<input::TDBText*>(bereich->ElementSteuerelement(7));
    ASSERT_NE(kontoNr, nullptr);
    QTest::keyClicks(kontoNr, "12 34a5");
    EXPECT_EQ(kontoNr->text(), "12345");

    auto* email = qobject_cast<QPushButton*>(bereich->ElementSteuerelement(6));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->toolTip(), "Email an gespeicherte Adresse erstellen");
    // A button without text shows its picture through the icon lookup, and is read by its tip.
    EXPECT_FALSE(email->icon().isNull());
    EXPECT_EQ(email->accessibleName(), "Email an gespeicherte Adresse erstellen");
    // Asked for again, since the rebuild made a new control. Widgets that belong to no element of
    // this mask, like grid 2 or the area itself, give 0.
    EXPECT_EQ(bereich->MaskenElementSuchen(bereich->ElementSteuerelement(1)), 1);
    EXPECT_EQ(bereich->MaskenElementSuchen(bereich->MskGrid(2)), 0);
    EXPECT_EQ(bereich->MaskenElementSuchen(bereich.get()), 0);
}

TEST_F(Maskenbereich, RequiredFieldsStopAtTheFirstEmptyOneAndShowItsPage) {
    zustand.Maske.MaskenKopf.SeitenTitel = "A|B|C";
    MaskenElementSatz vorne = element("Eingabe", "Suchname", 0, 5);
    MaskenElementSatz hinten = element("Eingabe", "Adresse1", 3, 5);
    MaskenElementSatz datum = element("Eingabe", "LetzterUmsatz", 3, 15);
    MaskenElementSatz haken = element("Eingabe", "Liefersperre", 2, 15);
    // Works through pointers so that the flag reaches the variables themselves, before they are
    // copied into the list.
    for (auto* e : {&vorne, &hinten, &datum, &haken}) e->Pflichtfeld = true;
    zustand.Maske.MaskenElemente.append({vorne, haken, hinten, datum});
    zustand.Maske.MaskenElementAnzahl = 4;
    aufbauen(2);
    bereich->show();
    // Focus is only given within an active window, and one of the checks below asks for it.
    bereich->activateWindow();
    QApplication::processEvents();
    auto* suchname = qobject_cast<input::TDBText*>(bereich->ElementSteuerelement(1));
    auto* adresse = qobject_cast<input::TDBText*>(bereich->ElementSteuerelement(3));
    auto* letzter = qobject_cast<input::TDBDate*>(bereich->ElementSteuerelement(4));
    ASSERT_TRUE(suchname && adresse && letzter);

    bool fehlt = false;
    bereich->PflichtfelderPrüfen(fehlt);
    EXPECT_TRUE(fehlt);
    // Three inputs are empty at this point, yet one message appears: the check ends at the first
    // of them.
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, "Das folgende Masken-Element\r\n\r\nEingabe -> Suchname\r\n\r\n"
                                        "enthält noch keinen Inhalt. Bitte korrigieren Sie.");
    // Suchname lies on page 0, which is visible beside each tab, so the tab need not change.
    EXPECT_EQ(bereich->C1Tab1()->currentTab(), 0);

    suchname->setText("Meier");
    dialoge->clear();
    bereich->PflichtfelderPrüfen(fehlt);
    EXPECT_TRUE(fehlt);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->showed("Eingabe -> Adresse1"));
    // Adresse1 is on page 3, hence tab 2. The unticked checkbox on page 2 comes earlier in the
    // list but is not reported, as a tick box counts as filled either way.
    EXPECT_EQ(bereich->C1Tab1()->currentTab(), 2);
    EXPECT_TRUE(adresse->hasFocus());

    adresse->setText("Firma");
    dialoge->clear();
    bereich->PflichtfelderPrüfen(fehlt);
    EXPECT_TRUE(dialoge->showed("Eingabe -> LetzterUmsatz"));
    letzter->setValue(QDate(2026, 1, 2));
    dialoge->clear();
    bereich->PflichtfelderPrüfen(fehlt);
    // The argument held true from the call before, so the method has to reset it and not only set
    // it.
    EXPECT_FALSE(fehlt);
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(Maskenbereich, PresetTextsAddressCopyAndTheTabWalk) {
    zustand.Maske.StammArt = 2;
    MaskeLaden(zustand.Maske);
    // Changed before the build, because the input help decides which control the field gets; with
    // 2 it becomes a combo with preset texts.
    for (MaskenElementSatz& e : zustand.Maske.MaskenElemente)
        if (e.Feld == "Adresse5") e.Eingabehilfe = 2;
    aufbauen(2);
    EinstellungSchreiben("Combo_Kunden_Adresse5_Textvorgaben:", "Deutschland\r\nÖsterreich\r\nSchweiz", true);
    QList<grid::TDBCombo*> combos;
    // Loaded controls count from 1, and the highest index is itself in use, so the loop includes
    // it.
    for (int i = 1; i <= bereich->HöchsterIndex(Steuerelement::MskInpComboFix); ++i)
        combos << static_cast<grid::TDBCombo*>(bereich->Steuerelement(Steuerelement::MskInpComboFix, i));
    grid::TDBCombo* land = nullptr;
    for (grid::TDBCombo* c : combos)
        if (c->property("DataField") == "Adresse5") land = c;
    ASSERT_NE(land, nullptr);
    // The texts were stored after the area was built, so they have to be loaded by hand here.
    bereich->ComboTextvorgabenLaden(land);
    EXPECT_EQ(land->items().size(), 3);
    EXPECT_EQ(land->MaxComboItems, 3);
    QStringList viele;
    for (int i = 0; i < 25; ++i) viele << QString("Land %1").arg(i);
    EinstellungSchreiben("Combo_Kunden_Adresse5_Textvorgaben:", viele.join("\r\n"), true);
    bereich->ComboTextvorgabenLaden(land);
    EXPECT_EQ(land->items().size(), 25);
    // The open list grows with its entries up to 20 rows; with 25 the rest is reached by
    // scrolling.
    EXPECT_EQ(land->MaxComboItems, 20);

    // Gives null for a field without a one-line input. The cast relies on the array MskInp holding
    // no other class.
    const auto eingabe = [&](const QString& feld) -> input::TDBText* {
        for (int i = 1; i <= bereich->HöchsterIndex(Steuerelement::MskInp); ++i) {
            auto* w = static_cast<input::TDBText*>(bereich->Steuerelement(Steuerelement::MskInp, i));
            if (w->property("DataField") == feld) return w;
        }
        return nullptr;
    };
    ASSERT_TRUE(eingabe("Adresse1") && eingabe("Lieferadresse2"));
    eingabe("Adresse1")->setText("Firma Meier");
    eingabe("Lieferadresse2")->setText("bleibt");
    land->setText("Schweiz");
    // With true the copy goes from the main address to the delivery address. Adresse1 fills the
    // empty Lieferadresse1, and the text in Lieferadresse2 stays.
    bereich->AdresseKopieren(true);
    EXPECT_EQ(eingabe("Lieferadresse1")->text(), "Firma Meier");
    EXPECT_EQ(eingabe("Lieferadresse2")->text(), "bleibt");
    // With false it goes the other way, so "bleibt" now arrives in the empty Adresse2.
    bereich->AdresseKopieren(false);
    EXPECT_EQ(eingabe("Adresse2")->text(), "bleibt");

    QSignalSpy laden(bereich.get(), &zarfin::Maskenbereich::UntertabellenLaden);
    bereich->C1Tab1()->setCurrentTab(3);
    EXPECT_EQ(laden.count(), 1);
    // The walk goes through the tabs, each of which would ask for its sub-tables. The lock holds
    // that signal back, so the count stays at 1, and the walk ends on the first tab.
    zustand.UntertabellenSperre = true;
    bereich->KarteiseitenDurchlaufen();
    EXPECT_EQ(laden.count(), 1);
    EXPECT_EQ(bereich->C1Tab1()->currentTab(), 0);
}

// Tab leaves a multi-line text for the next input, as it leaves a one-line one:
// a tab stored in a description would travel into lines, prints and e-invoices.
TEST_F(Maskenbereich, TabLeavesAMultiLineTextWithoutTypingATab) {
    for (int stammArt : {1, 2}) {
        SCOPED_TRACE(stammArt);
        standardmaske(stammArt, 1);
        bereich->resize(1000, 700);
        bereich->show();
        QApplication::setActiveWindow(bereich.get());
        // Without an active window setFocus has no lasting effect, and the focus check at the end
        // would say nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(bereich.get()));
        const QList<QPlainTextEdit*> texte = bereich->findChildren<QPlainTextEdit*>();
        ASSERT_FALSE(texte.isEmpty());
        for (QPlainTextEdit* text : texte) {
            SCOPED_TRACE(text->property("DataField").toString().toStdString());
            // The way from a widget to its page leads over its element number. Page 0 needs no tab
            // change.
            const int seite = zustand.Maske.MaskenElemente[bereich->MaskenElementSuchen(text)].Seite;
            if (seite > 0) bereich->C1Tab1()->setCurrentTab(seite - 1);
            // A read-only text would ignore the typed keys, and the test is about what Tab does in
            // one that can be edited.
            text->setReadOnly(false);
            text->setPlainText("Akku-Bohrschrauber 18 V");
            text->setFocus();
            // setPlainText leaves the caret at the start, so without this " X" would be typed in
            // front of the text.
            text->moveCursor(QTextCursor::End);
            QTest::keyClicks(text, " X");
            QTest::keyClick(text, Qt::Key_Tab);
            EXPECT_EQ(text->toPlainText(), "Akku-Bohrschrauber 18 V X");
            EXPECT_NE(QApplication::focusWidget(), text);
        }
    }
}

TEST_F(Maskenbereich, RightClicksOpenThePopupForTheirPage) {
    standardmaske(1, 1);
    bereich->show();
    QApplication::processEvents();
    QSignalSpy popup(bereich.get(), &zarfin::Maskenbereich::RechtsklickAufSeite);
    QTest::mouseClick(bereich->C1Tab1(), Qt::RightButton, {}, bereich->C1Tab1()->tabRect(0).center());
    QTest::mouseClick(bereich.get(), Qt::RightButton, {}, QPoint(2, 2));
    // The left click must not send the signal; four clicks therefore give three signals.
    QTest::mouseClick(bereich->C1ElasticSeite(1), Qt::LeftButton, {}, QPoint(2, 2));
    bereich->C1Tab1()->setCurrentTab(2);
    QTest::mouseClick(bereich->C1ElasticSeite(3), Qt::RightButton, {}, QPoint(2, 2));
    ASSERT_EQ(popup.count(), 3);
    // The first tab stands for page 1, the area outside the strip for page 0, and the panel of the
    // third tab for page 3.
    EXPECT_EQ(popup[0][0].toInt(), 1);
    EXPECT_EQ(popup[1][0].toInt(), 0);
    EXPECT_EQ(popup[2][0].toInt(), 3);
}

TEST_F(Maskenbereich, UnloadingLeavesOnlyTheWindowsOwnControls) {
    standardmaske(2, 1);
    EXPECT_GT(bereich->HöchsterIndex(Steuerelement::MskInp), 10);
    EXPECT_EQ(bereich->C1Tab1()->tabCount(), 6);
    ASSERT_NE(bereich->C1ElasticSeite(6), nullptr);
    // Sets up by hand what a mask with the discount grid leaves behind: its page, its flag, the
    // visible grid and an element of grid type. Unloading has to undo the first three.
    zustand.Sonderelemente.UntertabellenSeite[7] = 4;
    zustand.Sonderelemente.HatLieferantenRabatte = true;
    bereich->MskGrid(7)->show();
    const int elemente = zustand.Maske.MaskenElementAnzahl;
    zustand.Maske.MaskenElemente.append(element("Sonstiges", "KundenLieferantenRabatte", 4, 5));
    zustand.Maske.MaskenElemente.last().SteuerelementTyp = "TDBGrid";
    zustand.Maske.MaskenElementAnzahl = elemente + 1;
    // A QPointer turns null when its widget is deleted. No events run before the check, so the
    // deletion has to happen at once and not be put off.
    QPointer<QWidget> eingabe = bereich->Steuerelement(Steuerelement::MskInp, 1);
    bereich->MaskenSteuerelementeEntladen();
    EXPECT_TRUE(eingabe.isNull());
    // The highest index is 0 when no control of a kind is loaded, because loaded ones count from
    // 1.
    for (int art = 0; art < SteuerelementArten; ++art)
        EXPECT_EQ(bereich->HöchsterIndex(Steuerelement(art)), 0);
    // The eight grids, seven combos and the record navigator belong to the window itself: they are
    // hidden, not deleted, and serve the next mask again.
    for (int g = 0; g < 8; ++g) EXPECT_TRUE(bereich->MskGrid(g)->isHidden()) << g;
    for (int c = 0; c < 7; ++c) EXPECT_TRUE(bereich->MskCB(c)->isHidden()) << c;
    EXPECT_TRUE(bereich->SSDBData1()->isHidden());
    EXPECT_NE(bereich->C1ElasticSeite(1), nullptr);
    // Panels from page 2 on are created for a mask and go with it; page 1 stays.
    EXPECT_EQ(bereich->C1ElasticSeite(2), nullptr);
    EXPECT_FALSE(zustand.Sonderelemente.HatLieferantenRabatte);
    // -1 stands for no page, since 0 is a valid one.
    EXPECT_EQ(zustand.Sonderelemente.UntertabellenSeite[7], -1);

    // A rebuild of a smaller mask keeps the current tab within its pages.
    bereich->C1Tab1()->setCurrentTab(5);
    zustand.FormGeladen = true;
    zustand.Maske.Maskenformat = 3;
    MaskeLaden(zustand.Maske);
    // Without titles there are no pages, so the strip has to disappear although tab 5 was chosen
    // just before.
    zustand.Maske.MaskenKopf.SeitenTitel.clear();
    bereich->MaskeAufbauen(true, true);
    // Asks relative to the area, because the area itself is never shown here and isVisible would
    // be false in either case.
    EXPECT_FALSE(bereich->C1Tab1()->isVisibleTo(bereich.get()));
    EXPECT_EQ(zustand.Maske.SeitenAnzahl, 0);
}

TEST_F(Maskenbereich, TheArticleCurrencyAndThePictureFileOnceTheWindowHasLoaded) {
    AktuelleHauptwährung = "EUR";
    EinstellungSchreiben("ArtikelMaskeAlternativWährung", "CHF");
    Stammfelder("Artikel");
    QImage bild(4, 4, QImage::Format_RGB32);
    // One colour all over, so a single pixel is enough to recognise the picture.
    bild.fill(Qt::red);
    const QString datei = dir.file("bild.png");
    ASSERT_TRUE(bild.save(datei));
    jet::Recordset satz = HauptDatenbank.OpenRecordset("Artikel", jet::dbOpenDynaset);
    satz.AddNew();
    satz.setValue("Nummer", "A1");
    satz.setValue("GrafikDatei", datei);
    QFile gespeichert(datei);
    ASSERT_TRUE(gespeichert.open(QIODevice::ReadOnly));
    // The record carries the picture twice, as a path and as bytes. The two picture elements each
    // read one of them.
    satz.setValue("Grafik", gespeichert.readAll());
    satz.Update();
    satz.AddNew();
    satz.setValue("Nummer", "A2");
    satz.setValue("GrafikDatei", dir.file("fehlt.png"));
    satz.Update();
    // Ordered by number, so that A1 with its picture comes first and A2 with the missing file
    // follows.
    zustand.Data1 = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel ORDER BY Nummer", jet::dbOpenDynaset);
    zustand.FormGeladen = true;
    zustand.Maske.MaskenElemente.append({element("Sonstiges", "Währung", 0, 5),
                                         element("Sonstiges", "Grafikdateianzeige", 0, 20),
                                         element("Sonstiges", "Grafikanzeige", 0, 40)});
    zustand.Maske.MaskenElementAnzahl = 3;
    aufbauen(1);
    EXPECT_EQ(bereich->MskCB(0)->text(), "CHF");
    // For articles the currency comes from the setting and not from the record, so the combo is
    // bound to no field.
    EXPECT_EQ(bereich->MskCB(0)->property("DataField").toString(), "");
    EXPECT_FALSE(bereich->MskGrafikDatei()->picture().isNull());
    EXPECT_EQ(bereich->MskGrafik()->picture().pixelColor(0, 0), QColor(Qt::red));
    zustand.Data1.MoveNext();
    // Moving in the recordset alone does not change the picture. A file that is not there must
    // clear the old one, or A2 would show the picture of A1.
    bereich->GrafikDateiAnzeigen();
    EXPECT_TRUE(bereich->MskGrafikDatei()->picture().isNull());
}

// The record's picture file is a colleague's word: a pipe he put under that name
// keeps the window from waiting, no picture shows, and the log names the pipe.
TEST_F(Maskenbereich, APipeAsThePictureFileKeepsTheWindowFromWaiting) {
    Stammfelder("Artikel");
    const QString rohrPfad = dir.file("Foto.png");
    // Lies under the very path that the record names, and exists before the area is built and
    // looks for the picture.
    const test::GepflanztesRohr rohr(rohrPfad);
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, GrafikDatei) VALUES ('A1', ?)", jet::dbFailOnError, {rohrPfad});
    zustand.Data1 = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
    zustand.FormGeladen = true;
    zustand.Maske.MaskenElemente.append({element("Sonstiges", "Grafikdateianzeige", 0, 20)});
    zustand.Maske.MaskenElementAnzahl = 1;
    QElapsedTimer dauer;
    dauer.start();
    aufbauen(1);
    // Opening a pipe to read can block until somebody writes to it; a second is ample for a build
    // that does not wait.
    EXPECT_LT(dauer.elapsed(), 1000);
    EXPECT_TRUE(bereich->MskGrafikDatei()->picture().isNull());
    // Has to hold before last() is called, which needs an entry.
    ASSERT_FALSE(errorlog::entries().isEmpty());
    EXPECT_EQ(errorlog::entries().last().text, rohrPfad + " ist " + system::describeName(rohrPfad));
    // The log is shared, so the expected entry is taken out before other tests look at it.
    errorlog::clear();
}

TEST_F(Maskenbereich, PagesFitFontsCombosCalendarsAndAddressRows) {
    standardmaske(2, 1);
    bereich->show();
    QFont schrift("Sans");
    schrift.setPointSizeF(12);
    bereich->setReferenzschrift(schrift);
    QApplication::processEvents();
    EXPECT_EQ(bereich->C1ElasticSeite(1)->font().pointSizeF(), 12);
    // Kundenart sits on page 0 of the customers' largest mask.
    grid::TDBCombo* art = bereich->MskCB(3);
    ASSERT_FALSE(art->isHidden());
    // The new size gives the combo a new width, from which its list is measured again.
    bereich->resize(1000, 700);
    QApplication::processEvents();
    // Widths of the list are in twips. A combo 200 pixels wide, at 15 twips a pixel, gives 1.5 *
    // 200 * 15 + 350 = 4850 for the list and 3000 for its column.
    EXPECT_DOUBLE_EQ(art->DropdownWidth, 1.5 * art->width() * TwipsProPixel + 350);
    EXPECT_EQ(art->list()->columnSet().columns.value(0).width, int(art->width() * TwipsProPixel));
    EXPECT_EQ(art->editor()->font().pointSizeF(), 12);

    // The date inputs of the shown page get calendars by their size.
    for (int i = 1; i <= bereich->HöchsterIndex(Steuerelement::MskDate); ++i) {
        auto* datum = static_cast<input::TDBDate*>(bereich->Steuerelement(Steuerelement::MskDate, i));
        // Inputs on pages not shown have not been fitted yet, so only visible ones are compared.
        if (!datum->isVisible()) continue;
        EXPECT_EQ(datum->calendarSize(),
                  KalenderGröße(QSizeF(datum->width() * 15.0, datum->height() * 15.0), 15, 15));
        EXPECT_EQ(datum->calendarFont().pointSizeF(), 12);
    }

    // The address grids of page 5 show rows of a multi-line address in the panel font.
    bereich->C1Tab1()->setCurrentTab(4);
    QApplication::processEvents();
    grid::TDBGrid* rechnung = bereich->MskGrid(1);
    ASSERT_TRUE(rechnung->isVisible());
    const QFont fenster = bereich->window()->font();
    // Room for 5.1 lines, scaled from the window font to 12 points. With a window font of 10
    // points, 16 pixels high, and 15 twips a pixel, 1.2 * 5.1 * 16 * 15 = 1468.8 is cut to 1468.
    EXPECT_EQ(rechnung->columnSet().rowHeight,
              int(12 / fenster.pointSizeF() * 5.1 * QFontMetrics(fenster).height() * TwipsProPixel));
    EXPECT_EQ(rechnung->font().pointSizeF(), 12);
    EXPECT_EQ(rechnung->columnSet().caption, "Alternative Rechnungsanschriften");
}

TEST_F(Maskenbereich, TheTabStripTellsItsHelpAndMovesOnWithEnter) {
    standardmaske(2, 2);
    QStringList hilfen;
    // Set before the strip gets the focus, since the help text is sent at that moment.
    StatushilfeZiel = [&](const QString& text) { hilfen << text; };
    bereich->show();
    bereich->activateWindow();
    QApplication::processEvents();
    bereich->C1Tab1()->setFocus();
    QApplication::processEvents();
    // value(0) gives an empty string if no help came, so the check fails instead of reading past
    // the list.
    EXPECT_EQ(hilfen.value(0), "Auswahl der Karteiseite");
    QTest::keyClick(bereich->C1Tab1(), Qt::Key_Return);
    QApplication::processEvents();
    // Enter hands the focus on to another control but leaves the chosen page alone.
    EXPECT_FALSE(bereich->C1Tab1()->hasFocus());
    EXPECT_EQ(bereich->C1Tab1()->currentTab(), 0);
}

} // namespace
