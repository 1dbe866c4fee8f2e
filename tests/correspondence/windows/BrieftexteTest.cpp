// The letter-text window offscreen: the Formulartexte row it keeps, the six
// inputs, text blocks by kind, templates assigned and deleted, each rich text
// edited through the engine's editor into its own field, and the command.
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/windows/Suchdialoge.h"
#include "correspondence/windows/Brieftexte.h"
#include "correspondence/windows/EmailVersand.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBText.h"
#include "platform/bars/Band.h"
#include "platform/jet/Constants.h"
#include "reports/DruckAusgabeParameter.h"
#include "ReportFirma.h"
#include "shell/windows/Rechner.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "ui/Befehlsregister.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace zarfin::test {
namespace {

// Tests call öffnen() themselves instead of getting a window from SetUp, so they can prepare rows
// before the window reads them. The returned reference is valid until TearDown or the next
// öffnen().
struct BrieftexteFenster : ReportFirma {
    std::unique_ptr<Brieftexte> f;

    void TearDown() override {
        // The window is destroyed while the database of the base fixture is still there.
        f.reset();
        SuchlisteSetzen({});
        ReportFirma::TearDown();
    }
    Brieftexte& öffnen() {
        f = std::make_unique<Brieftexte>();
        f->daten(QFont());
        f->show();
        return *f;
    }
    // Gives the first column of the first row, or an invalid QVariant if there is no row. Through
    // formular() a missing row, a Null and an empty text therefore all look like an empty string.
    QVariant feld(const QString& sql) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
        return rs.Eof() ? QVariant() : rs.value(0);
    }
    QString formular(const QString& f) { return feld("SELECT " + f + " FROM Formulartexte WHERE LfdNr = 1").toString(); }
    // The values are bound as parameters, so the RTF needs no quoting and an empty QVariant is
    // stored as Null.
    void vorlage(const QString& name, const QVariant& rtf) {
        HauptDatenbank.Execute("INSERT INTO Briefvorlagen (Suchname, RTFText) VALUES (?, ?)", jet::dbFailOnError,
                               {name, rtf});
    }
};

TEST_F(BrieftexteFenster, AMissingRowIsMadeAsRowOneAndTypedTextsAreKept) {
    HauptDatenbank.Execute("DELETE FROM Formulartexte", jet::dbFailOnError);
    Brieftexte& w = öffnen();
    EXPECT_EQ(w.windowTitle(), "Brieftexte bearbeiten");
    EXPECT_EQ(feld("SELECT Count(*) FROM Formulartexte WHERE LfdNr = 1").toInt(), 1);
    w.MskText[1]->setFocus();
    QTest::keyClicks(w.MskText[1], "Sehr geehrte Damen und Herren,");
    QTest::keyClicks(w.MskText[3], "Mahnung");
    // Leaving with Escape still saves the typed texts but does not ask for printing.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.DruckenFlag());
    EXPECT_EQ(formular("BriefText1"), "Sehr geehrte Damen und Herren,");
    EXPECT_EQ(formular("MahnBetreff"), "Mahnung");
    // Saving has to update the row made on opening; a second insert would make this 2.
    EXPECT_EQ(feld("SELECT Count(*) FROM Formulartexte").toInt(), 1);
}

