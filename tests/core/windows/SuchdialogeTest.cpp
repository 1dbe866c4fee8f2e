/*
 * Checks what the callers of the search dialog and of the field value list do with the result they
 * get back. Suchdialog and Werteliste stand in for the two windows through global hooks, record
 * what they are offered and return a prepared result. For the value list that result travels over
 * the clipboard: the list puts a text there and FeldwertAuswählen moves it into the input, whose
 * DataField property names the column. The Feldwerte fixture supplies a small table with
 * duplicates, blanks and a Null.
 */
#include "core/windows/Suchdialoge.h"

#include "database/HauptDatenbank.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// The installed search dialog answers with a fixed result and keeps what it was given.
struct Suchdialog {
    SuchDialogAnfrage anfrage;
    int aufrufe = 0;
    // The hook keeps a pointer to this object, so the object must stay where it is until the
    // destructor takes the hook out again.
    explicit Suchdialog(const SuchDialogAntwort& antwort) {
        SuchDialogSetzen([this, antwort](const SuchDialogAnfrage& a) {
            anfrage = a;
            ++aufrufe;
            return antwort;
        });
    }
    ~Suchdialog() { SuchDialogSetzen(nullptr); }
};

// The installed value list takes the row `wahl` (none when -1), or puts `text`
// on the clipboard when one is given, and keeps every value it offered.
struct Werteliste {
    QStringList angeboten;
    explicit Werteliste(int wahl, const QString& text = {}) {
        FeldwertListeSetzen([this, wahl, text](jet::Recordset& werte, const QFont&) {
            // Reading to the end leaves the recordset at Eof. The offered value is the first
            // column.
            for (; !werte.Eof(); werte.MoveNext()) angeboten << werte.value(0).toString();
            // A given text wins over wahl. With -1 and no text the clipboard is not touched, which
            // plays a user who leaves without choosing. A row beyond the list would put an empty
            // text there.
            if (!text.isEmpty())
                QGuiApplication::clipboard()->setText(text);
            else if (wahl >= 0)
                QGuiApplication::clipboard()->setText(angeboten.value(wahl));
        });
    }
    ~Werteliste() { FeldwertListeSetzen(nullptr); }
};

class Feldwerte : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the fields go into the table definition, the definition into the
        // database, and only then can rows be inserted and the recordset opened.
        HauptDatenbank = HauptArbeitsbereich.CreateDatabase(dir.file("ZARFIN.MDB"));
        jet::TableDef t = HauptDatenbank.CreateTableDef("Kunden");
        t.Fields().Append(t.CreateField("Ort", jet::dbText, 40));
        t.Fields().Append(t.CreateField("Notiz", jet::dbMemo));
        t.Fields().Append(t.CreateField("Rabatt", jet::dbDouble));
        t.Fields().Append(t.CreateField("Gesperrt", jet::dbBoolean));
        HauptDatenbank.TableDefs().Append(t);
        // Bonn, the memo a and 2.5 each occur twice to tell distinct lists from complete ones. The
        // last row has only blanks and a Null, and none of the expected lists contains them.
        for (const char* zeile : {"('Bonn', 'a', 2.5, 0)", "('Aachen', 'b', 3, 0)", "('Bonn', 'a', 2.5, -1)",
                                  "('  ', ' ', NULL, 0)"})
            HauptDatenbank.Execute(QString("INSERT INTO Kunden (Ort, Notiz, Rabatt, Gesperrt) VALUES ") + zeile);
        satz = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset);
    }
    void TearDown() override {
        // The recordset belongs to the database, so it is closed first.
        satz.Close();
        HauptDatenbank.Close();
    }

    test::TempDir dir;
    jet::Recordset satz;
};

} // namespace

TEST(Suchdialoge, SearchStateAfterTheDialog) {
    QWidget fenster;
    fenster.setWindowTitle("Kunden");
    jet::Recordset satz;

    {   // cancelled: the state stays, only a negative SuchArt became 0
        // An empty answer is what a cancelled dialog returns.
        Suchdialog dialog({});
        SuchZustand z{-1, 2, QString("alt"), "Ort = 'Bonn'", true};
        // Works in both directions: going in, it asks the dialog to offer search and replace;
        // coming out, it says whether that was chosen. A cancel therefore turns true into false.
        bool ersetzen = true;
        SuchDialogAufrufen(z, satz, &fenster, QFont(), ersetzen);
        EXPECT_EQ(dialog.anfrage.SuchArt, 0);
        EXPECT_EQ(dialog.anfrage.Suchunterart, 2);
        EXPECT_EQ(dialog.anfrage.SuchFldTitel, "Kunden");
        EXPECT_TRUE(dialog.anfrage.SuchVolltext);
        EXPECT_TRUE(dialog.anfrage.SuchenErsetzenAnzeigen);
        EXPECT_EQ(dialog.anfrage.SuchRecset, &satz);
        EXPECT_EQ(z.SuchArt, 0);
        EXPECT_EQ(z.suchsql, "Ort = 'Bonn'");
        EXPECT_EQ(z.Suchwert.toString(), "alt");
        EXPECT_FALSE(ersetzen);
    }
    {   // a search, with search and replace chosen
        Suchdialog dialog({3, 1, QString("Bonn"), "Ort LIKE 'Bonn*'", false, true});
        SuchZustand z{2, 0, {}, {}, true};
        bool ersetzen = false;
        SuchDialogAufrufen(z, satz, &fenster, QFont(), ersetzen);
        EXPECT_FALSE(dialog.anfrage.SuchenErsetzenAnzeigen);
        EXPECT_EQ(z.SuchArt, 3);
        EXPECT_EQ(z.Suchunterart, 1);
        EXPECT_EQ(z.Suchwert.toString(), "Bonn");
        EXPECT_EQ(z.suchsql, "Ort LIKE 'Bonn*'");
        EXPECT_FALSE(z.SuchVolltextForm);
        EXPECT_TRUE(ersetzen);
    }
    {   // switched off
        // A SuchArt of -1 in the answer overrides the rest of it: subkind 4, the condition x and
        // the full text flag are dropped, and the state gets 0, an empty condition and false.
        Suchdialog dialog({-1, 4, QString("x"), "x", true, false});
        SuchZustand z{3, 1, QString("Bonn"), "Ort LIKE 'Bonn*'", true};
        bool ersetzen = false;
        SuchDialogAufrufen(z, satz, &fenster, QFont(), ersetzen);
        EXPECT_EQ(z.SuchArt, -1);
        EXPECT_EQ(z.Suchunterart, 0);
        EXPECT_EQ(z.suchsql, "");
        EXPECT_FALSE(z.SuchVolltextForm);
    }
    SuchZustand ohneDialog{1, 1, QString("v"), "s", false};
    bool ersetzen = false;
    SuchDialogAufrufen(ohneDialog, satz, &fenster, QFont(), ersetzen);
    EXPECT_EQ(ohneDialog.suchsql, "s") << "without a dialog the search counts as cancelled";
}

