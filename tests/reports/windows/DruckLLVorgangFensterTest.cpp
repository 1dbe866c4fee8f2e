/*
 * Checks the print dialog for transactions, DruckLLVorgang: the inputs each target opens, the post
 * box, the button for a new report, the choice remembered per context, and the keys and buttons
 * that fill file name and mail. A choice goes in through WahlSetzen before show(), and the outcome
 * is read from the child widgets, the global DruckAusgabeParameter and the stored settings.
 * DruckdialogVorgang blocks until its dialog closes, so the test of the stored choice queues the
 * user's steps first. The last test works with the keyboard focus and therefore needs an active
 * window and a main window beside it.
 */
#include "ReportFirma.h"

#include "core/Einstellungen.h"
#include "core/windows/Grafikpopups.h"
#include "core/windows/Suchdialoge.h"
#include "correspondence/windows/EmailVersand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/input/windows/TDBText.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/windows/DruckLLVorgang.h"
#include "shell/Programmstart.h"
#include "shell/windows/MDIForm1.h"
#include "support/PopupKlick.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace zarfin::test {
namespace {

using DruckLLVorgangFenster = ReportFirma;

// Finds a child by name and type. The name is a QString because some are put together at run time,
// such as "Art_2" from a loop variable. Null is reported as a failure but does not end the test.
template <typename T = QWidget>
T* element(const QWidget& f, const QString& name) {
    T* w = f.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

TEST_F(DruckLLVorgangFenster, ZielDateiartUndHakenSchaltenDieEingaben) {
    // Target, mail and extra PDF are the input, the other five columns what must be enabled. The
    // extra PDF counts for target 1 alone: rows one and four have it ticked and its file name
    // stays shut. File name and PDF options belong to target 3, and the address needs target 3
    // together with the mail tick.
    const struct {
        int ziel;
        bool email, zusatzPdf;
        bool kopien, zusatzDatei, datei, adresse, pdfOptionen;
    } fälle[] = {
        {0, true, true, false, false, false, false, false},
        {1, true, false, true, false, false, false, false},
        {1, false, true, true, true, false, false, false},
        {3, false, true, false, false, true, false, true},
        {3, true, false, false, false, true, true, true},
    };
    for (const auto& f : fälle) {
        DruckLLVorgang fenster(QFont{});
        DruckdialogVorgangWahl w;
        w.Grund.Ziel = f.ziel;
        w.Grund.EmailAusgabe = f.email;
        w.PDFZusatzausgabe = f.zusatzPdf;
        fenster.WahlSetzen(w);
        fenster.show();
        EXPECT_EQ(fenster.AusgabeZielRpt(), f.ziel);
        EXPECT_EQ(element(fenster, "Kopien")->isEnabled(), f.kopien) << f.ziel;
        EXPECT_EQ(element(fenster, "PDFZusatzDatei")->isEnabled(), f.zusatzDatei) << f.ziel;
        EXPECT_EQ(element(fenster, "Exportdatei")->isEnabled(), f.datei) << f.ziel;
        EXPECT_EQ(element(fenster, "EMailAdresse")->isEnabled(), f.adresse) << f.ziel;
        EXPECT_EQ(element(fenster, "commask_9")->isEnabled(), f.pdfOptionen) << f.ziel;
    }

    // The file types change a three-letter extension; "Excel" has no PDF options.
    DruckLLVorgang fenster(QFont{});
    DruckdialogVorgangWahl w;
    w.Grund.Ziel = 3;
    // The extension is followed through both directions: "Rg.PDF" becomes "Rg.XLS" with type 3,
    // and a bare "Rg" stays as it is when type 1 is chosen again.
    w.Grund.Exportdatei = "Rg.PDF";
    fenster.WahlSetzen(w);
    fenster.show();
    element<QRadioButton>(fenster, "DateiArt_3")->click();
    EXPECT_EQ(element<QLineEdit>(fenster, "Exportdatei")->text(), "Rg.XLS");
    EXPECT_FALSE(element(fenster, "commask_9")->isEnabled());
    // This window has no second file type. The search is made directly, since element() would
    // report the expected null as a failure.
    EXPECT_EQ(fenster.findChild<QRadioButton*>("DateiArt_2"), nullptr);
    element<QLineEdit>(fenster, "Exportdatei")->setText("Rg");
    element<QRadioButton>(fenster, "DateiArt_1")->click();
    EXPECT_EQ(element<QLineEdit>(fenster, "Exportdatei")->text(), "Rg");
    EXPECT_TRUE(element(fenster, "commask_9")->isEnabled());
}

// The post box shows what will happen: where posting is kept to the printer,
// another destination clears and locks it, and the printer shows the choice again.
TEST_F(DruckLLVorgangFenster, VerbuchenHakenZeigtWasBeiDiesemZielGeschieht) {
    DruckVerbuchungAktiv = true;
    DruckLLVorgang fenster(QFont{});
    DruckdialogVorgangWahl w;
    w.Grund.Ziel = 1;
    w.Verbuchen = true;
    fenster.WahlSetzen(w);
    fenster.show();
    auto* haken = element<QCheckBox>(fenster, "Check1");
    // Joins both states in one word, so that a failure shows at once whether the box was locked,
    // unticked or both; "gesperrt+aus" is locked and empty.
    const auto stand = [&] { return QString(haken->isEnabled() ? "frei" : "gesperrt") + (haken->isChecked() ? "+an" : "+aus"); };
    EXPECT_EQ(stand(), "frei+an");
    // Goes through four targets in a row without passing the printer, so the tick must be
    // remembered over several locked states and not just from the last click.
    for (int ziel : {0, 2, 3, 4}) {
        element<QRadioButton>(fenster, QString("Art_%1").arg(ziel))->click();
        EXPECT_EQ(stand(), "gesperrt+aus") << ziel;
    }
    element<QRadioButton>(fenster, "Art_1")->click();
    EXPECT_EQ(stand(), "frei+an") << "the user's choice comes back";

    // Changed while the window is open: the new value has to count from the next click on a
    // target.
    DruckVerbuchungAktiv = false;
    element<QRadioButton>(fenster, "Art_3")->click();
    EXPECT_EQ(stand(), "frei+an") << "posting after any output";
    // With neither turnover nor stock to post, even the printer leaves the box locked.
    UmsatzVerbuchungAktiv = BestandsVerbuchungAktiv = false;
    element<QRadioButton>(fenster, "Art_1")->click();
    EXPECT_EQ(stand(), "gesperrt+aus") << "nothing to post";
}

TEST_F(DruckLLVorgangFenster, LeereListeUndNeuerReport) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.AlleProjektArten = true;
    p.ProjektArtNeu = 2;
    // 0 is the answer of a dismissed popup. The lambda below reads the variable by reference, so
    // the later 3 reaches the second click.
    int antwort = 0;
    QString titel;
    PopupAuswahlZiel = [&](const QString& t, const QStringList&) {
        titel = t;
        return antwort;
    };
    DruckLLVorgang fenster(QFont{});
    // Without any report, buttons 1 and 2 are off, yet a new one can still be created.
    fenster.EinträgeSetzen({}, {});
    fenster.show();
    EXPECT_FALSE(element(fenster, "commask_1")->isEnabled());
    EXPECT_FALSE(element(fenster, "commask_2")->isEnabled());
    // The popup dismissed: the window stays open.
    element<QPushButton>(fenster, "commask_3")->click();
    EXPECT_EQ(titel, "Neuer Report als");
    EXPECT_TRUE(fenster.isVisible());
    antwort = 3;
    element<QPushButton>(fenster, "commask_3")->click();
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_EQ(fenster.ListenTag(), 3);
    // The answer is translated into a kind: 3 is stored as 1, in place of the 2 set at the start.
    EXPECT_EQ(p.ProjektArtNeu, 1);
}

TEST_F(DruckLLVorgangFenster, DialogZeigtUndSpeichertDieWahlDesKontexts) {
    EinstellungSchreiben("VorgabeRPTVGDruckR", "VGFORM2.LST");
    // The remembered choice is one comma-separated string, among its fields the target 3, the file
    // name without extension, the address and the export format.
    EinstellungSchreiben("VorgabeRPTEinstellungenVGDruckR", "3,1,Rechnung,kunde@example.de,1,,ZUGFeRD,0");
    // Written in small letters on purpose of the comparison: the entry "VGFORM3.LST" must be found
    // regardless of case.
    EinstellungSchreiben("VorgabeRPTZusatz1VGDruckR", "vgform3.lst");
    EinstellungSchreiben("VorgabeRPTZusatzKopien1VGDruckR", "2");
    // No entry matches this name, so the third box must fall back to index 0.
    EinstellungSchreiben("VorgabeRPTZusatz2VGDruckR", "WEG.LST");
    // Subject and mail text share one setting, divided by the character 255. Of "Rechnung" and
    // "Anbei", the second part comes back as MailText.
    EinstellungSchreiben("VorgabeRPTEmailEinstellungenVGDruckR", QString("Rechnung") + QChar(255) + "Anbei", true);
    EinstellungSchreiben("VGStatus0:", "0");
    DruckVerbuchungAktiv = false; // the company posts after any output
    ERechnungVersion = "2.1 EN 16931";
    DpdExportFreigabe = true;
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.MailAdresseVorgabe = "neu@example.de";
    // Serves one dialog per call, so it is called again before each DruckdialogVorgang. The step
    // must close the window, or that call would not return. A failing ASSERT ends the timer's
    // function, not the test.
    const auto bedienen = [](const std::function<void(DruckLLVorgang&)>& schritt) {
        QTimer::singleShot(0, [schritt] {
            auto* fenster = qobject_cast<DruckLLVorgang*>(QApplication::activeModalWidget());
            ASSERT_NE(fenster, nullptr);
            schritt(*fenster);
        });
    };
    bool abgebrochen = true;
    bedienen([&](DruckLLVorgang& f) {
        EXPECT_EQ(element<QGroupBox>(f, "VideoSoftElastic2")->title(), "&Reportdateien  (Dateimaske: VGForm*.)");
        EXPECT_TRUE(element<QListWidget>(f, "List1")->currentItem()->text().startsWith("VGFORM2.LST : "));
        EXPECT_EQ(element<QComboBox>(f, "Combo1_0")->currentText(), "(kein Zusatz-Druckformular gewählt)");
        EXPECT_TRUE(element<QComboBox>(f, "Combo1_1")->currentText().startsWith("VGFORM3.LST : "));
        EXPECT_EQ(element<QComboBox>(f, "Combo1_2")->currentIndex(), 0);
        EXPECT_EQ(element<QLineEdit>(f, "KopienZusatz_1")->text(), "2");
        EXPECT_TRUE(element<QRadioButton>(f, "DateiArt_1")->isChecked());
        EXPECT_EQ(element<QLineEdit>(f, "EMailAdresse")->text(), "neu@example.de");
        EXPECT_EQ(element<QComboBox>(f, "ZFVersion")->currentText(), "2.1 EN 16931");
        EXPECT_FALSE(element<QCheckBox>(f, "Check1")->isChecked());
        // The parcel-service switch is offered, and stored at once.
        EXPECT_TRUE(element<QCheckBox>(f, "Check2")->isVisible());
        EXPECT_TRUE(element<QPushButton>(f, "commask_7")->isVisible());
        element<QCheckBox>(f, "Check2")->click();
        // Index 3 is the entry "2.1 XRECHNUNG 3.0". The choice has to reach both the stored
        // setting and the global ERechnungVersion.
        element<QComboBox>(f, "ZFVersion")->setCurrentIndex(3);
        element<QCheckBox>(f, "Check1")->setChecked(true);
        element<QPushButton>(f, "commask_1")->click();
    });
    DruckdialogVorgang("VGDruckR", abgebrochen, QFont{});
    EXPECT_FALSE(abgebrochen);
    // This switch is stored as -1 when ticked, whereas the post box uses 1.
    EXPECT_EQ(EinstellungLesen("VorgabeDPDFlagRPTVGDruckR"), "-1");
    EXPECT_TRUE(p.DPDAusgabe);
    EXPECT_EQ(EinstellungLesen("ZUGFeRDVersion"), "2.1 XRECHNUNG 3.0");
    EXPECT_EQ(ERechnungVersion, "2.1 XRECHNUNG 3.0");
    EXPECT_EQ(EinstellungLesen("VGStatus0:"), "1");
    EXPECT_EQ(p.ReportDatei, dir.file("VGFORM2.LST"));
    // The parameters do not hold what the dialog holds: target 3 is handed over as 8, and
    // "Rechnung" becomes "Rechnung.PDF".
    EXPECT_EQ(p.AusgabeZiel, 8);
    EXPECT_EQ(p.ExportFormat, "ZUGFeRD");
    EXPECT_EQ(p.ExportDateiname, "Rechnung.PDF");
    EXPECT_TRUE(p.ERechnung && p.MailVersand);
    EXPECT_EQ(p.MailAn, "neu@example.de");
    EXPECT_EQ(p.MailText, "Anbei");
    EXPECT_EQ(p.ZusatzFormulare[1], "VGFORM3.LST");
    // The remembered string keeps the dialog's own values, 3 and "Rechnung"; just the address has
    // changed.
    EXPECT_EQ(EinstellungLesen("VorgabeRPTEinstellungenVGDruckR"), "3,1,Rechnung,neu@example.de,1,,ZUGFeRD,0");

    // Escape cancels: nothing pending, the post box remembered all the same. Without
    // the installation option the parcel-service file is not offered.
    DpdExportFreigabe = false;
    bedienen([](DruckLLVorgang& f) {
        EXPECT_FALSE(element<QCheckBox>(f, "Check2")->isVisible());
        EXPECT_FALSE(element<QPushButton>(f, "commask_7")->isVisible());
        element<QCheckBox>(f, "Check1")->setChecked(false);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    DruckdialogVorgang("VGDruckR", abgebrochen, QFont{});
    EXPECT_TRUE(abgebrochen);
    // The first call left DPDAusgabe and MailVersand set, so this also shows that cancelling
    // clears them.
    EXPECT_FALSE(p.DPDAusgabe || p.Vorgangsmodus || p.MailVersand);
    EXPECT_EQ(EinstellungLesen("VGStatus0:"), "0");
}

TEST_F(DruckLLVorgangFenster, AuswahlhilfenFüllenDateinamenUndMail) {
    KorrespondenzBefehleRegistrieren();
    // Needed for its status help, which is compared with the tooltip of the focused input further
    // down.
    MDIForm1 haupt;
    HauptDatenbank.Execute("INSERT INTO Vorgang (Vorgangsart, IdentNr) VALUES ('R', 'RE-1')");
    // The four backslashes are two in the database. They divide the block into subject and body
    // when button 10 takes it.
    HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('M1', 'E', "
                           "'Ihre Rechnung\\\\Anbei die Rechnung.')");
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
    DruckLLVorgang fenster(QFont{});
    // The window is given a pointer. The record set is declared first and so destroyed after the
    // window.
    fenster.VorgangSetzen(&vorgang);
    DruckdialogVorgangWahl wahl;
    wahl.Grund.Ziel = 3;
    wahl.Grund.EmailAusgabe = true;
    fenster.WahlSetzen(wahl);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    // Focus events reach the inputs of the active window, and the status help and the checks of
    // focusWidget() hang on them, so the test waits here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    auto* datei = element<input::TDBText>(fenster, "Exportdatei");
    auto* adresse = element<input::TDBText>(fenster, "EMailAdresse");
    auto* betreff = element<QLineEdit>(fenster, "EMailBetreff");
    auto* text = element<QPlainTextEdit>(fenster, "EMailText");
    auto* emailAusgabe = element<QCheckBox>(fenster, "EmailAusgabe");

    // F5 in a file name: the transaction's text fields, no customer, the dates; in at the cursor.
    QStringList angeboten;
    datei->setText("RE_X.pdf");
    // Selects the "X" at position 3. The chosen field takes its place, so "RE_X.pdf" becomes
    // "RE_{Vorgang.IdentNr}.pdf".
    datei->setSelection(3, 1);
    datei->setFocus();
    // The choice is arranged before F5 opens the popup; afterwards angeboten holds the entries
    // that were offered.
    ImPopupWählen("Vorgang.IdentNr", angeboten);
    QTest::keyClick(datei, Qt::Key_F5);
    EXPECT_EQ(datei->text(), "RE_{Vorgang.IdentNr}.pdf");
    EXPECT_TRUE(angeboten.contains("Zeitvariable Vorgangsdatum -> Jahr -1"));
    EXPECT_FALSE(angeboten.contains("Vorgang.VorgangsDatum"));
    EXPECT_FALSE(angeboten.contains("Kunden.Suchname"));
    EXPECT_EQ(haupt.Hilfe(), datei->toolTip()) << "the status help follows the focus";

    // F5 in the subject offers every field and the customer's; F6 in the text the form texts.
    betreff->setFocus();
    ImPopupWählen("Zeitvariable Vorgangsdatum -> Mon/Jahr - 1", angeboten);
    QTest::keyClick(betreff, Qt::Key_F5);
    // The popup's wording is not what gets inserted: the long entry is shortened to a placeholder
    // in braces.
    EXPECT_EQ(betreff->text(), "{Mon/Jahr-1}");
    EXPECT_TRUE(angeboten.contains("Vorgang.VorgangsDatum") && angeboten.contains("Kunden.Suchname"));
    EXPECT_EQ(fenster.focusWidget(), betreff);
    text->setFocus();
    ImPopupWählen("Formulartexte.ZeilenaufbauEinzelzeile", angeboten);
    QTest::keyClick(text, Qt::Key_F6);
    EXPECT_EQ(text->toPlainText(), "{Formulartexte.ZeilenaufbauEinzelzeile}");

    // Button 10: the text block replaces subject and body.
    SuchlisteSetzen([](const SuchlisteAnfrage& a) -> std::optional<QByteArray> { return a.RecSet.Bookmark(); });
    element<QPushButton>(fenster, "commask_10")->click();
    EXPECT_EQ(betreff->text(), "Ihre Rechnung");
    EXPECT_EQ(text->toPlainText(), "Anbei die Rechnung.");

    // Button 5: no customer has an address, then one has.
    adresse->setText("alt@example.de");
    // Unticked first, so that the tick expected after the second click can come from nowhere but
    // the button. Button 5 therefore has to work while mail is off.
    emailAusgabe->setChecked(false);
    element<QPushButton>(fenster, "commask_5")->click();
    EXPECT_TRUE(dialoge->showed("Es wurden keine einzufügenden EMail-Adressen aus den Kundendaten ermittelt!"));
    // Without a find, neither the address nor the tick may change.
    EXPECT_EQ(adresse->text(), "alt@example.de");
    EXPECT_FALSE(emailAusgabe->isChecked());
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES ('10001', 'Meier', 'meier@example.de')");
    element<QPushButton>(fenster, "commask_5")->click();
    EXPECT_EQ(adresse->text(), "meier@example.de");
    EXPECT_TRUE(emailAusgabe->isChecked());
    EXPECT_EQ(fenster.focusWidget(), adresse);
    SuchlisteSetzen({});

    // F7: the drop-down editor four times as wide as the address input; closing it puts the text back.
    QTest::keyClick(adresse, Qt::Key_F7);
    // Ends the test here if the editor did not open, because the next lines use the pointer.
    ASSERT_NE(adresse->dropDown(), nullptr);
    EXPECT_EQ(adresse->dropDown()->width(), 4 * adresse->width());
    adresse->dropDown()->setPlainText("neu@example.de");
    // The second F7 goes to the editor, not to the input below it.
    QTest::keyClick(adresse->dropDown(), Qt::Key_F7);
    EXPECT_EQ(adresse->text(), "neu@example.de");
    EXPECT_EQ(fenster.focusWidget(), adresse);
    // The file name has a width factor of its own, 3 instead of 4.
    EXPECT_EQ(datei->dropDownWidth(), 3 * datei->width());

    // F7 in the mail text: the line-layout editor, modally; the focus comes back.
    QString offen;
    // F7 does not return before the modal editor is closed, so the function that notes its name
    // and closes it is queued first.
    QTimer::singleShot(0, [&offen] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        offen = modal->objectName();
        modal->close();
    });
    QTest::keyClick(text, Qt::Key_F7);
    EXPECT_EQ(offen, "OptionenEinzelzeilen");
    EXPECT_EQ(fenster.focusWidget(), text);
}

} // namespace
} // namespace zarfin::test
