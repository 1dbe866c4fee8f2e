/*
 * Runs the dialog that prepares company data for a tax audit against a test company with two
 * bookings, and checks its questions, logs and files. A run goes through fixed stages: refusals
 * and the replace question, the summary, the check with its log, the repair question and
 * correction pass, and the last question before the export is built. Answers are queued in exactly
 * that order before AktionenDurchführen() is called, so a stage switched off by its box needs no
 * answer. Log windows are modal and are closed by a timer while the run waits for them.
 */
#include "admin/GDPdUFirma.h"

#include "admin/GDPdUDatenPrüfen.h"
#include "admin/windows/AdminBefehle.h"
#include "admin/windows/DatenGDPdU.h"
#include "database/DatenbankZustand.h"
#include "platform/input/windows/OptionSet.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/log/ErrorLog.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace zarfin;
using dialogs::Answer;

namespace {

// The log windows as they come: their title and text, "Speichern" pressed when asked, then closed.
struct Protokolle {
    QStringList titel, texte;
    bool speichern = false;
    QTimer timer;
    Protokolle() {
        // The run stands still while a log window is open, but its event loop still serves timers,
        // so this handler can read and close the window from inside the blocked call.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Other modal windows are left alone, and a log window is touched only once it is
            // visible.
            if (!modal || modal->objectName() != "TextAnzeige" || !modal->isVisible()) return;
            titel.append(modal->windowTitle());
            texte.append(modal->findChild<QPlainTextEdit*>("TDBText1")->toPlainText());
            // Saving has to come before "Weiter", which closes the window.
            if (speichern) modal->findChild<QPushButton*>("Speichern")->click();
            modal->findChild<QPushButton*>("Weiter")->click();
        });
        timer.start(5);
    }
};

// Supplies the test company with its bookings and builds the expected texts, so that each test
// compares whole messages and the order of the questions.
class DatenGDPdUFenster : public test::GDPdUFirma {
protected:
    void SetUp() override {
        GDPdUFirma::SetUp();
        // Both bookings carry the same "4711" on purpose: the correction pass has to tell them
        // apart and turns the second into "4711(2)". The number kept in zweite finds that record
        // again.
        Gebucht("4711", "R", "10", QDate(2024, 3, 1));
        zweite = Gebucht("4711", "R", "20", QDate(2024, 3, 2));
    }
    // The dialog opens with the current year, so a test that needs the March 2024 bookings or a
    // fixed file name has to set the period itself.
    void jahr2024(DatenGDPdU& f) {
        f.VonBisDatum[0]->setValue(QDate(2024, 1, 1));
        f.VonBisDatum[1]->setValue(QDate(2024, 12, 31));
    }
    // Keeps only the question boxes, in the order shown; refusals, notices and file choosers are
    // left out and are checked through shown() instead.
    QStringList fragen() {
        QStringList texte;
        for (const auto& box : d->shown())
            if (box.kind == "question") texte.append(box.text);
        return texte;
    }
    // The text is compared character by character. Lines end in \r, and each entry of the list
    // must bring its own \r, the last one too.
    static QString zusammenfassung(const QString& liste) {
        return "Folgende Aktionen werden in dieser Reihenfolge durchgeführt.\rVor den Aktionen erfolgt nochmals eine "
               "separate Abfrage:\r\r" +
               liste +
               "\rFalls momentan andere Stationen mit der aktiven Zarfin-Datenbank\rarbeiten sollten, müssen diese "
               "jetzt beendet werden.\r\rSollen die Aktionen jetzt durchgeführt werden?";
    }
    int zweite = 0;
    const QString reparatur = "Möchten Sie jetzt den Reparaturversuch für die gefundenen Speicherfehler durchführen?\r\r"
                              "Da hierbei Daten in der aktuellen Zarfin-Datenbank geändert werden, sollte eine\r"
                              "Datensicherung vorher von Ihnen erstellt worden sein!";
};

} // namespace

