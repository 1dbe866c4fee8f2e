// The IBAN window offscreen: converting when it opens, "Neu umwandeln" on the
// changed inputs, the two ways out, Enter as Tab, no bank-code file, choosing a
// file, and the master-data window's IBAN key storing what the window proposes.
#include "banking/BankFixtures.h"
#include "banking/windows/BankBefehle.h"
#include "banking/windows/IBANBICUmwandlung.h"
#include "core/Einstellungen.h"
#include "database/DatenbankZustand.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/grid/windows/TDBGrid.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace zarfin {
namespace {

// The path field shows this text both when no file was found on opening and after the choice of a
// file that does not exist.
const QString kKeineDatei = "Noch nicht festgelegt, bitte zuerst auswählen";
const QString kHinweis3 = "3-BLZ ist nicht im Bundesbank-Bestand";

// Holds the open company and at most one IBAN window. The IBAN rules are written in SetUp, before
// a window exists, because the window already converts while it opens.
struct Umwandlung : test::OffeneFirma {
    std::unique_ptr<IBANBICUmwandlung> w;

    void SetUp() override {
        OffeneFirma::SetUp();
        test::IbanRegelnSchreiben(dir);
    }
    // The window goes first, while the company it was opened on is still there; the base class
    // closes the company afterwards.
    void TearDown() override {
        w.reset();
        OffeneFirma::TearDown();
    }
    // Call this before öffnen(), or the first conversion runs without a table. The window finds
    // the file by itself under the name QuentaBLZ7.txt as well as QuentaBLZ3.txt, with no setting
    // stored.
    QString blzDatei(const QString& name = "QuentaBLZ7.txt") { return dir.write(name, test::BeispielBanken()); }
    // The inputs are handed over before show(). The wait matters because Qt reports hasFocus()
    // only in the active window. The fixture keeps ownership: a second call destroys the previous
    // window, so an earlier reference must not be used after it.
    IBANBICUmwandlung& öffnen(const QString& blz, const QString& konto) {
        w = std::make_unique<IBANBICUmwandlung>();
        w->daten(blz, konto);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return *w;
    }
    // BIC, IBAN and hint, in this order; bankdaten() below returns the stored fields in the same
    // order, so both compare with the same kind of list.
    QStringList ergebnis() const { return {w->MskText[2]->text(), w->MskText[3]->text(), w->MskText[4]->text()}; }
};

TEST_F(Umwandlung, OpeningConvertsAtOnceAndNeuUmwandelnTakesTheChangedInputs) {
    const QString datei = blzDatei();
    IBANBICUmwandlung& f = öffnen("37040044", "532013000");
    EXPECT_EQ(f.windowTitle(), "Automatische BIC/IBAN-Umwandlung");
    EXPECT_EQ(f.BLZDatei->text(), datei);
    EXPECT_EQ(f.C1Elastic1->title(), "Aktuell eingestellte Quenta-Bankleitzahlendatei");
    // The account is filled up to ten digits: 532013000 becomes 0532013000 and follows DE89 and
    // the bank code 37040044.
    EXPECT_EQ(ergebnis(), QStringList({"COBADEFFXXX", "DE89370400440532013000", ""}));
    EXPECT_TRUE(f.Command1[1]->isEnabled());
    EXPECT_TRUE(f.Command1[1]->hasFocus());

    // No IBAN: "Daten übernehmen" off, the focus in the bank code.
    f.MskText[0]->setText("10010010");
    f.Command1[3]->click();
    // The BIC is still found here, so it is the missing IBAN and not a missing BIC that switches
    // the take-over button off.
    EXPECT_EQ(ergebnis(), QStringList({"PBNKDEFFXXX", "", "4-BLZ ohne IBAN-Ermittlung"}));
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    EXPECT_TRUE(f.MskText[0]->hasFocus());

    // A case where filling up with zeros is not enough: for this bank code, account 36 enters the
    // IBAN as 0261103600 and not as 0000000036. The hint 101 comes with a usable IBAN, so the
    // button is on again.
    f.MskText[0]->setText("30040000");
    f.MskText[1]->setText("36");
    f.Command1[3]->click();
    EXPECT_EQ(ergebnis(), QStringList({"COBADEFFXXX", "DE95300400000261103600",
                                       "101-Umwandlung ohne Neuberechnung der Kontenprüfziffer. Evtl. prüfen beim Kontoinhaber"}));
    EXPECT_TRUE(f.Command1[1]->hasFocus());
    // The hint is not cut off.
    EXPECT_GE(f.MskText[4]->contentsRect().width() - 8, f.MskText[4]->fontMetrics().horizontalAdvance(ergebnis()[2]));

    // Enter on the focused button takes the data over.
    QTest::keyClick(f.Command1[1], Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    // The window is only hidden at this point and still owned by the fixture, so its results can
    // be read after it has closed.
    EXPECT_FALSE(f.RückAbbruch());
    EXPECT_EQ(f.RückBIC(), "COBADEFFXXX");
    EXPECT_EQ(f.RückIBAN(), "DE95300400000261103600");
    EXPECT_TRUE(f.RückKonvertHinweis().startsWith("101-"));
    // A file the window found by itself is not written to the settings; only one picked in the
    // file dialog is, as ChoosingABankCodeFile shows.
    EXPECT_EQ(EinstellungLesen("BLZDateiQuenta"), "");
}

TEST_F(Umwandlung, AbbruchEscAndEnterInTheInputs) {
    blzDatei();
    IBANBICUmwandlung& f = öffnen("10020000", "1");
    // The focus is set by hand so that Enter surely meets an input and not a button, where it
    // would close the window.
    f.MskText[0]->setFocus();
    QTest::keyClick(f.MskText[0], Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.MskText[1]->hasFocus(); }));
    EXPECT_TRUE(f.isVisible());
    f.Command1[0]->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.RückAbbruch());

    // This replaces the window behind f; from here on only g is valid.
    IBANBICUmwandlung& g = öffnen("10020000", "1");
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(g.RückAbbruch());
}

