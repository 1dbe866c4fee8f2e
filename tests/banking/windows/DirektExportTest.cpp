// The direct-debit dialogs offscreen as a user meets them: the values at load,
// the state of the payment file, the sender choice, the colours and the export
// button as inputs change, the export with its message, and the settings.
#include "banking/LastschriftFixture.h"
#include "banking/windows/BankBefehle.h"
#include "banking/Lastschriftaufruf.h"
#include "banking/SepaLastschrift.h"
#include "banking/windows/DTADirektExport.h"
#include "banking/windows/DTADirektExportSEPA.h"
#include "core/Einstellungen.h"
#include "database/KundeFinden.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBMask.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zarfin {
namespace {

// Compares both palette roles, so a field counts as red only when the base is pure red and the
// text pure white. The colour is read from the palette, not from a rendered picture.
bool rot(const QWidget* feld) {
    return feld->palette().color(QPalette::Base) == QColor(255, 0, 0) &&
           feld->palette().color(QPalette::Text) == QColor(255, 255, 255);
}

// Owns the one SEPA dialog of a test in w. References returned by öffnen end with w.reset() or
// with the next call of öffnen, so a test that opens a second dialog needs a new reference.
struct Dialog : test::LastschriftFirma {
    std::unique_ptr<DTADirektExportSEPA> w;