TEST_F(Feldwerte, TextFieldOffersDistinctValuesAndTakesTheChosenOne) {
    // Counts from 0 in the offered list, which is sorted and free of duplicates: Aachen is 0, Bonn
    // is 1.
    Werteliste liste(1);
    QLineEdit ort;
    ort.setProperty("DataField", "Ort");
    FeldwertAuswählen(ort, satz);
    EXPECT_EQ(liste.angeboten, (QStringList{"Aachen", "Bonn"}));
    EXPECT_EQ(ort.text(), "Bonn");
    // The clipboard only carries the value across and must not keep it afterwards.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(Feldwerte, MemoOffersEveryValueAndNumbersTakeTheValue) {
    {
        Werteliste liste(-1);
        QLineEdit notiz;
        notiz.setText("bleibt");
        notiz.setProperty("DataField", "Notiz");
        FeldwertAuswählen(notiz, satz);
        // A memo column is listed in row order with its duplicates, unlike the text and number
        // columns; the blank memo is still left out.
        EXPECT_EQ(liste.angeboten, (QStringList{"a", "b", "a"}));
        EXPECT_EQ(notiz.text(), "bleibt") << "left without a value";
    }
    // Created after the block above has ended, because the destructor of the first list would
    // otherwise clear this one's hook.
    Werteliste liste(-1, "2,5");
    input::TDBNumber rabatt;
    rabatt.setProperty("DataField", "Rabatt");
    FeldwertAuswählen(rabatt, satz);
    ASSERT_TRUE(rabatt.value().has_value());
    EXPECT_DOUBLE_EQ(*rabatt.value(), 2.5);
    EXPECT_EQ(liste.angeboten, (QStringList{"2.5", "3"}));
}

// The chosen value goes into a number input as a typed number does: by the one
// rule, a text it refuses leaves its value and says why.
TEST_F(Feldwerte, ANumberInputReadsTheChosenTextByTheOneRule) {
    test::ScriptedDialogsScope d;
    // 3 is the value set before each try, so an expected 3 means the text was refused; no accepted
    // text may therefore amount to 3. The point groups thousands, so 1.000 gives 1000 while 12.5
    // and 1.2345 are refused. The comma is the decimal sign, and an exponent is refused too.
    for (const auto& [text, wert] : std::initializer_list<std::pair<const char*, double>>{
             {"1.000", 1000}, {"12,5", 12.5}, {"12.5", 3}, {"1.2345", 3}, {"1e3", 3}}) {
        SCOPED_TRACE(text);
        Werteliste liste(-1, text);
        input::TDBNumber rabatt;
        rabatt.setProperty("DataField", "Rabatt");
        rabatt.setValue(3.0);
        // Drops the messages of the previous round, so that the check below speaks for this text
        // alone.
        d->clear();
        FeldwertAuswählen(rabatt, satz);
        EXPECT_EQ(rabatt.value(), wert);
        // Checks both directions at once: the message must appear for a refused text and must be
        // absent for an accepted one.
        EXPECT_EQ(d->showed(QString("\u201E%1\u201C ist keine Zahl.").arg(text)), wert == 3);
    }
}

TEST_F(Feldwerte, BooleanAndUnboundInputsOfferNothing) {
    // Would take the first row if there were one, so the empty text below does not come from a
    // user who declined.
    Werteliste liste(0);
    QCheckBox gesperrt;
    gesperrt.setProperty("DataField", "Gesperrt");
    FeldwertAuswählen(gesperrt, satz);
    QLineEdit ungebunden;
    FeldwertAuswählen(ungebunden, satz);
    EXPECT_TRUE(liste.angeboten.isEmpty());
    EXPECT_EQ(ungebunden.text(), "");
}