TEST_F(Umwandlung, WithoutABankCodeFileEveryConversionGivesHint3) {
    IBANBICUmwandlung& f = öffnen("37040044", "532013000");
    EXPECT_EQ(f.BLZDatei->text(), kKeineDatei);
    EXPECT_EQ(ergebnis(), QStringList({"", "", kHinweis3}));
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    // Another bank code gives the same hint, so it is the missing table that decides and not the
    // number typed.
    f.MskText[0]->setText("10020000");
    f.Command1[3]->click();
    EXPECT_EQ(ergebnis(), QStringList({"", "", kHinweis3}));
}

TEST_F(Umwandlung, ChoosingABankCodeFile) {
    blzDatei("QuentaBLZ3.txt");
    IBANBICUmwandlung& f = öffnen("10020000", "1");
    EXPECT_EQ(f.BLZDatei->text(), ProgrammOrdner + "QuentaBLZ3.txt");
    ASSERT_EQ(ergebnis()[0], "BEVODEBBXXX");

    // A file that does not exist: no path, no setting, "Neu umwandeln" off,
    // and the conversion runs on the table read before.
    d->answerText(dir.file("QuentaFehlt.txt"));
    f.Command1[2]->click();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "Verbindung zu Quenta. Bitte wählen Sie die Bankleitzahlendatei aus");
    EXPECT_EQ(f.BLZDatei->text(), kKeineDatei);
    EXPECT_FALSE(f.Command1[3]->isEnabled());
    EXPECT_EQ(EinstellungLesen("BLZDateiQuenta"), "");
    EXPECT_EQ(ergebnis()[0], "BEVODEBBXXX");
    EXPECT_TRUE(f.Command1[1]->isEnabled());

    // Another file is read and stored.
    const QString andere =
        dir.write("Quenta2026.txt", test::BLZZeile({"10020000", "000000", "00", "NEUEDEBBXXX"}) + "\r\n");
    // The new file holds the same bank code 10020000 with another BIC. The change from BEVODEBBXXX
    // to NEUEDEBBXXX therefore shows that the table was read again and the conversion repeated
    // without a click on "Neu umwandeln".
    d->answerText(andere);
    f.Command1[2]->click();
    EXPECT_EQ(f.BLZDatei->text(), andere);
    EXPECT_TRUE(f.Command1[3]->isEnabled());
    EXPECT_EQ(EinstellungLesen("BLZDateiQuenta"), andere);
    EXPECT_EQ(ergebnis()[0], "NEUEDEBBXXX");

    // Cancelling the file dialog keeps the file.
    d->answerText(std::nullopt);
    f.Command1[2]->click();
    EXPECT_EQ(f.BLZDatei->text(), andere);
    // No scripted reply is left over, so the cancelled click really did open the dialog.
    EXPECT_EQ(d->pendingReplies(), 0u);
}