TEST_F(DatenGDPdUFenster, OpensWithTheCurrentYearAndEveryDataAreaAndOptionSetsFollowTheirBoxes) {
    DatenGDPdU f;
    const int jahr = QDate::currentDate().year();
    EXPECT_EQ(f.windowTitle(), "Daten für eine Betriebsprüfung aufbereiten (GDPdU)");
    EXPECT_EQ(f.VonBisDatum[0]->value(), QDate(jahr, 1, 1));
    EXPECT_EQ(f.VonBisDatum[1]->value(), QDate(jahr, 12, 31));
    EXPECT_EQ(f.VonBisDatum[0]->text(), QDate(jahr, 1, 1).toString("dd.MM.yyyy"));
    // Boxes 0 to 3 choose the data, 5 is the check and 6 the repair. The repair starts unticked,
    // so changing data has to be asked for.
    for (int i : {0, 1, 2, 3, 5}) EXPECT_TRUE(f.Check1[i]->isChecked()) << i;
    EXPECT_FALSE(f.Check1[6]->isChecked());
    EXPECT_EQ(f.Check1[5]->text(), "Prüfung der Daten auf eventuelle Speicherfehler ");
    for (auto* optionen : f.SSDBOptSet1) EXPECT_EQ(optionen->value(), 1);
    EXPECT_EQ(f.SSDBOptSet1[0]->button(1)->text(), "Nur Rechnungen / Gutschriften");
    EXPECT_EQ(f.AktuellerDateiname->text(), "{Zarfin-Datenbank}_GDPdU_{Vondatum}_Bis_{Bisdatum}.MDB");

    f.Check1[1]->setChecked(false);
    EXPECT_FALSE(f.SSDBOptSet1[1]->isEnabled());
    EXPECT_TRUE(f.SSDBOptSet1[0]->isEnabled());
    f.Check1[1]->setChecked(true);
    EXPECT_TRUE(f.SSDBOptSet1[1]->isEnabled());
    // Box 3 has no option set of its own, so unticking it must not disable the others.
    f.Check1[3]->setChecked(false);
    for (auto* optionen : f.SSDBOptSet1) EXPECT_TRUE(optionen->isEnabled());
}

TEST_F(DatenGDPdUFenster, TheSummaryListsTheTickedItemsAndNothingTickedIsRefused) {
    DatenGDPdU f;
    // These are the boxes ticked on opening; with box 6 off from the start, nothing at all is
    // chosen now.
    for (int i : {0, 1, 2, 3, 5}) f.Check1[i]->setChecked(false);
    f.AktionenDurchführen();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Bitte wählen Sie zuerst die zu bearbeitenden Daten aus und eventuell die gewünschten "
                                  "zusätzlichen Aktionen.");

    // Only the repair ticked: no check pass and no repair question, straight to the last question.
    d->clear();
    f.Check1[6]->setChecked(true);
    f.Check1[2]->setChecked(true);
    // Yes accepts the summary and No stops at the last question, so nothing is exported.
    d->answer(Answer::Yes);
    d->answer(Answer::No);
    f.AktionenDurchführen();
    const QStringList gefragt = fragen();
    ASSERT_EQ(gefragt.size(), 2);
    EXPECT_EQ(gefragt[0], zusammenfassung("- Reparaturversuch für bei der Prüfung festgestellte Fehler\r"
                                          "- Daten aufbereiten für: Artikel\r"));
    EXPECT_TRUE(gefragt[1].startsWith("Möchten Sie jetzt die GDPdU-Datenbank erzeugen?\r\rDatenbank: "));
}

TEST_F(DatenGDPdUFenster, CheckThenRepairQuestionCancelEndsTheRun) {
    DatenGDPdU f;
    jahr2024(f);
    f.Check1[6]->setChecked(true);
    Protokolle logs;
    // Yes starts the run and Cancel answers the repair question. The last question must then not
    // appear, which the comparison of the complete list proves.
    d->answer(Answer::Yes);
    d->answer(Answer::Cancel);
    f.AktionenDurchführen();
    EXPECT_EQ(fragen(), QStringList({zusammenfassung("- Prüfung der Daten auf eventuelle Speicherfehler \r"
                                                     "- Reparaturversuch für bei der Prüfung festgestellte Fehler\r"
                                                     "- Daten aufbereiten für: Vorgänge\r- Daten aufbereiten für: Kunden\r"
                                                     "- Daten aufbereiten für: Artikel\r- Daten aufbereiten für: Rechnungsbuch\r"),
                                     reparatur}));
    ASSERT_EQ(logs.titel, QStringList{"Protokollanzeige GDPdU-Daten"});
    EXPECT_TRUE(logs.texte[0].startsWith("Prüfungen GDPdU-Daten in der Datenbank: " + firma + "\nZeitraum: 01.01.2024 - 31.12.2024"));
    EXPECT_FALSE(QFile::exists(GDPdUProtokolldatei(firma, false))) << "nothing saved without Speichern";
    // The duplicate number is still there: the check pass alone only reports and does not change
    // the record.
    EXPECT_EQ(test::Spalte(HauptDatenbank, "SELECT IdentNr FROM Vorgang WHERE Nummer = " + QString::number(zweite)),
              QStringList{"4711"});
}

