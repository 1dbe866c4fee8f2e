/*
 * Checks the dialog that edits the elements of a page, or adds a new one, as mask lines. Existing
 * elements go in through daten as lines separated by CR LF, and Eigenschaft gives the resulting
 * lines back once OK has accepted them. The tests cover refused characters, reordering, number
 * limits and the preset texts of a field, which live in the settings and are written by OK alone.
 * The results are compared as lines or taken apart again with the mask's own parser.
 */
#include "MaskenUmgebung.h"

#include "core/Einstellungen.h"
#include "masks/windows/MaskenElement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

class ElementDialog : public test::MaskenUmgebung {
protected:
    void SetUp() override {
        // An override replaces the base set-up, so it has to be called here, and before the fields
        // are fetched.
        MaskenUmgebung::SetUp();
        felder = Stammfelder("Artikel");
    }

    template <class T> T* teil(const char* name) { return dialog.findChild<T*>(name); }
    void ok() { teil<QPushButton>("Command1_1")->click(); }

    // Gives a complete element on page 1, so that a line made from it differs from another one
    // only in class and field.
    MaskenElementSatz element(const QString& klasse, const QString& feld) {
        MaskenElementSatz e;
        e.Klasse = klasse;
        e.Feld = feld;
        e.Left = 10;
        e.Top = 20;
        e.Width = 30;
        e.Height = 5;
        e.Seite = 1;
        return e;
    }

    Tabellenfelder felder;
    MaskenElement dialog;
};

} // namespace

TEST_F(ElementDialog, OkReturnsEveryLineAndRefusesACaptionThatWouldSplitIt) {
    // The class is written in capitals on purpose: the list shows it as it came, but OK returns it
    // in the spelling of ElementKlasse::Eingabe.
    MaskenElementSatz nummer = element("EINGABE", "Nummer");
    nummer.Beschriftung = "Artikelnummer";
    MaskenElementSatz anzeige = element(ElementKlasse::Anzeige, "Zeile 1|Zeile 2");
    const QString zeilen = MaskenElementZeile(nummer) + "\r\n" + MaskenElementZeile(anzeige);
    dialog.daten(felder, false, 0, "&1-Allgemeines|&2-Sonstiges", 1, zeilen);
    dialog.show();
    auto* seiten = teil<QComboBox>("SeiteNr");
    // Two titles make three entries, as page 0 can be chosen as well. The "&" is dropped from the
    // shown titles.
    ASSERT_EQ(seiten->count(), 3);
    EXPECT_EQ(seiten->itemText(1), "1: 1-Allgemeines");
    EXPECT_EQ(teil<QListWidget>("Elemente")->item(0)->text(), "Nummer -> EINGABE");
    EXPECT_FALSE(teil<QTabWidget>("Register")->isTabEnabled(1));

    // A semicolon separates the fields of a line, so this caption would read back as two fields.
    teil<QLineEdit>("Text1_0")->setText("Nr.; intern");
    ok();
    EXPECT_TRUE(dialoge->showed("das Zeichen \";\" (Semikolon)"));
    EXPECT_TRUE(dialog.isVisible());
    // A refused OK leaves the result empty, not half filled.
    EXPECT_EQ(dialog.Eigenschaft(), "");

    teil<QLineEdit>("Text1_0")->setText("Artikelnummer");
    teil<QListWidget>("Elemente")->setCurrentRow(1);
    // A "|" in the field text of a display element stands for a line break, and the editor shows
    // it as one.
    EXPECT_EQ(teil<QPlainTextEdit>("Text1_6")->toPlainText(), "Zeile 1\nZeile 2");
    ok();
    EXPECT_FALSE(dialog.isVisible());
    // What OK changes by itself: the spelling of the class, and the two empty values of the
    // display element, which come back as "0".
    nummer.Klasse = ElementKlasse::Eingabe;
    anzeige.Wert1 = "0";
    anzeige.Wert2 = "0";
    EXPECT_EQ(dialog.Eigenschaft(), MaskenElementZeile(nummer) + "\r\n" + MaskenElementZeile(anzeige));
}

TEST_F(ElementDialog, DeleteAndMoveChangeTheOrderOfTheLines) {
    QStringList zeilen;
    for (const char* feld : {"Nummer", "Suchname", "Bezeichnung"})
        zeilen << MaskenElementZeile(element(ElementKlasse::Eingabe, feld));
    dialog.daten(felder, false, 0, "Eins", 1, zeilen.join("\r\n"));
    dialog.show();
    // The first row is current from the start. Moving it gives Suchname, Nummer, Bezeichnung, and
    // the selection goes along, so the delete that follows hits Nummer and not the row now on top.
    teil<QPushButton>("Command1_3")->click(); // Nummer down
    teil<QPushButton>("Command1_2")->click(); // and gone
    ok();
    MaskenZustand m;
    ElementeAusZeilen(m, dialog.Eigenschaft());
    ASSERT_EQ(m.MaskenElementAnzahl, 2);
    EXPECT_EQ(m.MaskenElemente[1].Feld, "Suchname");
    EXPECT_EQ(m.MaskenElemente[2].Feld, "Bezeichnung");
}

