// The structure dialog as a user works it: the command closes the company file
// and opens it again, a file another session holds is refused with the engine's
// error, the length column takes only 1 to 255 and only in text rows, Cancel
// keeps the edits, OK applies them, and the VAT key button asks and sets.
#include "admin/windows/Strukturen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Workspace.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ModalAntwort.h"
#include "support/OffeneFirma.h"
#include "ui/Befehlsregister.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zarfin::test {
namespace {

// Drives the structure dialog through its buttons and grid cells, on the company file of the base
// fixture. The command tests leave closing and reopening that file to BefehlAusführen; the others
// close it themselves before they build Strukturen. Answers are queued in d before the click that
// raises the question, and d records what was shown. Edits land first in the array StrukturFelder,
// which zeile searches and längeTippen reads back; größe looks in the file itself once OK has
// applied them.
struct Strukturdialog : OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        StrukturenBefehlRegistrieren();
    }
    // A missing row is reported by ADD_FAILURE, which lets the test run on; the 0 returned then
    // means no hit, not row 0.
    static qint64 zeile(const Strukturen& w, const QString& tabelle, const QString& feld) {
        for (qint64 i = 0; i <= w.StrukturFelder.UpperBound(1); ++i)
            if (w.StrukturFelder.Value(i, 0).toString() == tabelle && w.StrukturFelder.Value(i, 1).toString() == feld) return i;
        ADD_FAILURE() << "no row " << feld.toStdString();
        return 0;
    }
    // Types into the length cell of a row as a user does; whether the cell took it.
    static bool längeTippen(Strukturen& w, qint64 z, const QString& text) {
        w.TDBGrid1->setCurrentRow(z);
        w.TDBGrid1->setCurrentColumn(3);
        // The editor opens on the current cell, so row and column are set first. A cell that opens
        // no line edit counts as refused.
        w.TDBGrid1->setEditActive(true);
        auto* zelle = qobject_cast<QLineEdit*>(w.TDBGrid1->cellEditor());
        if (!zelle) return false;
        zelle->selectAll();
        QTest::keyClicks(zelle, text);
        // Ends the typing; whether the length was taken is read from the array, not from the cell.
        w.TDBGrid1->update();
        return w.StrukturFelder.Value(z, 3).toString() == text;
    }
    static long größe(const QString& tabelle, const QString& feld) {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(DatenbankPfad);
        const long g = db.TableDefs()[tabelle].Fields()[feld].Size();
        db.Close();
        return g;
    }
};

TEST_F(Strukturdialog, TheCommandClosesTheCompanyFileWhileTheDialogIsOpenAndOpensItAfter) {
    bool geschlossen = false;
    // Set up before the command, which returns after the dialog has closed; the click on
    // commask[0] in here closes it.
    WennModal<QDialog>([&](QDialog* fenster) {
        geschlossen = !HauptDatenbank.isOpen();
        EXPECT_EQ(fenster->windowTitle(), "Datenstrukturen anpassen");
        static_cast<Strukturen*>(fenster)->commask[0]->click();
    });
    EXPECT_TRUE(BefehlAusführen("Strukturen", {}));
    EXPECT_TRUE(geschlossen);
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(d->shown().empty()) << "closing asks nothing";
}

TEST_F(Strukturdialog, AFileAnotherSessionHoldsIsRefusedWithTheEnginesErrorAndReopened) {
    // Kept open across the command, so the dialog cannot have the file exclusively, while the
    // reopening afterwards works beside it.
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    EXPECT_TRUE(BefehlAusführen("Strukturen", {}));
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "Datenstrukturen anpassen");
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die Zarfin-Datenbank kann nicht exklusiv geöffnet werden."));
    EXPECT_TRUE(d->shown()[0].text.contains("\rNr: 3356\rBeschreibung: "));
    EXPECT_TRUE(HauptDatenbank.isOpen());
    andere.Close();
    ErwarteteFehlerprotokollEinträge(1);
}

