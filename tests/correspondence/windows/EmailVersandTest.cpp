// The composer window offscreen: what each call kind shows, the keys of the
// text inputs, the pickers, templates, the options kept in "EMail" of
// ZARFIN.INI, sending through the chosen way, and the typed command.
#include "core/Ini.h"
#include "core/windows/Suchdialoge.h"
#include "correspondence/EMailVorlagen.h"
#include "correspondence/EmailAufruf.h"
#include "correspondence/windows/EmailVersand.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "shell/windows/MDIForm1.h"
#include "support/OffeneFirma.h"
#include "support/PopupKlick.h"
#include "ui/Befehlsregister.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrlQuery>

namespace zarfin::test {
namespace {

// Catches the links the composer opens.
class Linkfalle : public QObject {
    Q_OBJECT
public:
    // Filled in the order the links arrive; a test checks the size before it reads the first one.
    QList<QUrl> links;
public slots:
    // QDesktopServices calls this slot by its name, so the name has to match the string
    // "aufnehmen" given to setUrlHandler, and the signature has to stay one QUrl.
    void aufnehmen(const QUrl& url) { links << url; }
};

// Holds a main window, three customers and an open recordset over them. Each test opens its
// composer on that shared recordset, so the record it stands on decides which customer fills the
// placeholders.
struct EmailVersandFenster : OffeneFirma {
    std::unique_ptr<MDIForm1> haupt;
    QStringList popupTexte;
    jet::Recordset kunden;

    void SetUp() override {
        OffeneFirma::SetUp();
        haupt = std::make_unique<MDIForm1>();
        // Clausen has an empty address on purpose: it makes the gap between the two separators in
        // the serial address list.
        for (const auto& [nr, name, adresse] : {std::tuple{"10001", "Berger", "berger@example.com"},
                                                 std::tuple{"10002", "Clausen", ""},
                                                 std::tuple{"10003", "Dorn", "dorn@example.com"}})
            HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES (?, ?, ?)", jet::dbFailOnError,
                                   {nr, name, adresse});
        // Sorted by number, so the first record is Berger and MoveLast ends on Dorn; the expected
        // addresses rest on this order.
        kunden = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset);
    }
    // Takes down what the tests set up before the base fixture goes: first the selection list
    // handler a test may have installed, then the recordset, then the main window.
    void TearDown() override {
        SuchlisteSetzen({});
        kunden = {};
        haupt.reset();
        OffeneFirma::TearDown();
    }
    // Builds a composer on the shared recordset without showing it, so that a test can still call
    // EmailSerienAufruf in between. The art value selects the call kind.
    std::unique_ptr<EmailVersand> öffnen(std::int16_t art, const QString& adresse = "berger@example.com") {
        auto f = std::make_unique<EmailVersand>();
        f->EmailAufruf(QFont(), kunden, adresse, art);
        return f;
    }
    // Focus checks and key presses need an active window, hence the wait. A failure is reported
    // with EXPECT, so the calling test carries on.
    static void zeigen(EmailVersand& f) {
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    }
};