TEST_F(BrieftexteFenster, TextBlocksAreOfferedByKind) {
    Brieftexte& w = öffnen();
    w.MskText[0]->setText("alt");
    QTest::mouseClick(w.Command1[0], Qt::LeftButton);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, "Es sind noch keine passenden Textbausteine vorhanden!\rDie Textbausteine "
                                        "können Sie mit Stammdaten / Textbausteine bearbeiten.");
    EXPECT_EQ(w.MskText[0]->text(), "alt");

    const char* bausteine[][3] = {{"B1", "B", "Ihr Auftrag"}, {"T1", "T", "Mit freundlichen Grüßen"}};
    for (const auto& b : bausteine)
        HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES (?, ?, ?)", jet::dbFailOnError,
                               {QString::fromUtf8(b[0]), QString::fromUtf8(b[1]), QString::fromUtf8(b[2])});
    // Records the filter of each request, including the cancelled one, which is why three entries
    // are expected below.
    QStringList vorgaben;
    // Only whether antwort holds a value matters, not its content: empty means cancel, and the
    // blank QByteArray set later switches the handler to picking a row.
    std::optional<QByteArray> antwort;
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) {
        vorgaben << a.AufrufSuchVorgabe;
        jet::Recordset rs = a.RecSet;
        // Taking the first row is enough, because the recordset handed over already depends on the
        // kind: the same step yields B1 for one button and T1 for the other.
        rs.MoveFirst();
        return antwort ? std::optional<QByteArray>(rs.Bookmark()) : std::nullopt;
    });
    QTest::mouseClick(w.Command1[0], Qt::LeftButton);
    EXPECT_EQ(w.MskText[0]->text(), "alt") << "cancelled";
    antwort = QByteArray();
    QTest::mouseClick(w.Command1[0], Qt::LeftButton);
    QTest::mouseClick(w.Command1[5], Qt::LeftButton);
    EXPECT_EQ(vorgaben, (QStringList{"Textart = 'B'", "Textart = 'B'", "Textart = 'T'"}));
    EXPECT_EQ(w.MskText[0]->text(), "Ihr Auftrag");
    EXPECT_EQ(w.MskText[5]->text(), "Mit freundlichen Grüßen");
    // Writes the inputs to the row without closing the window; input 5 belongs to MahnText2.
    w.TexteSichern();
    EXPECT_EQ(formular("MahnText2"), "Mit freundlichen Grüßen");
}

TEST_F(BrieftexteFenster, EachRichTextTargetWritesOnlyItsFieldAndItsBox) {
    Brieftexte& w = öffnen();
    // ziel is both the argument of the edit call and the index of the box that shows the result.
    const struct {
        int ziel;
        const char* feld;
    } ziele[] = {{0, "BriefTextRTF"}, {3, "Mahnstufe2Einleitung"}, {7, "Mahnstufe3Nachspann"}};
    for (const auto& z : ziele) {
        // Sets what the editor will hand back. For ziel 3 the field receives "{\rtf1 Text 3}"
        // while the box shows the plain "Text 3".
        ui->rtfErgebnis = QStringLiteral("{\\rtf1 Text %1}").arg(z.ziel);
        w.BriefRTFBearbeiten(z.ziel);
        EXPECT_EQ(formular(z.feld), ui->rtfErgebnis) << z.feld;
        EXPECT_EQ(w.RichTextBox1[z.ziel]->toPlainText().trimmed(), QStringLiteral("Text %1").arg(z.ziel));
    }
    // Fields that were not a target stay empty; a mixed-up target number would fill one of them.
    EXPECT_TRUE(formular("Mahnstufe1Einleitung").isEmpty());
    EXPECT_TRUE(formular("Mahnstufe2Nachspann").isEmpty());
    // Cancelled: nothing changes.
    ui->rtfErgebnis.reset();
    w.BriefRTFBearbeiten(3);
    EXPECT_EQ(formular("Mahnstufe2Einleitung"), "{\\rtf1 Text 3}");
    // A failed save says so and the box keeps its text.
    ändernScheitertBei(dir.file("ZARFIN.MDB"), "Formulartexte", "NEW.Mahnstufe3Nachspann = 'kaputt'");
    // This value meets the condition set just above, so the update of this field fails.
    ui->rtfErgebnis = QStringLiteral("kaputt");
    // The failed save is expected to leave one entry in the error log, which is announced before
    // the call that causes it.
    ErwarteteFehlerprotokollEinträge(1);
    w.BriefRTFBearbeiten(7);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Fehler beim Speichern des RTF-Textes!\rNr: "));
    EXPECT_EQ(w.RichTextBox1[7]->toPlainText().trimmed(), "Text 7");
    EXPECT_EQ(formular("Mahnstufe3Nachspann"), "{\\rtf1 Text 7}");
}