TEST_F(Strukturdialog, LengthsAreCheckedCancelKeepsTheEditsAndOkAppliesThem) {
    // The dialog wants the file exclusively, so the program's own connection has to go first.
    DatenbankSchließen();
    Strukturen w;
    w.show();
    ASSERT_TRUE(w.Öffnungsfehler().isEmpty());
    EXPECT_EQ(w.TDBGrid1->model()->rowCount(), w.StrukturFelder.Count(1));
    const qint64 datum = zeile(w, "Vorgang", "WVDatum");
    EXPECT_EQ(w.StrukturFelder.Value(datum, 3).toString(), "Fix");
    EXPECT_FALSE(längeTippen(w, datum, "20")) << "a date's length is fixed";
    // The lock follows the current row: längeTippen has just moved to the date row, and on the
    // text row below the same column takes 12.
    EXPECT_TRUE(w.TDBGrid1->columnSet().columns[3].locked);

    const qint64 text = zeile(w, "Artikel", "Mengeneinheit");
    // 0 and 256 lie just outside the range, abc is no number; the 10 survives the three attempts.
    for (const char* falsch : {"0", "256", "abc"}) EXPECT_FALSE(längeTippen(w, text, falsch)) << falsch;
    EXPECT_EQ(w.StrukturFelder.Value(text, 3).toString(), "10");
    EXPECT_TRUE(längeTippen(w, text, "12"));

    d->answer(dialogs::Answer::Cancel);
    w.commask[1]->click();
    EXPECT_TRUE(w.isVisible());
    // The 12 is still in the array, so the second click applies it without new typing.
    EXPECT_EQ(w.StrukturFelder.Value(text, 3).toString(), "12");
    EXPECT_TRUE(d->shown().back().text.startsWith("Möchten Sie die Speicherung der geänderten Datenstrukturen jetzt vornehmen?\r\r"));

    d->answer(dialogs::Answer::Ok);
    w.commask[1]->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(d->shown().back().title, "Datenstrukturen anpassen");
    EXPECT_EQ(d->shown().back().text,
              "Es wurden folgende Änderungen vorgenommen:\r\rFelder mit geändertem Vorgabewert: 0\rFelder mit geänderter Feldgröße: 1");
    // One edited row gives the count of 1 above, yet the size has changed in both tables.
    EXPECT_EQ(größe("Artikel", "Mengeneinheit"), 12);
    EXPECT_EQ(größe("ProtokollArtikel", "Mengeneinheit"), 12);
}

TEST_F(Strukturdialog, TheVatKeyButtonAsksShowsTheCurrentKeyAndSetsTheNewOne) {
    DatenbankSchließen();
    Strukturen w;
    w.show();
    d->answer(dialogs::Answer::No);
    w.commask[2]->click();
    EXPECT_EQ(d->shown().size(), 1u) << "No ends it";

    d->answer(dialogs::Answer::Yes);
    d->answerText(QStringLiteral("7"));
    w.commask[2]->click();
    EXPECT_EQ(d->shown().back().text, "Bitte geben Sie einen Wert zwischen 0 und 4 ein.");

    // Empties the record, so that the indices below count from this click: 0 the question, 1 the
    // input box, 2 the message.
    d->clear();
    d->answer(dialogs::Answer::Yes);
    d->answerText(QStringLiteral("2"));
    w.commask[2]->click();
    ASSERT_EQ(d->shown().size(), 3u);
    EXPECT_EQ(d->shown()[1].kind, "input");
    EXPECT_EQ(d->shown()[1].title, "Standard-Umsatzsteuerschlüssel");
    EXPECT_EQ(d->shown()[2].text, "Die Vorgabe für den Standard-Umsatzsteuerschlüssel wurde geändert");
    EXPECT_TRUE(w.isVisible());

    d->clear();
    d->answer(dialogs::Answer::Yes);
    // No text stands for a cancelled input box. The question quotes the 2 set before, for three
    // tables, which shows that it was stored.
    d->answerText(std::nullopt);
    w.commask[2]->click();
    EXPECT_TRUE(d->shown()[0].text.contains("- Artikel: 2\r- Vorgang: 2\r- Vorgangszeilen: 2\r"));
    EXPECT_EQ(d->shown().size(), 2u) << "Cancel ends without a message";
    w.commask[0]->click();
}

} // namespace
} // namespace zarfin::test