TEST_F(EmailVersandFenster, WhatEachCallKindOffers) {
    auto konto = öffnen(2);
    zeigen(*konto);
    EXPECT_EQ(konto->MskText0->text(), "berger@example.com") << "the caller's address";
    EXPECT_FALSE(konto->Combo1[2]->isVisible());
    EXPECT_FALSE(konto->SerienRahmen->isVisible());
    EXPECT_TRUE(konto->Option1[0]->isChecked()) << "a link by default";
    EXPECT_FALSE(konto->Command1[4]->isEnabled()) << "configuring belongs to the mail module";
    EXPECT_TRUE(konto->Leerzeichenersetzen->isChecked());
    EXPECT_TRUE(konto->MitEmailDialog->isChecked());
    EXPECT_EQ(konto->Combo1[1]->itemText(0), "keine Mail-Vorlage gewählt");
    konto->close();

    // Kind 3 is opened on a transaction instead of a customer, with an empty address, so it needs
    // a Vorgang record of its own.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr) VALUES (1, 'R', 'R-1')", jet::dbFailOnError);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
    EmailVersand f;
    f.EmailAufruf(QFont(), vorgang, "", 3);
    zeigen(f);
    ASSERT_TRUE(f.Combo1[2]->isVisible());
    // Entry 0 switches the search off and entry 8 stands for Variofeld8. Checking the count and
    // both ends pins the list without naming each entry.
    ASSERT_EQ(f.Combo1[2]->count(), 9);
    EXPECT_EQ(f.Combo1[2]->itemText(0), "nicht ermitteln");
    EXPECT_EQ(f.Combo1[2]->itemText(8), "aus Variofeld8 ermitteln");
    bool editorOffen = false;
    // F7 opens a modal dialog whose event loop runs inside keyClick. The timer is therefore queued
    // first: it fires in that loop, notes which dialog is open and closes it, or keyClick would
    // not return.
    QTimer::singleShot(0, [&] {
        auto* editor = QApplication::activeModalWidget();
        editorOffen = editor && editor->objectName() == "OptionenEinzelzeilen";
        if (editor) editor->close();
    });
    QTest::keyClick(f.MskText2, Qt::Key_F7);
    EXPECT_TRUE(editorOffen) << "F7 opens the line layout of transactions";
    EXPECT_EQ(f.focusWidget(), f.MskText2);
}

TEST_F(EmailVersandFenster, KeysAndPickersFillTheInputs) {
    auto f = öffnen(2);
    zeigen(*f);
    // F5 and F6 insert at the cursor, in place of a selection.
    f->MskText2->setPlainText("Hallo !");
    QTextCursor c = f->MskText2->textCursor();
    // Position 6 lies behind the blank of "Hallo !", so the inserted field lands just before the
    // exclamation mark.
    c.setPosition(6);
    f->MskText2->setTextCursor(c);
    // The choice is arranged before the key press, because the popup opens while the key is being
    // handled.
    ImPopupWählen("Kunden.Suchname", popupTexte);
    QTest::keyClick(f->MskText2, Qt::Key_F5);
    EXPECT_EQ(f->MskText2->toPlainText(), "Hallo {Kunden.Suchname}!");
    ImPopupWählen("Allgemeines.AusgabeReportDatum", popupTexte);
    QTest::keyClick(f->MskText2, Qt::Key_F6);
    // The second field follows the first directly, which shows that the cursor moved behind the
    // text inserted by F5.
    EXPECT_EQ(f->MskText2->toPlainText(), "Hallo {Kunden.Suchname}{Allgemeines.AusgabeReportDatum}!");
    f->MskText1->setText("Betreff");
    // With the whole subject selected, the picked field has to replace "Betreff" rather than join
    // it.
    f->MskText1->selectAll();
    ImPopupWählen("Kunden.OPKontoNr", popupTexte);
    QTest::keyClick(f->MskText1, Qt::Key_F5);
    EXPECT_EQ(f->MskText1->text(), "{Kunden.OPKontoNr}");
    // F6 and F7 do nothing in the subject, F5 nothing in the address.
    QTest::keyClick(f->MskText1, Qt::Key_F6);
    QTest::keyClick(f->MskText0, Qt::Key_F5);
    EXPECT_EQ(f->MskText1->text(), "{Kunden.OPKontoNr}");
    EXPECT_EQ(f->MskText0->text(), "berger@example.com");
    // Enter in the address moves on.
    zeigen(*f);
    f->MskText0->setFocus();
    QTest::keyClick(f->MskText0, Qt::Key_Return);
    QTest::qWait(20);   // the Tab that replaces Enter is posted
    EXPECT_TRUE(f->MskText1->hasFocus());

    // The address drop-down and "EMail-Texte..." go through the selection lists.
    HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('M1', 'E', 'Angebot\\\\Anbei unser Angebot.')",
                           jet::dbFailOnError);
    // Answers any selection list with the bookmark of its last record. For the customers that is
    // Dorn, and for the text blocks the single entry M1, so one handler serves both steps below.
    SuchlisteSetzen([](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        jet::Recordset satz = a.RecSet;
        satz.MoveLast();
        return satz.Bookmark();
    });
    QTest::keyClick(f->MskText0, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(f->MskText0->text(), "dorn@example.com");
    f->Command1[5]->click();
    // The stored text is Angebot, two backslashes, then the sentence (four in the C++ literal).
    // The part before the backslashes becomes the subject and the part behind them the body.
    EXPECT_EQ(f->MskText1->text(), "Angebot");
    EXPECT_EQ(f->MskText2->toPlainText(), "Anbei unser Angebot.");
    EXPECT_EQ(f->focusWidget(), f->MskText1);
}