TEST_F(DatenGDPdUFenster, YesToTheRepairRunsACorrectionPassWithItsOwnLog) {
    DatenGDPdU f;
    jahr2024(f);
    f.Check1[6]->setChecked(true);
    Protokolle logs;
    logs.speichern = true;
    d->answer(Answer::Yes);  // summary
    d->answer(Answer::Yes);  // repair
    d->answer(Answer::No);   // last question
    f.AktionenDurchführen();
    // The first log comes from the check, the second from the correction pass, each saved to a
    // file of its own.
    ASSERT_EQ(logs.texte.size(), 2);
    EXPECT_TRUE(logs.texte[1].startsWith("Korrekturen GDPdU-Daten in der Datenbank: "));
    EXPECT_TRUE(logs.texte[1].contains("Korrektur IdentNr zu: 4711(2) Rechnungsbuch: OK Vorgang: OK"));
    const QStringList gefragt = fragen();
    ASSERT_EQ(gefragt.size(), 3) << "no second repair question";
    // The placeholders are filled from the database name and the period, with dates written as
    // year, month, day: 01.01.2024 becomes 20240101. Without a chosen file the export goes to the
    // company's folder.
    EXPECT_EQ(gefragt[2], "Möchten Sie jetzt die GDPdU-Datenbank erzeugen?\r\rDatenbank: " + dir.path() +
                              "/ZARFIN_GDPdU_20240101_Bis_20241231.MDB\rZeitraum: 01.01.2024 - 31.12.2024");
    EXPECT_TRUE(QFile::exists(GDPdUProtokolldatei(firma, false)));
    EXPECT_TRUE(QFile::exists(GDPdUProtokolldatei(firma, true)));
    EXPECT_EQ(test::Spalte(HauptDatenbank, "SELECT IdentNr FROM Vorgang WHERE Nummer = " + QString::number(zweite)),
              QStringList{"4711(2)"}) << "a No in the last question keeps the corrections";
    EXPECT_FALSE(QFile::exists(dir.file("ZARFIN_GDPdU_20240101_Bis_20241231.MDB")));
}

TEST_F(DatenGDPdUFenster, TheChosenFileKeepsItsPlaceholdersUntilTheRun) {
    DatenGDPdU f;
    jahr2024(f);
    // Without the check there is no log window and no repair question, so two answers are enough
    // for this run.
    f.Check1[5]->setChecked(false);
    d->answerText(dir.path() + "/usb/{Zarfin-Datenbank}_{Vondatum}.MDB");
    f.DateiWählen();
    ASSERT_EQ(d->shown().back().kind, "saveFile");
    EXPECT_EQ(d->shown().back().title, "Dateiname für die GDPdU-Daten");
    EXPECT_FALSE(d->shown().back().confirmOverwrite) << "the run asks, for the name with its placeholders filled";
    EXPECT_EQ(f.AktuellerDateiname->text(), dir.path() + "/usb/{Zarfin-Datenbank}_{Vondatum}.MDB");
    d->answerText(std::nullopt);
    f.DateiWählen();
    EXPECT_EQ(f.AktuellerDateiname->text(), dir.path() + "/usb/{Zarfin-Datenbank}_{Vondatum}.MDB") << "cancel keeps it";
    d->answer(Answer::Yes);
    d->answer(Answer::No);
    f.AktionenDurchführen();
    // The run fills the placeholders in its own copy of the name: the question shows
    // ZARFIN_20240101.MDB, while the label keeps the pattern and would follow a changed period.
    EXPECT_TRUE(fragen().last().contains("\rDatenbank: " + dir.path() + "/usb/ZARFIN_20240101.MDB\r"));
    EXPECT_EQ(f.AktuellerDateiname->text(), dir.path() + "/usb/{Zarfin-Datenbank}_{Vondatum}.MDB");
}