TEST_F(BrieftexteFenster, TemplatesAreAssignedEditedAndDeletedOnlyAfterYes) {
    vorlage("Angebot", "{\\rtf1 Angebot}");
    vorlage("Leer", QVariant());
    Brieftexte& w = öffnen();
    ASSERT_EQ(w.TDBGrid1->model()->recordCount(), 2);
    // The first template is current right after opening, so its preview is filled without a click.
    EXPECT_EQ(w.RichTextBox1[1]->toPlainText().trimmed(), "Angebot");
    w.Schaltfläche("Zuweisen");
    EXPECT_EQ(formular("BriefTextRTF"), "{\\rtf1 Angebot}");
    EXPECT_EQ(w.RichTextBox1[0]->toPlainText().trimmed(), "Angebot") << "shown at once";

    ui->rtfErgebnis = QStringLiteral("{\\rtf1 Neu}");
    // Row 1 is "Leer", whose text is Null, so editing must also work from a template that has no
    // text yet.
    w.TDBGrid1->setCurrentRow(1);
    w.Schaltfläche("Bearbeiten");
    EXPECT_EQ(feld("SELECT RTFText FROM Briefvorlagen WHERE Suchname = 'Leer'").toString(), "{\\rtf1 Neu}");
    EXPECT_EQ(w.RichTextBox1[1]->toPlainText().trimmed(), "Neu");

    HauptDatenbank.Execute("UPDATE Briefvorlagen SET RTFText = Null", jet::dbFailOnError);
    // The update went past the grid, so it has to read its rows again before the assignment uses
    // the current one.
    w.TDBGrid1->reload();
    w.TDBGrid1->setCurrentRow(0);
    // The field still holds the text of "Angebot" from the first assignment, so an empty result
    // proves that the Null was really written over it.
    w.VorlageZuweisen();
    EXPECT_TRUE(formular("BriefTextRTF").isEmpty()) << "Null assigns an empty text";

    // The same button is pressed twice with different answers: No keeps both rows, Yes removes
    // one.
    dialoge->answer(dialogs::Answer::No);
    w.Schaltfläche("Löschen");
    EXPECT_TRUE(dialoge->showed("Möchten Sie die aktuelle Briefvorlage löschen?"));
    EXPECT_EQ(feld("SELECT Count(*) FROM Briefvorlagen").toInt(), 2);
    dialoge->answer(dialogs::Answer::Yes);
    w.Schaltfläche("Löschen");
    EXPECT_EQ(feld("SELECT Count(*) FROM Briefvorlagen").toInt(), 1);
}

TEST_F(BrieftexteFenster, DruckenLeavesThePrintWishAndTheTabPageComesBack) {
    KorrespondenzBefehleRegistrieren();
    // The first round prints and the second closes. Both leave the tab on page 2, so the second
    // round has to open there while the first opens on page 0.
    for (int runde = 0; runde < 2; ++runde) {
        int seite = -1;
        // The command blocks while its modal window is open. The timer is therefore queued first
        // and fires inside the event loop of that window, which it operates and ends.
        QTimer::singleShot(0, [&] {
            auto* b = qobject_cast<Brieftexte*>(QApplication::activeModalWidget());
            ASSERT_NE(b, nullptr);
            // Read before the page is changed, so this is the page the window opened with.
            seite = b->C1Tab1->currentIndex();
            b->C1Tab1->setCurrentIndex(2);
            // The tool of the bar, as a click on it triggers it.
            b->findChild<QAction*>(runde == 0 ? "Drucken" : "Schließen")->trigger();
        });
        // Cleared in each round, so a 1 can only come from Drucken in this round and not from the
        // one before.
        DruckAusgabeParameter.DialogAktion = 0;
        EXPECT_TRUE(BefehlAusführen("Brieftexte", {"Briefe", "Briefe", 0, "10001"}));
        EXPECT_EQ(seite, runde == 0 ? 0 : 2);
        EXPECT_EQ(DruckAusgabeParameter.DialogAktion, runde == 0 ? 1 : 0);
    }
    EXPECT_EQ(IniLesen("Brieftexte", "LetzteTabSeite", ""), "2");
    // The register outlives the test, so the commands are replaced by empty ones at the end.
    BefehlRegistrieren("Brieftexte", {});
    BefehlRegistrieren("Kontakte", {});
}