    // The settings are written before a dialog exists. A test can therefore replace the payment
    // file or the sender first and then call öffnen, which loads what is stored by then.
    void SetUp() override {
        LastschriftFirma::SetUp();
        EinstellungSchreiben("DTADirektSEPAMDB", pelmox);
        EinstellungSchreiben("DTADirektSEPAAbsender", "2");
    }
    // GoogleTest destroys the fixture's members after TearDown. Without the reset the dialog would
    // still be alive while the base class takes its data down.
    void TearDown() override {
        w.reset();
        LastschriftFirma::TearDown();
    }
    // Sets the clock before the invoice is handed over, so loading already sees the fixed day. The
    // day matters because an empty BIC is judged by it; the default lies well after the change of
    // February 2014.
    DTADirektExportSEPA& öffnen(const QDate& heute = QDate(2026, 12, 14)) {
        w = std::make_unique<DTADirektExportSEPA>();
        w->setHeute([heute] { return heute; });
        w->daten(rechnung);
        w->show();
        w->activateWindow();
        // hasFocus() is true only in an active window, so the focus checks of the tests depend on
        // this wait. It has to be EXPECT, because ASSERT returns without a value and would not
        // compile in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return *w;
    }
    // Searches the child widgets at all depths and sorts their names, so the expected lists do not
    // depend on the order in which the dialog creates its inputs.
    QStringList rote() const {
        QStringList namen;
        for (QWidget* feld : w->findChildren<QWidget*>())
            if (rot(feld)) namen << feld->objectName();
        namen.sort();
        return namen;
    }
};

// The text key and the bank tick are stored before opening and must reappear. ReferenzSpeichern is
// not stored here and stays unticked.
TEST_F(Dialog, OpensWithInvoiceCustomerSettingsAndTheSendersOfThePaymentFile) {
    EinstellungSchreiben("DTADirektSEPATextschlüssel", "SEPA1");
    EinstellungSchreiben("DTADirektSEPABankspeichern", "1");
    DTADirektExportSEPA& f = öffnen();
    EXPECT_EQ(f.windowTitle(), "Export nach Pelmox");
    EXPECT_EQ(f.MskText[0]->text(), "Erika Mustermann");
    EXPECT_EQ(f.MskText[1]->text(), "MAND-0009");
    EXPECT_EQ(f.MskText[2]->text(), "SEPA1");
    EXPECT_EQ(f.MskText[3]->text(), "COBADEFF");
    // The input shows the IBAN in groups of four, and trimmed() drops blanks at the ends.
    // Eingaben() must return it without the blanks in between as well.
    EXPECT_EQ(f.MskIBAN->text().trimmed(), "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(f.Eingaben().iban, "DE89370400440532013000");
    // The purpose is shown with its placeholders unfilled. They are replaced during the export,
    // where this text becomes "Rg 4711 vom 03.03.24".
    EXPECT_EQ(f.MskText[5]->text(), "Rg {Vorgang.IdentNr} vom {Vorgang.VorgangsDatum}");
    EXPECT_EQ(f.MskZahl->text(), "119,50");
    EXPECT_EQ(f.MandatDatum->text(), "15.01.2024");
    EXPECT_EQ(f.MandatArt->currentText(), "3-Mehrfach-Einzug Folgeeinzug (Basis)");
    EXPECT_EQ(f.DTADatenbank->text(), pelmox);
    EXPECT_EQ(f.AbsenderNr->currentText(), "Nr: 2 Zarfin GmbH Bank: Sparkasse Kto: DE89370400440532013000");
    EXPECT_TRUE(f.AbsenderNr->isEnabled());
    EXPECT_TRUE(f.BLZPrüfen->isChecked());
    EXPECT_TRUE(f.BankSpeichern->isChecked());
    EXPECT_FALSE(f.ReferenzSpeichern->isChecked());
    EXPECT_TRUE(rote().isEmpty()) << rote().join(' ').toStdString();
    EXPECT_TRUE(f.Command1[1]->isEnabled());

    // The status band names the entered input.
    f.MskText[3]->setFocus();
    EXPECT_EQ(f.msb->text(), "Eingabefeld: BIC");
    f.BLZPrüfen->setFocus();
    EXPECT_EQ(f.msb->text(), "Internationale Bankleitzahl (BIC) vor dem Speichern prüfen");
}

TEST_F(Dialog, ThePaymentFileStateShowsInTheLabelAndTheFocusGoesToAuswählen) {
    const QString fehlt = dir.file("FEHLT.MDB");
    const QString kaputt = dir.write("KAPUTT.MDB", "kein Datenbankinhalt");
    struct Fall {
        QString pfad;
        QString beschriftung;
    };
    // Covers an empty path, a path without a file and a file that is no database. The last label
    // is compared by its start only, since the path or error text after it varies.
    for (const Fall& fall : {Fall{"", "<noch nicht eingestellt>"}, Fall{fehlt, "<nicht vorhanden> " + fehlt},
                             Fall{kaputt, "<Fehler beim Öffnen: "}}) {
        EinstellungSchreiben("DTADirektSEPAMDB", fall.pfad);
        DTADirektExportSEPA& f = öffnen();
        EXPECT_TRUE(f.DTADatenbank->text().startsWith(fall.beschriftung)) << f.DTADatenbank->text().toStdString();
        EXPECT_FALSE(f.AbsenderNr->isEnabled());
        // The one remaining row is the hint row at index 0, because no senders could be read from
        // the file.
        EXPECT_EQ(f.AbsenderNr->count(), 1);
        EXPECT_TRUE(f.Command1[2]->hasFocus());
        // The stored sender 2 still counts: inputs and button are enabled.
        EXPECT_TRUE(f.MskText[0]->isEnabled());
        // Drops the dialog before the next pass. Otherwise make_unique would build the new one
        // while the old one still exists.
        w.reset();
    }
}

TEST_F(Dialog, TheHintRowDisablesInputsAndButtonAndIsStoredOnClosing) {
    DTADirektExportSEPA& f = öffnen();
    f.AbsenderNr->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user. The
    // signal is therefore raised by hand, after the index is set.
    emit f.AbsenderNr->activated(0);
    for (QWidget* feld : std::initializer_list<QWidget*>{f.MskText[0], f.MskIBAN, f.MskZahl, f.MandatDatum, f.MandatArt})
        EXPECT_FALSE(feld->isEnabled()) << feld->objectName().toStdString();
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // The hint row is stored as -1, not as its index 0, and replaces the sender 2 written in
    // SetUp.
    EXPECT_EQ(EinstellungLesen("DTADirektSEPAAbsender"), "-1");
    EXPECT_FALSE(f.exportiert());
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    EXPECT_TRUE(zeilen(db, "Zahlungen").isEmpty());
    db.Close();
}

TEST_F(Dialog, ColoursAndTheButtonFollowWhatTheUserTypes) {
    // The last day on which an empty BIC is still refused; the second dialog below opens one day
    // later.
    DTADirektExportSEPA& f = öffnen(QDate(2014, 1, 31));
    f.MskText[0]->setFocus();
    f.MskText[0]->selectAll();
    QTest::keyClick(f.MskText[0], Qt::Key_Delete);
    EXPECT_EQ(rote(), QStringList({"MskText_0"}));
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    QTest::keyClicks(f.MskText[0], "Erika");
    EXPECT_TRUE(rote().isEmpty());
    EXPECT_TRUE(f.Command1[1]->isEnabled());

    // An empty BIC with a German IBAN is valid only from 1 February 2014.
    f.MskText[3]->clear();
    // clear() is a change by code, not by keys, and the colour must follow at once, without the
    // input being left.
    EXPECT_EQ(rote(), QStringList({"MskText_3"}));
    // f is dangling from here on, so the rest of the test works with g.
    w.reset();
    DTADirektExportSEPA& g = öffnen(QDate(2014, 2, 1));
    g.MskText[3]->clear();
    EXPECT_TRUE(rote().isEmpty());
    // A BIC has 8 or 11 characters. These are 9 and turn red; the 11 set afterwards are valid, so
    // that the later lists can name MskZahl alone.
    QTest::keyClicks(g.MskText[3], "COBADEFFX");
    EXPECT_EQ(rote(), QStringList({"MskText_3"}));
    g.MskText[3]->setText("COBADEFFXXX");

    // Letters are no amount: red at once, refused with a word when the input is left, which keeps
    // them for the user to correct; its amount stays.
    const std::optional<double> betrag = g.MskZahl->value();
    g.MskZahl->setFocus();
    g.MskZahl->selectAll();
    QTest::keyClicks(g.MskZahl, "ab");
    EXPECT_EQ(rote(), QStringList({"MskZahl"}));
    EXPECT_FALSE(g.Command1[1]->isEnabled());
    // Emptied first, so the message found below can only come from leaving the input.
    d->clear();
    QTest::keyClick(g.MskZahl, Qt::Key_Tab);
    EXPECT_TRUE(d->showed("\u201Eab\u201C ist keine Zahl.")) << d->texts().join('\n').toStdString();
    d->clear();
    EXPECT_EQ(g.MskZahl->text(), "ab");
    EXPECT_EQ(g.MskZahl->value(), betrag);
    EXPECT_EQ(rote(), QStringList({"MskZahl"}));
    // 0 is no amount to collect; a German amount is.
    g.MskZahl->setFocus();
    g.MskZahl->selectAll();
    QTest::keyClicks(g.MskZahl, "0");
    EXPECT_EQ(rote(), QStringList({"MskZahl"}));
    g.MskZahl->selectAll();
    QTest::keyClicks(g.MskZahl, "1.234,56");
    QTest::keyClick(g.MskZahl, Qt::Key_Tab);
    EXPECT_EQ(g.MskZahl->text(), "1.234,56");
    // The German text has a point between thousands and a comma before the cents, while
    // Currency::fromString is given a decimal point. Both must name the same amount.
    EXPECT_EQ(g.Eingaben().betrag, jet::Currency::fromString("1234.56"));
    EXPECT_TRUE(g.Command1[1]->isEnabled());

    // The mandate date takes a German date; keypad + and - move it by a day.
    g.MandatDatum->setFocus();
    g.MandatDatum->selectAll();
    // Leaving the input completes the date: 1.3.24 gets leading zeros and a four-digit year.
    QTest::keyClicks(g.MandatDatum, "1.3.24");
    QTest::keyClick(g.MandatDatum, Qt::Key_Tab);
    EXPECT_EQ(g.MandatDatum->text(), "01.03.2024");
    QTest::keyClick(g.MandatDatum, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(g.MandatDatum->text(), "02.03.2024");
    // Two steps back from 02.03.2024 cross the month's end and land on the 29th, as 2024 is a leap
    // year.
    QTest::keyClick(g.MandatDatum, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(g.MandatDatum, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(g.MandatDatum->text(), "29.02.2024");

    // Enter moves on like Tab.
    g.MskText[0]->setFocus();
    QTest::keyClick(g.MskText[0], Qt::Key_Return);
    // Delivers events still queued after the key, so the focus is checked once the move is done.
    QApplication::sendPostedEvents();
    EXPECT_TRUE(g.MskText[1]->hasFocus());
}

// The amount being typed is read as the input will take it, by the one rule of
// typed numbers: a point only between groups of three, no exponent; what the
// input will refuse is no amount, so the export cannot go with it.
TEST_F(Dialog, TheAmountBeingTypedIsReadByTheOneRule) {
    DTADirektExportSEPA& f = öffnen();
    // In the refused texts the point is followed by one digit or by four, or, in 0.125, by three
    // after a leading zero. 1.000 is one thousand, not one.
    const struct {
        const char* getippt;
        const char* betrag; // none when it is no amount
    } fälle[] = {
        {"12,5", "12.5"}, {"1.000", "1000"}, {"1.234,56", "1234.56"},
        {"12.5", nullptr}, {"1.2345", nullptr}, {"0.125", nullptr}, {"1e3", nullptr}, {"2 x 5", nullptr},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.getippt);
        f.MskZahl->setFocus();
        f.MskZahl->selectAll();
        QTest::keyClicks(f.MskZahl, QString::fromUtf8(fall.getippt));
        // Read while the focus is still in the input, before any Tab. Amount, colour and button
        // must agree for each text, or an export could start with a number the input later
        // refuses.
        EXPECT_EQ(f.Eingaben().betrag, fall.betrag ? std::optional(jet::Currency::fromString(fall.betrag)) : std::nullopt);
        EXPECT_EQ(rote().contains("MskZahl"), !fall.betrag);
        EXPECT_EQ(f.Command1[1]->isEnabled(), fall.betrag != nullptr);
    }
    f.MskZahl->selectAll();
    QTest::keyClicks(f.MskZahl, "119,50");
    QTest::keyClick(f.MskZahl, Qt::Key_Tab);
    EXPECT_TRUE(f.Command1[1]->isEnabled());
}

TEST_F(Dialog, ExportWritesTheOrderMarksTheInvoiceAndCloses) {
    DTADirektExportSEPA& f = öffnen();
    // This tick causes both the KundenVario row and the stored "1" checked below.
    f.ReferenzHistorie->setChecked(true);
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.exportiert());
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    EXPECT_EQ(zeilen(db, "Verwendungszweck"),
              QStringList({"ZahlungNr=1;ZeilenNr=1;Verwendungszweck=Rg 4711 vom 03.03.24;OPBetrag=119.5;"
                           "Zahlungsbetrag=119.5"}));
    db.Close();
    // The recordset was open before the export wrote its mark, so it must be read again to show
    // it.
    daten.Requery();
    EXPECT_TRUE(daten.value("TolvuExport").toBool());
    // The history keeps the amount as German text, 119,50, whereas the payment file holds the
    // number 119.5. The purpose is stored with its placeholders filled.
    EXPECT_EQ(zeilen(HauptDatenbank, "KundenVario").value(0),
              "LfdNr=1;KundenNr=10004;Variofeld1=3-Mehrfach-Einzug Folgeeinzug (Basis);Variofeld2=MAND-0009;"
              "Variofeld3=15.01.2024;Variofeld4=4711;Variofeld5=Rg 4711 vom 03.03.24;Variofeld6=119,50");
    EXPECT_EQ(EinstellungLesen("DTADirektSEPAReferenzHistoriespeichern"), "1");
}

TEST_F(Dialog, AnUnknownBicKeepsTheDialogOpenWithTheFocusOnIt) {
    DTADirektExportSEPA& f = öffnen();
    // Eight characters satisfy the form, so the button stays enabled. The BIC is looked up only
    // when the export starts.
    f.MskText[3]->setText("BYLADEMM");
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    EXPECT_TRUE(d->showed("Die angegebene BIC BYLADEMM ist in der internen"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.MskText[3]->hasFocus());
    EXPECT_TRUE(f.Command1[1]->isEnabled());
}

TEST_F(Dialog, AfterAFailedMarkTheCommittedOrderCannotBeWrittenTwice) {
    // The invoice's row refuses the mark, as a row locked elsewhere would.
    test::ändernScheitertBei(firma, "Vorgang", "NEW.TolvuExport");
    test::ErwarteteFehlerprotokollEinträge(1);
    DTADirektExportSEPA& f = öffnen();
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    EXPECT_TRUE(d->showed("Fehler bei der Kennzeichnung der Rechnung als exportierte Zahlung!"));
    EXPECT_TRUE(f.isVisible());
    // The order is already committed in the payment file when the mark fails, so the dialog
    // reports an export although it stays open.
    EXPECT_TRUE(f.exportiert());
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    // A valid change of an input makes the dialog judge its button again. The lock after a written
    // order must outlast that, or a second click would add a second payment.
    f.MskText[0]->setText("Erika M.");
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pelmox);
    EXPECT_EQ(zeilen(db, "Zahlungen").size(), 1);
    db.Close();
}

TEST_F(Dialog, TheDtaDialogSplitsTheHolderAndExportsToTolvu) {
    EinstellungSchreiben("DTADirektMDB", tolvu);
    EinstellungSchreiben("DTADirektAbsender", "3");
    HauptDatenbank.Execute("UPDATE Kunden SET BankEmpfaenger = 'Erika Mustermann-Gabler von der Heide'",
                           jet::dbFailOnError);
    // A local object instead of w, so it is gone when the test body ends, before TearDown.
    DTADirektExport f;
    f.daten(rechnung);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), "Export nach Tolvu");
    // The holder is cut after 27 characters, not at a word. The blank therefore opens the second
    // part, and joining both parts gives the full name again, as the customer's record shows after
    // the export.
    EXPECT_EQ(f.MskText[0]->text(), "Erika Mustermann-Gabler von");
    EXPECT_EQ(f.MskText[1]->text(), " der Heide");
    EXPECT_EQ(f.MskText[2]->text(), "05000");
    EXPECT_EQ(f.AbsenderNr->currentText(), "Nr: 3 Zarfin GmbH Bank: Sparkasse Kto: 532013000");
    EXPECT_TRUE(f.Command1[1]->isEnabled());

    // Only digits enter the text key; 06 is no key.
    f.MskText[2]->setFocus();
    f.MskText[2]->selectAll();
    QTest::keyClicks(f.MskText[2], "0a6x000");
    EXPECT_EQ(f.MskText[2]->text(), "06000");
    EXPECT_TRUE(rot(f.MskText[2]));
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    // The key must be valid again before the click, because a disabled button ignores it.
    f.MskText[2]->setText("05000");
    f.BankSpeichern->setChecked(true);
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    // KundeFinden moves KundenSatz to the customer, so the value below means nothing if the search
    // fails.
    ASSERT_TRUE(KundeFinden("10004"));
    EXPECT_EQ(KundenSatz.value("BankEmpfaenger").toString(), "Erika Mustermann-Gabler von der Heide");
    EXPECT_EQ(EinstellungLesen("DTADirektBankspeichern"), "1");
    EXPECT_EQ(EinstellungLesen("DTADirektVerwendungszweck"), "");
}

TEST_F(Dialog, TheCommandOpensTheDialogOfTheRoute) {
    BankBefehleRegistrieren();
    // Queued before the command is called, because the call blocks in the modal dialog until it
    // closes. The timer fires inside that dialog's event loop and presses the export button.
    QTimer::singleShot(0, [] {
        auto* fenster = qobject_cast<DirektExportDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(fenster);
        EXPECT_EQ(fenster->windowTitle(), "Export nach Pelmox");
        fenster->Command1[1]->click();
    });
    // The true in the call leads to the SEPA dialog, as its title shows. The true that comes back
    // says that the export was done.
    EXPECT_EQ(BefehlAufrufen<bool>(LastschriftBefehl, Lastschriftaufruf{rechnung, true}), std::optional<bool>(true));
    // Puts an empty handler in place of the dialog's, so the registration does not outlast this
    // test.
    BefehlRegistrieren<bool, Lastschriftaufruf>(LastschriftBefehl, {});
}

} // namespace
} // namespace zarfin