TEST_F(EmailVersandFenster, TemplatesAndOptionsAreKept) {
    // Written before the window opens, because the choice is read from the ini file; it shows up
    // below as SerienMail[1].
    IniSchreiben("EMail", "EMailSerienMail", "1");
    {
        // The block ends the first window's life, so the second one below can get its state from
        // nowhere but the stored settings.
        auto f = öffnen(600);
        f->EmailSerienAufruf({}, false, true);
        zeigen(*f);
        EXPECT_TRUE(f->SerienRahmen->isVisible());
        EXPECT_TRUE(f->SerienMail[1]->isChecked());
        // The list follows the order of the recordset, and Clausen's missing address leaves an
        // empty place: Berger, nothing, Dorn, hence two commas in a row.
        EXPECT_EQ(f->MskText0->text(), "berger@example.com,,dorn@example.com");
        f->Combo1[0]->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it to have the separator applied.
        emit f->Combo1[0]->activated(1);
        EXPECT_EQ(f->MskText0->text(), "berger@example.com;;dorn@example.com");

        f->MskText1->setText("Rundschreiben");
        f->MskText2->setPlainText("Text | mit Strich");
        // Saving asks for a name, so the answer has to be ready before the click.
        d->answerText(QString("Rund"));
        f->Command1[2]->click();
        // Entry 0 is the line saying that no template is chosen; the saved one comes second.
        ASSERT_EQ(f->Combo1[1]->count(), 2);
        EXPECT_EQ(f->Combo1[1]->itemText(1), "Rund");
        // The key is the name of the template group followed by a five-digit number, 00001 for the
        // first.
        EXPECT_EQ(EMailVorlagenLaden("EMailVorlageSerienBrief").value(0).Schlüssel, "EMailVorlageSerienBrief00001");

        // Both inputs are emptied first, so the text found afterwards must come from the template,
        // with its vertical bar intact.
        f->MskText1->clear();
        f->MskText2->clear();
        f->Combo1[1]->setCurrentIndex(1);
        emit f->Combo1[1]->activated(1);
        EXPECT_EQ(f->MskText2->toPlainText(), "Text | mit Strich");
        EXPECT_TRUE(f->Command1[3]->isEnabled());

        f->Option1[1]->click();
        EXPECT_TRUE(f->Command1[4]->isEnabled());
        f->SonderzeichenUmwandeln->setChecked(true);
        f->LetzteEMailSpeichern->setChecked(true);
        f->SerienMail[2]->setChecked(true);
        f->MskText1->setText("  Zuletzt  ");
        // Closing writes the options; the ini values are read after this point.
        f->close();
    }
    // The entry records whether the link way is chosen, so picking Option1[1] stores "False".
    EXPECT_EQ(IniLesen("EMail", "EMailFunktionWindows", ""), "False");
    EXPECT_EQ(IniLesen("EMail", "EMailmitSonderzeichenUmwandeln", ""), "1");
    EXPECT_EQ(IniLesen("EMail", "EMailSerienMail", ""), "2");
    EXPECT_EQ(IniLesen("EMail", "EMailSerienAdresstrenner", ""), ";");
    {
        auto f = öffnen(600);
        f->EmailSerienAufruf({}, false, true);
        zeigen(*f);
        EXPECT_TRUE(f->Option1[1]->isChecked());
        EXPECT_TRUE(f->SonderzeichenUmwandeln->isChecked());
        EXPECT_TRUE(f->SerienMail[2]->isChecked());
        EXPECT_EQ(f->Combo1[0]->currentText(), ";");
        EXPECT_EQ(f->MskText1->text(), "Zuletzt") << "the last mail, trimmed";
        EXPECT_EQ(f->MskText2->toPlainText(), "Text | mit Strich");
        // Deleting asks first.
        f->Combo1[1]->setCurrentIndex(1);
        emit f->Combo1[1]->activated(1);
        // The answer is queued before the click, since the question is asked while the click is
        // handled.
        d->answer(dialogs::Answer::Yes);
        f->Command1[3]->click();
        EXPECT_TRUE(d->showed("Möchten Sie die folgende gespeicherte Vorlage löschen?\r\n\r\nRund"));
        EXPECT_EQ(f->Combo1[1]->count(), 1);
        f->close();
    }
    // A window for one person writes no serial options.
    IniSchreiben("EMail", "EMailSerienAdresstrenner", ",");
    auto f = öffnen(2);
    zeigen(*f);
    f->close();
    EXPECT_EQ(IniLesen("EMail", "EMailSerienAdresstrenner", ""), ",");
}