TEST_F(BrieftexteFenster, TheBarShowsStatusHelpKeepsItsLayoutAndF2OpensTheCalculator) {
    Brieftexte& w = öffnen();
    QApplication::setActiveWindow(&w);
    // The focus checks below rely on an active window; without one, setFocus would not take effect
    // for the application yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const bars::Band* mitb = w.ActiveBar21.band("mitb");
    // The assertions stop the test before a missing band or tool is accessed.
    ASSERT_NE(mitb, nullptr);
    ASSERT_EQ(mitb->count(), 2);
    EXPECT_EQ(mitb->tools[0].name, "Drucken");
    EXPECT_EQ(mitb->tools[0].toolTip, "Daten mit Reportdatei ausdrucken");
    EXPECT_EQ(mitb->tools[1].name, "Schließen");
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(QFile::exists(w.Knopfbild(k))) << k;

    const struct {
        QWidget* steuerelement;
        const char* hilfe;
    } fälle[] = {
        {w.C1Tab1, "Auswahl der Textart"},
        {w.TDBGrid1->view(), "Bearbeiten der Briefvorlagen"},
        {w.Command1[6], "Zuweisung der Briefvorlage als aktuellen Brieftext"},
        {w.Command1[2], "Auswahl eines Textbausteins"},
        {w.MskText[0], "Eingabe Betrefftext Datenfeld: BriefBetreff"},
        {w.MskText[5], "Eingabe Textblock 2 Datenfeld: MahnText2"},
        {w.RichTextBox1[1], "Infoanzeige des RTF-Textes, Bearbeiten durch Doppelklick oder Befehlsschalter"},
        {w.RichTextBox1[6], "Infoanzeige Mahnstufe 2 Nachspann, Bearbeiten durch Doppelklick"},
    };
    // Asks for the text of each control directly, without moving the focus. Controls of one array
    // can differ: Command1[6] assigns a template, Command1[2] picks a text block.
    for (const auto& f : fälle) EXPECT_EQ(w.Statushilfe(f.steuerelement), f.hilfe);
    // MskText[1] is on page 1, and a widget on a hidden page cannot take the focus. The events are
    // processed afterwards so that the status bar can follow the focus change.
    w.C1Tab1->setCurrentIndex(1);
    w.MskText[1]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ActiveBar21.band("msb")->toolAt(0)->caption, "Eingabe Textblock 1 Datenfeld: BriefText1");

    // F2 offers the transfer only from a text input, and the focus comes back.
    for (QWidget* fokus : {static_cast<QWidget*>(w.MskText[1]), static_cast<QWidget*>(w.TDBGrid1->view())}) {
        w.C1Tab1->setCurrentIndex(fokus == w.MskText[1] ? 1 : 0);
        fokus->setFocus();
        // Stays -1 if the calculator never opens, which keeps that case apart from a disabled
        // transfer button, 0.
        int übernahme = -1;
        // Queued before the key press, because F2 opens the calculator modally and keyPress
        // returns only after it has been ended here.
        QTimer::singleShot(0, [&] {
            auto* rechner = qobject_cast<Rechner*>(QApplication::activeModalWidget());
            ASSERT_NE(rechner, nullptr);
            übernahme = rechner->commask[1]->isEnabled();
            rechner->commask_Click(0);
        });
        QTest::keyPress(fokus, Qt::Key_F2);
        QTest::keyRelease(fokus, Qt::Key_F2);
        EXPECT_EQ(übernahme, fokus == w.MskText[1] ? 1 : 0);
        EXPECT_EQ(w.focusWidget(), fokus);
        // F2 is also the usual edit key of Qt item views, so the grid must not have started
        // editing a cell.
        EXPECT_FALSE(w.TDBGrid1->editActive());
    }

    // Removed first, so that finding the file afterwards proves that closing wrote the layout.
    QFile::remove(LokalerOrdner + "MenuBrieftexte.cb2");
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.DruckenFlag());
    EXPECT_TRUE(QFile::exists(LokalerOrdner + "MenuBrieftexte.cb2"));
}

} // namespace
} // namespace zarfin::test