struct Stammdaten : Umwandlung {
    std::unique_ptr<MaskeAllgemein> maske;

    // The master-data window is destroyed before the base class closes the company.
    void TearDown() override {
        maske.reset();
        Umwandlung::TearDown();
    }
    void ausführen(const QString& sql) { HauptDatenbank.Execute(sql, jet::dbFailOnError); }
    // Reads the record from the database and not from the window, so it shows what was really
    // stored. A field without a value comes back as an empty string.
    QStringList bankdaten() {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(
            "SELECT BankBIC, BankIBAN, IBANKonvertierHinweis FROM Kunden WHERE OPKontoNr = 'K1'", jet::dbOpenSnapshot);
        return {rs.value("BankBIC").toString(), rs.value("BankIBAN").toString(), rs.value("IBANKonvertierHinweis").toString()};
    }
    // Ctrl+Shift+I on the list; `imFenster` runs in the IBAN window while it is shown.
    void ibanTaste(const std::function<void(IBANBICUmwandlung&)>& imFenster) {
        maske->activateWindow();
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(maske.get()));
        QWidget* liste = maske->TDBGrid1->view();
        liste->setFocus();
        QApplication::processEvents();
        // The key press does not return while the modal window is open, so the timer is started
        // beforehand and fires inside that window's event loop. The callback has to close the
        // window, otherwise the key press never ends.
        bool gesehen = false;
        QTimer warten;
        QObject::connect(&warten, &QTimer::timeout, [&] {
            auto* fenster = qobject_cast<IBANBICUmwandlung*>(QApplication::activeModalWidget());
            if (!fenster) return;
            // Stopped before the callback, so that events handled in there cannot start it a
            // second time.
            warten.stop();
            gesehen = true;
            imFenster(*fenster);
        });
        warten.start(10);
        QTest::keyPress(liste, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyRelease(liste, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(gesehen);
    }
};

TEST_F(Stammdaten, TheIbanKeyStoresWhatTheWindowProposes) {
    blzDatei();
    BankBefehleRegistrieren();
    // Company files that keep the hint have this field.
    ausführen("ALTER TABLE Kunden ADD COLUMN IBANKonvertierHinweis TEXT(250)");
    // The old BIC is a marker that shows whether the record was overwritten; IBAN and hint are
    // left out and so start empty.
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, BankBLZ, BankKontoNr, BankBIC) "
              "VALUES ('K1', 'Eins', '30040000', '36', 'ALTDEFFXXXX')");
    maske = std::make_unique<MaskeAllgemein>();
    maske->daten(2);
    maske->resize(1000, 600);
    maske->show();

    // First round: the inputs come from the record, and leaving with the cancel button must change
    // none of the three fields.
    ibanTaste([](IBANBICUmwandlung& f) {
        EXPECT_EQ(f.MskText[0]->text(), "30040000");
        EXPECT_EQ(f.MskText[1]->text(), "36");
        f.Command1[0]->click();
    });
    EXPECT_EQ(bankdaten(), QStringList({"ALTDEFFXXXX", "", ""}));

    // Second round: taking over stores all three values and replaces the BIC that was there.
    ibanTaste([](IBANBICUmwandlung& f) {
        EXPECT_EQ(f.MskText[3]->text(), "DE95300400000261103600");
        f.Command1[1]->click();
    });
    EXPECT_EQ(bankdaten(),
              QStringList({"COBADEFFXXX", "DE95300400000261103600",
                           "101-Umwandlung ohne Neuberechnung der Kontenprüfziffer. Evtl. prüfen beim Kontoinhaber"}));
}

} // namespace
} // namespace zarfin