TEST_F(EmailVersandFenster, SendsByLinkAndHandsConfigurationToItsCommand) {
    Linkfalle falle;
    // Sends mailto links to the trap instead of the desktop's mail program. The link is then
    // examined as a QUrl.
    QDesktopServices::setUrlHandler("mailto", &falle, "aufnehmen");
    auto f = öffnen(2);
    zeigen(*f);
    // An unencoded # would start the fragment and cut the subject off after "Nr. ", and the
    // placeholder must be resolved before the link is built.
    f->MskText1->setText("Nr. #5 für {Kunden.Suchname}");
    // %41 is the encoded form of the letter A. Unless the percent sign itself is encoded, the body
    // would come back as "100A".
    f->MskText2->setPlainText("100%41");
    f->Command1[1]->click();
    // Taken back before the assertion below, which leaves the test at once when it fails, while
    // falle is a local object.
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(falle.links.size(), 1);
    const QUrl& link = falle.links[0];
    EXPECT_EQ(link.path(), "berger@example.com");
    const QUrlQuery abfrage(link);
    EXPECT_EQ(abfrage.queryItemValue("Subject", QUrl::FullyDecoded), "Nr. #5 für Berger");
    EXPECT_EQ(abfrage.queryItemValue("Body", QUrl::FullyDecoded), "100%41");
    EXPECT_EQ(f->focusWidget(), f->Command1[0]);
    EXPECT_TRUE(d->shown().empty());

    bool konfiguriert = false;
    BefehlRegistrieren(QStringLiteral("EMailKonfigurieren"), [&](const Befehlsaufruf&) { konfiguriert = true; });
    // The configure button is enabled with this choice alone; with the link chosen, the click
    // would do nothing.
    f->Option1[1]->click();
    f->Command1[4]->click();
    // The handler refers to a local variable, so an empty handler replaces it before the test
    // ends.
    BefehlRegistrieren(QStringLiteral("EMailKonfigurieren"), Befehlshandler());
    EXPECT_TRUE(konfiguriert);
}

TEST_F(EmailVersandFenster, TheTypedCommandShowsTheComposer) {
    KorrespondenzBefehleRegistrieren();
    // Puts the recordset on Dorn, so that record and passed address belong together.
    kunden.MoveLast();
    bool gezeigt = false;
    // Queued before the call because the composer is shown modally and holds the call until it is
    // closed. A different active window, or none, leaves gezeigt false.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<EmailVersand*>(QApplication::activeModalWidget());
        gezeigt = f && f->MskText0->text() == "dorn@example.com";
        if (f) f->close();
    });
    const std::optional<bool> ergebnis =
        BefehlAufrufen<bool>(EmailVersandBefehl, EmailAufruf{{}, kunden, "dorn@example.com", 2});
    // Removes the handler under the same type arguments the command is called with.
    BefehlRegistrieren<bool, EmailAufruf>(EmailVersandBefehl, {});
    ASSERT_TRUE(ergebnis.has_value());
    EXPECT_TRUE(gezeigt);
}

} // namespace
} // namespace zarfin::test

#include "EmailVersandTest.moc"
