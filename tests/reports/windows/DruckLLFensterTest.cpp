/*
 * Drives the print dialog DruckLL through its named child widgets and checks which inputs it
 * opens, what it hands over in the global DruckAusgabeParameter, what it stores as settings and
 * which report files it deletes. One test goes through DruckdialogListe, which blocks until the
 * dialog is closed, so its steps are queued beforehand; the others work on a window they build
 * themselves. Answers to message boxes and file dialogs are queued in dialoge before the click or
 * key that asks for them. Globals and stored settings count as input too, so a test writes them
 * before the window they should affect is built.
 */
#include "ReportFirma.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/windows/Grafikpopups.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/windows/DruckLL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace zarfin::test {
namespace {

using DruckLLFenster = ReportFirma;

// Finds a child by object name and by type: a widget of that name with a type other than T gives
// null as well. The check reports the name but does not end the test, so a caller that uses the
// result directly depends on the name being there.
template <typename T = QWidget>
T* teil(const QWidget& f, const char* name) {
    T* w = f.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST_F(DruckLLFenster, ZielUndEmailSchaltenDieEingaben) {
    // The first three columns are the input, the other four what must be enabled. The mail tick
    // counts for target 3 alone: there it opens address and subject, while with 0 and 1 both stay
    // shut. With serial mail on top the address is shut again and the subject stays open, as the
    // fifth row shows.
    const struct {
        int ziel;
        bool email, serienMail;
        bool kopien, datei, adresse, betreff;
    } fälle[] = {
        {0, true, false, false, false, false, false},
        {1, true, false, true, false, false, false},
        {3, false, false, false, true, false, false},
        {3, true, false, false, true, true, true},
        {3, true, true, false, true, false, true},
        {4, false, false, false, false, false, false},
    };
    for (const auto& f : fälle) {
        // Written on every pass, so that the true of the fifth row does not reach the sixth.
        DruckAusgabeParameter.SerienMail = f.serienMail;
        DruckLL fenster(QFont{});
        DruckdialogWahl w;
        w.Ziel = f.ziel;
        w.EmailAusgabe = f.email;
        fenster.WahlSetzen(w);
        // The serial mail goes on top of the choice already set. Afterwards the mail box has to be
        // ticked and locked, and target 0 can no longer be picked.
        if (f.serienMail) fenster.SerienMailSetzen();
        fenster.show();
        // Names the row in a failure message, "3 mail serie" for the fifth.
        const std::string fall = std::to_string(f.ziel) + (f.email ? " mail" : "") + (f.serienMail ? " serie" : "");
        EXPECT_EQ(teil(fenster, "Kopien")->isEnabled(), f.kopien) << fall;
        EXPECT_EQ(teil(fenster, "Exportdatei")->isEnabled(), f.datei) << fall;
        EXPECT_EQ(teil(fenster, "DateiArt_3")->isEnabled(), f.datei) << fall;
        EXPECT_EQ(teil(fenster, "EMailAdresse")->isEnabled(), f.adresse) << fall;
        EXPECT_EQ(teil(fenster, "commask_5")->isEnabled(), f.adresse) << fall;
        EXPECT_EQ(teil(fenster, "EMailBetreff")->isEnabled(), f.betreff) << fall;
        EXPECT_EQ(fenster.AusgabeZielRpt(), f.ziel) << fall;
        if (f.serienMail) {
            EXPECT_FALSE(teil(fenster, "Art_0")->isEnabled());
            EXPECT_FALSE(teil(fenster, "EmailAusgabe")->isEnabled());
            EXPECT_TRUE(teil<QCheckBox>(fenster, "EmailAusgabe")->isChecked());
        }
        teil<QPushButton>(fenster, "commask_0")->click();
    }
}

TEST_F(DruckLLFenster, FormatwechselSetztDieEndungDerExportdatei) {
    const struct {
        // Everything from the first dot on is exchanged: "Archiv.2024.pdf" becomes "Archiv.XLS",
        // not "Archiv.2024.XLS". A name without a dot gets no extension.
        QString vorher, nachher;
    } fälle[] = {{"Liste.pdf", "Liste.XLS"}, {"Archiv.2024.pdf", "Archiv.XLS"}, {"Liste", "Liste"}};
    DruckLL fenster(QFont{});
    DruckdialogWahl w;
    w.Ziel = 3;
    fenster.WahlSetzen(w);
    for (const auto& f : fälle) {
        teil<QLineEdit>(fenster, "Exportdatei")->setText(f.vorher);
        // From the second pass on this button is already checked, so the click sends clicked but
        // no toggled signal. The extension must change all the same.
        teil<QRadioButton>(fenster, "DateiArt_3")->click();
        EXPECT_EQ(teil<QLineEdit>(fenster, "Exportdatei")->text(), f.nachher);
    }
    // The file dialog: cancelling keeps the name, a chosen file replaces it.
    dialoge->answerText(std::nullopt);
    teil<QPushButton>(fenster, "commask_4")->click();
    EXPECT_EQ(teil<QLineEdit>(fenster, "Exportdatei")->text(), "Liste");
    dialoge->answerText("/srv/export/Preise.xls");
    teil<QPushButton>(fenster, "commask_4")->click();
    EXPECT_EQ(teil<QLineEdit>(fenster, "Exportdatei")->text(), "/srv/export/Preise.xls");
    // The cancelled call is recorded too. The assert ends the test before an index could reach
    // past the recorded calls.
    ASSERT_EQ(dialoge->shown().size(), 2u);
    EXPECT_EQ(dialoge->shown()[0].title, "Dateiexport Excel-Format");
    // The dialog is offered the name with the extension of the chosen format, although the input
    // holds just "Liste" at that moment.
    EXPECT_EQ(dialoge->shown()[0].text, "Liste.XLS");
    EXPECT_FALSE(dialoge->shown()[0].confirmOverwrite) << "the output asks, once, for the name as it is written";
}

TEST_F(DruckLLFenster, KnöpfeNachListeUndArbeitsplatz) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    {
        // No entries are set, so there is no report to choose: buttons 1 and 2 are off and button
        // 3 is the way on. It closes the window with ListenTag 3 and an empty Tag, and this does
        // not count as a cancelled print.
        DruckLL fenster(QFont{});
        fenster.show();
        EXPECT_FALSE(teil(fenster, "commask_1")->isEnabled());
        EXPECT_FALSE(teil(fenster, "commask_2")->isEnabled());
        EXPECT_EQ(teil<QPushButton>(fenster, "commask_3")->text(), "Neuer Report");
        teil<QPushButton>(fenster, "commask_3")->click();
        EXPECT_FALSE(fenster.isVisible());
        EXPECT_EQ(fenster.Tag(), "");
        EXPECT_EQ(fenster.ListenTag(), 3);
        EXPECT_FALSE(fenster.Druckabbruch());
    }
    // This lock shuts buttons 2 and 3 even though the list has entries; button 1 stays usable. It
    // has to be set before the window is built.
    ReportdateiNichtÄnderbar = true;
    p.AlleProjektArten = true;
    p.ProjektArtNeu = 2;
    QStringList popup;
    int antwort = 0;
    // Stands in for the popup menu. Title and entries end up in one list, the title at index 0. As
    // antwort is captured by reference, changing it later changes what the next click gets; 0
    // means dismissed.
    PopupAuswahlZiel = [&](const QString& titel, const QStringList& einträge) {
        popup = QStringList{titel} + einträge;
        return antwort;
    };
    DruckLL fenster(QFont{});
    fenster.EinträgeSetzen({"A1.LST : a [Standarddrucker]", "A2.LST : b [Standarddrucker]"}, 1);
    fenster.show();
    EXPECT_TRUE(teil(fenster, "commask_1")->isEnabled());
    EXPECT_FALSE(teil(fenster, "commask_2")->isEnabled());
    EXPECT_FALSE(teil(fenster, "commask_3")->isEnabled());
    // Dismissing the popup keeps the window; a choice sets the kind of the new report.
    ReportdateiNichtÄnderbar = false;
    teil<QPushButton>(fenster, "commask_3")->click();
    // Clearing the lock does not enable the button of a window that is already open, and click()
    // on a disabled button does nothing. So no popup was asked for, and the test enables the
    // button by hand.
    EXPECT_TRUE(popup.isEmpty());
    fenster.show();
    QApplication::processEvents();
    teil<QPushButton>(fenster, "commask_3")->setEnabled(true);
    teil<QPushButton>(fenster, "commask_3")->click();
    EXPECT_EQ(popup.value(0), "Neuer Report als");
    EXPECT_EQ(popup.value(1), "&Listen-Report anlegen;;;1");
    EXPECT_EQ(popup.value(2), "&Karteikarten-Report anlegen;;;0");
    EXPECT_TRUE(fenster.isVisible());
    // The popup's answer is not the kind itself: answer 2 is stored as kind 3.
    antwort = 2;
    teil<QPushButton>(fenster, "commask_3")->click();
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_EQ(p.ProjektArtNeu, 3);
    // Tag carries the whole text of the selected entry, here index 1, even though a new report was
    // asked for.
    EXPECT_EQ(fenster.Tag(), "A2.LST : b [Standarddrucker]");
    EXPECT_EQ(p.AusgabeWährungNr, -1);
}

TEST_F(DruckLLFenster, KontakthistorieNurBeimOk) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    EinstellungSchreiben("DruckenDialogHistorieSpeichern", "1");
    const struct {
        int knopf;
        bool inHistorie;
    } fälle[] = {{2, false}, {1, true}};
    for (const auto& f : fälle) {
        // This field works in both directions: true goes in and opens the panel, and after the
        // click it tells whether the contact is to be recorded. Button 2 leaves it false, so each
        // pass sets it again.
        p.InHistorieSpeichern = true;
        DruckLL fenster(QFont{});
        fenster.EinträgeSetzen({"KundenBrief1.CRD : Brief [Standarddrucker]"}, 0);
        fenster.show();
        EXPECT_TRUE(teil<QCheckBox>(fenster, "HistorieSpeichern")->isChecked());
        EXPECT_TRUE(teil(fenster, "HistorieBemerkung")->isEnabled());
        teil<QLineEdit>(fenster, "HistorieBemerkung")->setText("Angebot nachgefasst");
        teil<QComboBox>(fenster, "HistorieKategorie")->setEditText("Brief");
        teil<QPushButton>(fenster, QString("commask_%1").arg(f.knopf).toUtf8())->click();
        EXPECT_EQ(p.InHistorieSpeichern, f.inHistorie) << f.knopf;
        EXPECT_EQ(p.KontaktKurzhinweis, f.inHistorie ? "Angebot nachgefasst" : "") << f.knopf;
        EXPECT_EQ(p.KontaktKategorie, f.inHistorie ? "Brief" : "") << f.knopf;
    }
    // A dialog without the panel stores the box unticked.
    p.InHistorieSpeichern = false;
    { DruckLL fenster(QFont{}); }
    // The window was neither shown nor clicked; building and destroying it is all that happened
    // before this check.
    EXPECT_EQ(EinstellungLesen("DruckenDialogHistorieSpeichern"), "0");
}