TEST_F(ElementDialog, NewElementTakesTheFieldsPresetTextsAndWritesThemOnlyOnOk) {
    const QString schlüssel = ComboTextvorgabenSchlüssel(felder.first().QuellTabelle, "Suchname");
    // Stored before the dialog opens, so there are older texts that a refused OK could damage.
    EinstellungSchreiben(schlüssel, "alt 1\r\nalt 2", true);
    dialog.daten(felder, true, 2, "Eins|Zwei", 1, QString());
    // Names the fields already in the mask, each ended by a semicolon. The lower-case "nummer"
    // must count as the field Nummer, as the two hidden rows below show.
    dialog.DatenNeu("nummer;Suchname;", "");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Neues Masken-Element");
    EXPECT_EQ(teil<QComboBox>("SeiteNr")->currentIndex(), 2);
    auto* liste = teil<QListWidget>("List1_0");
    const int alle = liste->count();
    teil<QCheckBox>("VorhElementeAusblenden")->setChecked(true);
    EXPECT_EQ(liste->count(), alle - 2);
    teil<QCheckBox>("VorhElementeAusblenden")->setChecked(false);
    ASSERT_EQ(liste->count(), alle);

    // Selecting the field is what loads its texts. They are stored with CR LF but appear in the
    // editor with a plain line feed.
    liste->setCurrentItem(liste->findItems("Suchname", Qt::MatchExactly).first());
    auto* texte = teil<QPlainTextEdit>("FloskelEingabe");
    EXPECT_EQ(texte->toPlainText(), "alt 1\nalt 2");
    texte->setPlainText("neu|1");
    ok();
    EXPECT_TRUE(dialoge->showed("\"|\" (senkrechter Strich)"));
    // The refusal comes before anything is written, so the old texts are still there.
    EXPECT_EQ(EinstellungLesen(schlüssel, QString(), true), "alt 1\r\nalt 2");
    texte->setPlainText("neu 1\nneu 2");
    ok();
    EXPECT_EQ(EinstellungLesen(schlüssel, QString(), true), "neu 1\r\nneu 2");
    MaskenElementSatz e;
    MaskenElementZerlegen(e, dialog.Eigenschaft());
    EXPECT_EQ(std::tuple(e.Klasse, e.Feld, int(e.Seite)), std::tuple(ElementKlasse::Eingabe, QString("Suchname"), 2));
}

TEST_F(ElementDialog, CancelWritesNoPresetTexts) {
    const QString schlüssel = ComboTextvorgabenSchlüssel(felder.first().QuellTabelle, "Suchname");
    dialog.daten(felder, true, 0, "", 1, QString());
    dialog.show();
    auto* liste = teil<QListWidget>("List1_0");
    liste->setCurrentItem(liste->findItems("Suchname", Qt::MatchExactly).first());
    teil<QPlainTextEdit>("FloskelEingabe")->setPlainText("verworfen");
    teil<QPushButton>("Command1_0")->click();
    EXPECT_EQ(dialog.Eigenschaft(), "");
    // Reading with the default "nichts" gives that default back, which shows that cancelling did
    // not even create the key.
    EXPECT_EQ(EinstellungLesen(schlüssel, QString("nichts"), true), "nichts");
}

TEST_F(ElementDialog, GrenzenEinesZahlenfeldsNurAlsZahlNachDerEinenRegel) {
    dialog.daten(felder, false, 0, "Eins", 1, MaskenElementZeile(element(ElementKlasse::Eingabe, "Preis")));
    dialog.show();
    struct Fall {
        const char* getippt;
        const char* gespeichert;
    };
    // What reads as no number is no limit; "0.125" would have become 125.
    for (const Fall& f : {Fall{"1.000", "1.000"}, Fall{"-2,5", "-2,5"}, Fall{"0.125", ""}, Fall{"12.5", ""},
                          Fall{"1e3", ""}, Fall{"abc", ""}}) {
        // This input ends up in Wert1. "1.000" is kept as typed because the point groups
        // thousands, whereas "12.5" reads as no number and leaves Wert1 empty.
        teil<QLineEdit>("Text1_4")->setText(f.getippt);
        ok();
        MaskenElementSatz e;
        MaskenElementZerlegen(e, dialog.Eigenschaft());
        EXPECT_EQ(e.Wert1, f.gespeichert) << f.getippt;
        // OK has closed the dialog. Showing it again is enough for the next value, since it still
        // holds the element.
        dialog.show();
    }
}