// An existing export file: "Nein" ends the run before any other question and
// keeps the file; "Ja" lets the run replace it.
TEST_F(DatenGDPdUFenster, AnExistingExportFileIsReplacedOnlyAfterYes) {
    DatenGDPdU f;
    jahr2024(f);
    f.Check1[5]->setChecked(false);
    // This is the name the default pattern gives for 2024, so the run meets an existing file.
    const QString ziel = dir.write("ZARFIN_GDPdU_20240101_Bis_20241231.MDB", "alt");
    d->answer(Answer::No);
    f.AktionenDurchführen();
    // A single box proves that the replace question comes before the summary and that No ends
    // everything there.
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_EQ(d->shown()[0].text, "Die Datei " + ziel + " existiert bereits. Ersetzen?");
    EXPECT_EQ(dir.read("ZARFIN_GDPdU_20240101_Bis_20241231.MDB"), "alt");

    d->clear();
    // Three times Yes: replace the file, accept the summary, build the export.
    for (int i = 0; i < 3; ++i) d->answer(Answer::Yes);
    f.AktionenDurchführen();
    EXPECT_TRUE(d->showed("Erzeugen und komprimieren der GDPdU-Datenbank durchgeführt!")) << d->texts().join('|').toStdString();
    EXPECT_NE(dir.read("ZARFIN_GDPdU_20240101_Bis_20241231.MDB"), "alt");
    // The company database must be open after the export, so that the program can go on working
    // with it.
    EXPECT_TRUE(HauptDatenbank.isOpen());
    errorlog::clear();
}

TEST_F(DatenGDPdUFenster, EmptyOrReversedDatesAndTheCompanyFileAsTargetAreRefusedBeforeAnyQuestion) {
    DatenGDPdU f;
    // An empty value clears the date field; this run and the two after it must each stop with a
    // message.
    f.VonBisDatum[0]->setValue(std::nullopt);
    f.AktionenDurchführen();
    f.VonBisDatum[0]->setValue(QDate(2025, 1, 1));
    f.VonBisDatum[1]->setValue(QDate(2024, 1, 1));
    f.AktionenDurchführen();
    jahr2024(f);
    d->answerText(firma);
    f.DateiWählen();
    f.AktionenDurchführen();
    EXPECT_TRUE(fragen().isEmpty());
    // Four boxes for three refusals: the file chooser opened by DateiWählen() is recorded as well
    // and takes index 2, so the last refusal is at index 3.
    ASSERT_EQ(d->shown().size(), 4u);
    EXPECT_EQ(d->shown()[0].text, "Bitte geben Sie das Von-Datum und das Bis-Datum des Zeitraums ein.");
    EXPECT_EQ(d->shown()[1].text, "Das Von-Datum darf nicht nach dem Bis-Datum liegen.");
    EXPECT_TRUE(d->shown()[3].text.startsWith("Die GDPdU-Datenbank darf nicht die aktive Zarfin-Datenbank sein:"));
    EXPECT_TRUE(QFile::exists(firma));
}

TEST_F(DatenGDPdUFenster, TheMenuCommandOpensTheDialogWhichBuildsTheExport) {
    AdminBefehleRegistrieren();
    int prompts = 0;
    // Counts its calls and returns true each time, so the command goes ahead and the test can
    // check that it asked for the main password once.
    Dienste().hauptPasswortAbfragen = [&] { return ++prompts > 0; };
    bool gebaut = false;
    QTimer bedienen;
    QObject::connect(&bedienen, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<DatenGDPdU*>(QApplication::activeModalWidget());
        if (!dialog || gebaut) return;
        // Set before the clicks, because the run may let the timer fire again, and a second pass
        // would start another run.
        gebaut = true;
        jahr2024(*dialog);
        dialog->Check1[5]->setChecked(false);
        // commask[1] starts the run and returns when it is finished; commask[0] then closes the
        // dialog, which lets the blocked command below return.
        dialog->commask[1]->click();
        dialog->commask[0]->click();
    });
    bedienen.start(5);
    // Two answers are enough here, for the summary and the last question: the check is off and no
    // export file exists yet.
    d->answer(Answer::Yes);
    d->answer(Answer::Yes);
    ASSERT_TRUE(BefehlAusführen("DatenGDPdU", {}));
    EXPECT_TRUE(gebaut);
    EXPECT_TRUE(d->showed("Erzeugen und komprimieren der GDPdU-Datenbank durchgeführt!\r\rDateiname: " + dir.path() +
                          "/ZARFIN_GDPdU_20240101_Bis_20241231.MDB\r"));
    // Besides the database file the export leaves a folder of the same name without the extension,
    // holding index.xml.
    EXPECT_TRUE(QFile::exists(dir.file("ZARFIN_GDPdU_20240101_Bis_20241231/index.xml")));
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(prompts, 1);
    errorlog::clear();
}
