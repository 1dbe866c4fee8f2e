// The master-data window as a user meets it: the mask at any window size,
// German captions in the list, the status band of a narrowing search, a key
// that is taken told in words, new customers liable to VAT, the spin and
// calculator buttons and the navigator's page step.
#include "StammFenster.h"

#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBNumber.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace zarfin {
namespace {

// Adds enough customers to the shared window fixture to fill a list, and two helpers that read
// what is visible: the headings of the list and the one-line inputs of the mask. The tests open a
// window for kind 1 (articles) or 2 (customers), change its size, search state or inputs, and
// compare what a user would see with the database behind it.
struct Ansicht : test::StammFenster {
    void SetUp() override {
        StammFenster::SetUp();
        // The loop makes the numbers 10001 to 10040. The test of a number already taken relies on
        // 10007 being among them and on 20000 being free.
        for (int i = 1; i <= 40; ++i)
            HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES (?, ?)", jet::dbFailOnError,
                                   {QStringLiteral("%1").arg(10000 + i), QStringLiteral("Kunde %1").arg(i)});
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, UStSchlüssel) VALUES ('A1', 'Schraube', 1)");
    }
    // Goes from left to right as displayed: logicalIndex turns the visual position into the
    // model's column, and hidden columns are left out.
    QStringList überschriften() const {
        QStringList s;
        const QHeaderView* kopf = f->TDBGrid1->view()->horizontalHeader();
        for (int v = 0; v < kopf->count(); ++v) {
            const int c = kopf->logicalIndex(v);
            if (!kopf->isSectionHidden(c)) s << f->TDBGrid1->view()->model()->headerData(c, Qt::Horizontal).toString();
        }
        return s;
    }
    // The one-line inputs of the mask that are shown, with their element's name.
    QList<QWidget*> einzeilige() const {
        QList<QWidget*> r;
        // A fixed vertical size policy marks a one-line input, and the DataField property marks
        // one that is bound to a field. Visibility is asked relative to the mask, so inputs on a
        // tab page not in front are skipped.
        for (QWidget* w : f->Maskenfläche->findChildren<QWidget*>())
            if (w->sizePolicy().verticalPolicy() == QSizePolicy::Fixed && w->isVisibleTo(f->Maskenfläche) &&
                !w->property("DataField").isNull())
                r << w;
        return r;
    }
};

TEST_F(Ansicht, TheMaskScrollsBelowItsLeastSizeAndOneLineInputsStayOneLineHigh) {
    for (int art : {1, 2}) {
        SCOPED_TRACE(art);
        öffnen(art);
        auto* rollen = f->findChild<QScrollArea*>("Maskenrollbereich");
        ASSERT_TRUE(rollen);
        const QSize least = f->Maskenfläche->minimumSize();
        // Without a real least height the scrolling checks below would prove nothing.
        ASSERT_GT(least.height(), 200);
        // A small window: the area keeps its least size and scrolls.
        f->resize(640, 420);
        // Layouts and scroll ranges settle through posted events, so these have to run before
        // anything is measured.
        QTest::qWait(20);
        EXPECT_GE(f->Maskenfläche->height(), least.height());
        EXPECT_TRUE(rollen->verticalScrollBar()->maximum() > 0);
        for (QWidget* w : einzeilige())
            EXPECT_GE(w->height(), w->sizeHint().height()) << w->objectName().toStdString() << " squeezed";
        // A large one: the area fills it and its inputs are one line high, not stretched.
        f->resize(1900, 1400);
        QTest::qWait(20);
        // A maximum of 0 means that nothing is left to scroll.
        EXPECT_EQ(rollen->verticalScrollBar()->maximum(), 0);
        EXPECT_GT(f->Maskenfläche->height(), least.height());
        const QList<QWidget*> zeilen = einzeilige();
        // An empty list would let the loop below pass without checking a single input.
        ASSERT_FALSE(zeilen.isEmpty());
        for (QWidget* w : zeilen) EXPECT_EQ(w->height(), w->sizeHint().height()) << w->objectName().toStdString();
    }
}

TEST_F(Ansicht, ListHeadingsNameTheFieldsByTheirGermanCaptions) {
    öffnen(2);
    const QStringList s = überschriften();
    // OPKontoNr is the field behind this caption, which is why the raw name must not turn up
    // below.
    EXPECT_TRUE(s.contains("Kunden-Nr")) << s.join(", ").toStdString();
    EXPECT_TRUE(s.contains("Kreditlimit"));
    EXPECT_FALSE(s.contains("OPKontoNr"));
}

// A value wider than its input shows its start, not its end: an IBAN read "04 0044 0532 …".
TEST_F(Ansicht, AValueWiderThanItsInputShowsFromItsStart) {
    // The address comes to 49 characters, and as a parameter its apostrophe needs no doubling. The
    // key 1 sorts before 10001, so this customer is the one shown on opening.
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, BankIBAN) VALUES ('1', 'LANG', ?, "
                           "'DE89370400440532013000')",
                           jet::dbFailOnError, {QStringLiteral("Bäckerei O'Brien & Söhne ").repeated(2).trimmed()});
    öffnen(2);
    ASSERT_EQ(f->Data1.value("OPKontoNr").toString(), "1");
    int gefunden = 0;
    for (QLineEdit* e : f->Maskenfläche->findChildren<QLineEdit*>()) {
        const QString feld = e->property("DataField").toString();
        if (feld != "Adresse1" && feld != "BankIBAN") continue;
        ++gefunden;
        EXPECT_FALSE(e->text().isEmpty()) << qPrintable(feld);
        // A line edit scrolls to keep its cursor in view, so a cursor at 0 means that the
        // beginning of the text is displayed.
        EXPECT_EQ(e->cursorPosition(), 0) << qPrintable(feld);
    }
    // Both inputs must have been met; otherwise a changed field name would skip the checks above
    // unnoticed.
    EXPECT_EQ(gefunden, 2);
}