TEST_F(DruckLLFenster, EntfLöschtReportUndDruckerzuordnung) {
    // Creates an empty file. A failing ASSERT leaves just the lambda, not the test.
    const auto anlegen = [&](const QString& name) {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // Brief1 has a printer file (.LSP) and two further companions, Brief2 nothing but the report
    // itself.
    for (const char* name : {"Brief1.LST", "Brief1.LSP", "Brief1.LSV", "Brief1.~LST", "Brief2.LST"}) anlegen(name);
    DruckLL fenster(QFont{});
    fenster.EinträgeSetzen({"Brief1.LST : a [x]", "Brief2.LST : b [Standarddrucker]"}, 0);
    fenster.show();
    auto* liste = teil<QListWidget>(fenster, "List1");
    // Ctrl+Delete: only a report with a printer file asks; "No" keeps the file.
    dialoge->answer(dialogs::Answer::No);
    QTest::keyClick(liste, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(dir.file("Brief1.LSP")));
    dialoge->answer(dialogs::Answer::Yes);
    QTest::keyClick(liste, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(dir.file("Brief1.LSP")));
    // The entry still shows its old printer although the .LSP file is gone; the notice checked
    // below tells the user so.
    EXPECT_EQ(liste->item(0)->text(), "Brief1.LST : a [x]");
    // Three boxes: the question answered with No, the same question answered with Yes, and the
    // notice after the Yes.
    ASSERT_EQ(dialoge->shown().size(), 3u);
    EXPECT_EQ(dialoge->shown()[0].title, "Druckerzuordnung für Reportdatei löschen");
    EXPECT_EQ(dialoge->shown()[0].text, "Möchten Sie für diese Reportdatei die Druckerzuordnung\r"
                                        "auf den Standarddrucker zurücksetzen?\r\r" + dir.file("Brief1.LST"));
    EXPECT_EQ(dialoge->shown()[2].text, "Die Druckeranzeige im Drucken-Dialog wird beim nächsten Aufruf aktualisiert.");
    liste->setCurrentRow(1);
    QTest::keyClick(liste, Qt::Key_Delete, Qt::ControlModifier);
    // Brief2 has no .LSP file, so there is nothing to reset and no further question.
    EXPECT_EQ(dialoge->shown().size(), 3u);

    // Delete: the last entry goes and the one before it is selected.
    dialoge->answer(dialogs::Answer::Yes);
    QTest::keyClick(liste, Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(dir.file("Brief2.LST")));
    ASSERT_EQ(liste->count(), 1);
    EXPECT_EQ(liste->currentRow(), 0);
    dialoge->answer(dialogs::Answer::Yes);
    QTest::keyClick(liste, Qt::Key_Delete);
    EXPECT_EQ(liste->count(), 0);
    // The companions go with the report. The .LSP file is not in this list because Ctrl+Delete has
    // already removed it.
    for (const char* name : {"Brief1.LST", "Brief1.LSV", "Brief1.~LST"}) EXPECT_FALSE(QFile::exists(dir.file(name))) << name;
    EXPECT_EQ(dialoge->shown().back().title, "Reportdatei löschen");
}

TEST_F(DruckLLFenster, DialogSpeichertDieWahlJeKontext) {
    QFile f(dir.file("KundenListe7.LST"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The list shows the Text of this section behind the file name, as "KundenListe7.LST :
    // Sieben".
    f.write("[Description]\r\nText=Sieben\r\n");
    f.close();
    EinstellungSchreiben("VorgabeRPTKundenListe", "KundenListe7.LST");
    // The choice is one comma-separated string: first the target 1, then 4 copies, then the export
    // file, left empty here.
    EinstellungSchreiben("VorgabeRPTEinstellungenKundenListe", "1,4,,,0,,,0");
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.AlleProjektArten = true;
    // DruckdialogListe returns when its dialog closes, so the step is queued first and runs in the
    // dialog's own event loop. It has to close the dialog, or the call would never come back. The
    // function is copied into the timer, since the parameter is gone by then.
    const auto bedienen = [](const std::function<void(DruckLL&)>& schritt) {
        QTimer::singleShot(0, [schritt] {
            auto* fenster = qobject_cast<DruckLL*>(QApplication::activeModalWidget());
            ASSERT_NE(fenster, nullptr);
            schritt(*fenster);
        });
    };
    // Starts as true, so that the false expected below must come from the call.
    bool abgebrochen = true;
    QString titel;
    bedienen([&](DruckLL& fenster) {
        titel = teil<QGroupBox>(fenster, "VideoSoftElastic2")->title();
        EXPECT_EQ(teil<QListWidget>(fenster, "List1")->currentItem()->text(), "KundenListe7.LST : Sieben [Standarddrucker]");
        EXPECT_EQ(teil<QLineEdit>(fenster, "Kopien")->text(), "4");
        // No file stored: the list's own file in the company's folder.
        EXPECT_EQ(teil<QLineEdit>(fenster, "Exportdatei")->text(), dir.file("KundenListe.pdf"));
        teil<QPushButton>(fenster, "commask_1")->click();
    });
    DruckdialogListe("KundenListe", abgebrochen, QFont{});
    EXPECT_FALSE(abgebrochen);
    EXPECT_EQ(titel, "&Reportdateien  (Dateimaske: KundenListe*.)");
    EXPECT_EQ(p.AusgabeZiel, 1);
    EXPECT_EQ(p.KopienAnzahl, 4);
    EXPECT_EQ(p.ReportDatei, dir.file("KundenListe7.LST"));
    EXPECT_EQ(p.DialogAktion, 1);

    // Cancelling also withdraws what was pending: the flag set here must be false after Escape,
    // and DialogAktion falls from 1 to 0.
    p.SerienMail = true;
    bedienen([](DruckLL& fenster) { QTest::keyClick(&fenster, Qt::Key_Escape); });
    DruckdialogListe("KundenListe", abgebrochen, QFont{});
    EXPECT_TRUE(abgebrochen);
    EXPECT_FALSE(p.SerienMail);
    EXPECT_EQ(p.DialogAktion, 0);
    // The offered file is what the dialog showed.
    EXPECT_EQ(EinstellungLesen("VorgabeRPTEinstellungenKundenListe"), "1,4," + dir.file("KundenListe.pdf") + ",,0,,,0");
}

TEST_F(DruckLLFenster, AdresseUndTextbausteinAusDenListen) {
    // The mail address is expected from the column BTX.
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES ('10001', 'Meier', 'meier@example.de')");
    HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('M1', 'E', 'Nur der Text')");
    // Picks the record on which the list's record set stands, without showing a search window.
    SuchlisteSetzen([](const SuchlisteAnfrage& a) -> std::optional<QByteArray> { return a.RecSet.Bookmark(); });
    DruckLL fenster(QFont{});
    DruckdialogWahl w;
    w.Ziel = 3;
    w.EmailAusgabe = true;
    w.EMailBetreff = "Betreff bleibt";
    fenster.WahlSetzen(w);
    fenster.show();
    auto* adresse = teil<QLineEdit>(fenster, "EMailAdresse");
    // A typed address is replaced by the chosen one, not extended.
    adresse->setText("getippt@example.de");
    QTest::keyClick(adresse, Qt::Key_F4);
    EXPECT_EQ(adresse->text(), "meier@example.de");
    // A block without a subject part fills only the mail text.
    QTest::keyClick(teil(fenster, "EMailBetreff"), Qt::Key_F4);
    EXPECT_EQ(teil<QLineEdit>(fenster, "EMailBetreff")->text(), "Betreff bleibt");
    EXPECT_EQ(teil<QPlainTextEdit>(fenster, "EMailText")->toPlainText(), "Nur der Text");
    // Takes the hook out again, so that it does not answer for a later test.
    SuchlisteSetzen({});
}

} // namespace
} // namespace zarfin::test