TEST_F(Ansicht, TheStatusBandNamesTheSearchThatNarrowsTheList) {
    MaskeAllgemein& w = öffnen(2);
    EXPECT_FALSE(w.Filteranzeige->isVisibleTo(&w));
    // Puts the condition straight into the window's search state. The band follows only when the
    // list is queried again, both here and after clearing it.
    w.SuchZustandFenster.suchsql = "Kunden.[Suchname] LIKE '*1*'";
    w.StammlisteAbfragen();
    EXPECT_TRUE(w.Filteranzeige->isVisibleTo(&w));
    EXPECT_TRUE(w.Filteranzeige->text().contains("Datensuche: Kunden.[Suchname] LIKE '*1*'"))
        << w.Filteranzeige->text().toStdString();
    EXPECT_TRUE(w.Filteranzeige->text().contains("Volltextsuche (F8) sucht nur in dieser Auswahl"));
    w.SuchZustandFenster.suchsql.clear();
    w.StammlisteAbfragen();
    EXPECT_FALSE(w.Filteranzeige->isVisibleTo(&w));
}

TEST_F(Ansicht, ANewCustomerIsLiableToVatAndATakenNumberIsToldInWords) {
    MaskeAllgemein& w = öffnen(2);
    // The focus is checked further down, and a widget holds it only in an active window.
    aktivieren();
    // The same tool has two roles: while browsing it starts a new record, during an edit it saves.
    // The later clicks in this test are saves.
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.BearbeitungsModus);
    QCheckBox* ust = nullptr;
    for (QCheckBox* b : w.Maskenfläche->findChildren<QCheckBox*>())
        if (b->property("DataField").toString() == "UStPflichtig") ust = b;
    ASSERT_TRUE(ust);
    EXPECT_TRUE(ust->isChecked()) << "documents of a new customer carry VAT";

    QLineEdit* nummer = eingabe("OPKontoNr");
    ASSERT_TRUE(nummer);
    nummer->setFocus();
    nummer->selectAll();
    QTest::keyClicks(nummer, "10007");
    // Emptied so that the count after the Tab covers only the message raised by leaving the field.
    d->clear();
    // Leaving the input runs the check on the number; 10007 belongs to one of the forty customers,
    // so the focus comes back to the input.
    QTest::keyClick(nummer, Qt::Key_Tab);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
    EXPECT_EQ(d->shown()[0].text, "Die Kunden-Nr \u201E10007\u201C ist bereits vergeben.\r\rBitte geben Sie eine andere Nummer ein.");
    EXPECT_EQ(QApplication::focusWidget(), nummer);

    // Saving says the same once, and no engine box follows.
    d->clear();
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(w.BearbeitungsModus);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die Kunden-Nr"));

    nummer->setText("20000");
    d->clear();
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.BearbeitungsModus) << d->texts().join('\n').toStdString();
    // Reads the table itself, since a checked box alone would not show that the value was stored.
    jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT UStPflichtig FROM Kunden WHERE OPKontoNr = '20000'", jet::dbOpenSnapshot);
    ASSERT_FALSE(satz.Eof());
    EXPECT_TRUE(satz.value("UStPflichtig").toBool());
}

TEST_F(Ansicht, SpinButtonsStepANumberAndThePageButtonsMoveAListful) {
    MaskeAllgemein& w = öffnen(1);
    auto* ust = qobject_cast<input::TDBNumber*>(eingabe("UStSchlüssel"));
    ASSERT_TRUE(ust);
    ASSERT_TRUE(ust->hasSpin()) << "the element asks for spin buttons";
    EXPECT_FALSE(ust->hasDropDown());
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    const double vorher = ust->value().value_or(0);
    ust->spinButton(true)->click();
    EXPECT_EQ(ust->value(), vorher + 1);
    ust->spinButton(false)->click();
    // Two steps down from one above the start end one below it: with the article's 1 that is 2,
    // then 1, then 0.
    ust->spinButton(false)->click();
    EXPECT_EQ(ust->value(), vorher - 1);
    // During an edit this tool ends the edit, so the window is browsing again when the next one
    // replaces it.
    w.ActiveBar21_ToolClick("Schließen");

    MaskeAllgemein& k = öffnen(2);
    const int zeile = k.TDBGrid1->view()->verticalHeader()->defaultSectionSize();
    // A page is as many rows as fit into the visible area, but at least one: 300 pixels at 20 per
    // row would give 15. The second check shows that the step follows a change of the window's
    // size.
    EXPECT_EQ(k.SSDBData1->pageStep(), std::max(1, k.TDBGrid1->view()->viewport()->height() / zeile));
    k.resize(1000, 900);
    QTest::qWait(20);
    EXPECT_EQ(k.SSDBData1->pageStep(), std::max(1, k.TDBGrid1->view()->viewport()->height() / zeile));
}

} // namespace
} // namespace zarfin
