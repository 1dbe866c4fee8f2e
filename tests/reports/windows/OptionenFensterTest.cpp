/*
 * Drives the dialogs for PDF options and DPD file export through their child widgets, found by
 * object name, and checks what reaches the stored settings and the shared print parameters. Values
 * stored by one dialog instance are read back by a later one, so the blocks within a test depend
 * on their order. The fixture's `dialoge` answers message and file dialogs from a script and
 * records what was shown, which the tests then query.
 */
#include "ReportFirma.h"

#include "core/Einstellungen.h"
#include "platform/input/windows/TDBNumber.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/windows/DPDDateiDialog.h"
#include "reports/windows/OptionenPDF.h"
#include "support/Eintippen.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zarfin::test {
namespace {

using OptionenFenster = ReportFirma;

struct PdfFensterStand {
    QString version, verfasser;
    double jpeg = 0;
};

// An empty number input comes back as -1, which lies outside 0 to 100 and so cannot pass for a
// real quality. The names must match the widgets' object names: findChild returns null for an
// unknown one, and the result is used at once.
PdfFensterStand stand(const OptionenPDF& f) {
    return {f.findChild<QComboBox*>("Version")->currentText(), f.findChild<QLineEdit*>("PDFEinstellung0")->text(),
            f.findChild<input::TDBNumber*>("TDBNumber1")->value().value_or(-1)};
}

// The two sets are apart; reset then cancel stores nothing.
TEST_F(OptionenFenster, PdfOptionenJeSatz) {
    {
        OptionenPDF f;
        // True works on the settings whose keys end in "Zusatz", false on those ending in
        // "Allgemein".
        f.Zusatzausgabe(true);
        const PdfFensterStand s = stand(f);
        EXPECT_EQ(s.version, "PDF Version 1.7 (ISO 32000-1)");
        EXPECT_EQ(s.verfasser, "");
        EXPECT_EQ(s.jpeg, 75);
        // The version is stored as the index of the entry, not as its text: 15 here is "15" in the
        // settings and comes back as the PDF/A3-u entry.
        f.findChild<QComboBox*>("Version")->setCurrentIndex(15);
        f.findChild<QLineEdit*>("PDFEinstellung0")->setText("Buchhaltung");
        f.findChild<input::TDBNumber*>("TDBNumber1")->setValue(90);
        f.findChild<QPushButton*>("Command1_1")->click();
    }
    EXPECT_EQ(EinstellungLesen("PDFOptionenPDFVersionZusatz"), "15");
    EXPECT_EQ(EinstellungLesen("PDFOptionenJPEGZusatz"), "90");
    {
        OptionenPDF f;
        // The general set still shows its default although the other one was just stored.
        // Switching the same instance over reloads the inputs from the other set.
        f.Zusatzausgabe(false);
        EXPECT_EQ(stand(f).version, "PDF Version 1.7 (ISO 32000-1)");
        f.Zusatzausgabe(true);
        EXPECT_EQ(stand(f).version, "PDF/A3-u (ISO 19005-3, Level U Konformität)");
        EXPECT_EQ(stand(f).verfasser, "Buchhaltung");
        // Reset changes the inputs alone. The stored 15 and "Buchhaltung" must outlive it, because
        // Command1_0 then closes without storing.
        f.findChild<QPushButton*>("Command1_2")->click();
        EXPECT_EQ(stand(f).jpeg, 75);
        EXPECT_EQ(stand(f).verfasser, "");
        f.findChild<QPushButton*>("Command1_0")->click();
    }
    EXPECT_EQ(EinstellungLesen("PDFOptionenPDFVersionZusatz"), "15");
    EXPECT_EQ(EinstellungLesen("PDFOptionenAuthorZusatz"), "Buchhaltung");
    // A stored version that names no entry shows none and is stored as -1.
    EinstellungSchreiben("PDFOptionenPDFVersionAllgemein", "x");
    OptionenPDF f;
    EXPECT_EQ(f.findChild<QComboBox*>("Version")->currentIndex(), -1);
    f.findChild<QPushButton*>("Command1_1")->click();
    EXPECT_EQ(EinstellungLesen("PDFOptionenPDFVersionAllgemein"), "-1");
}

// OK stops at a quality the input refuses, no number or one outside 0 to 100,
// clicked or pressed: told once, the dialog stays at the input and the stored
// quality stays; corrected, OK stores it.
TEST_F(OptionenFenster, OkHältAnEinerAbgelehntenQualität) {
    // Each pair holds the typed text and the message text expected for it: input that is no number
    // is quoted back, a number out of range is answered with field and limits.
    const std::pair<const char*, QString> fälle[] = {
        {"abc", "\u201Eabc\u201C"}, {"1,2,3", "\u201E1,2,3\u201C"},
        {"150", "Feld: JPEG-Qualität 0 bis 100\rMinimalwert: 0\rMaximalwert: 100"},
        {"-5", "Feld: JPEG-Qualität 0 bis 100\rMinimalwert: 0\rMaximalwert: 100"}};
    for (const bool maus : {true, false}) {
        for (const auto& [getippt, gemeldet] : fälle) {
            SCOPED_TRACE(std::string(getippt) + (maus ? " Maus" : " Knopf"));
            // The round before ended by storing 60, so 75 has to be put back for the check that a
            // refusal leaves the setting alone.
            EinstellungSchreiben("PDFOptionenJPEGAllgemein", "75");
            OptionenPDF f;
            f.Zusatzausgabe(false);
            f.show();
            QApplication::setActiveWindow(&f);
            // Qt reports a focus widget for the active window alone, so the focus check below
            // needs this wait.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            auto* qualität = f.findChild<input::TDBNumber*>("TDBNumber1");
            auto* ok = f.findChild<QPushButton*>("Command1_1");
            test::eintippen(qualität, getippt);
            // Drops whatever was shown up to here, so that the count of one belongs to OK.
            dialoge->clear();
            test::drücken(ok, maus);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('\n').toStdString();
            EXPECT_TRUE(dialoge->showed(gemeldet)) << dialoge->texts().join('\n').toStdString();
            EXPECT_EQ(QApplication::focusWidget(), qualität);
            EXPECT_EQ(EinstellungLesen("PDFOptionenJPEGAllgemein"), "75");
            test::eintippen(qualität, "60");
            test::drücken(ok, maus);
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(EinstellungLesen("PDFOptionenJPEGAllgemein"), "60");
        }
    }
}

TEST_F(OptionenFenster, DpdDateiWählenUndSpeichern) {
    // The dialog takes its preset from this shared object, so context and path must be set before
    // it is constructed.
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.DPDKontext = "VGDruckR";
    p.DPDDateiPfad = dir.file("dpd");
    DPDDatei f;
    EXPECT_TRUE(f.findChild<QRadioButton*>("Option1_1")->isChecked());
    EXPECT_EQ(f.findChild<QLineEdit*>("Exportdatei")->text(), dir.file("dpd"));
    // The answer has to be ready before the click, which runs the file dialog to its end.
    dialoge->answerText(dir.file("paket.txt"));
    f.findChild<QPushButton*>("commask_2")->click();
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].title, "Dateiexport nach DPD");
    EXPECT_EQ(dialoge->shown()[0].text, dir.file("dpd") + ".txt");
    EXPECT_FALSE(dialoge->shown()[0].confirmOverwrite) << "the lines are appended: nothing to replace";
    f.findChild<QRadioButton*>("Option1_0")->setChecked(true);
    f.findChild<QPushButton*>("commask_1")->click();
    EXPECT_TRUE(p.DPDAusgabe);
    EXPECT_EQ(p.DPDDateiPfad, dir.file("paket.txt"));
    // The print context is the tail of the setting key: "VorgabeDPDDateiRPT" plus "VGDruckR". The
    // flag is kept as "-1" for true.
    EXPECT_EQ(EinstellungLesen("VorgabeDPDDateiRPTVGDruckR"), dir.file("paket.txt"));
    EXPECT_EQ(EinstellungLesen("VorgabeDPDFlagRPTVGDruckR"), "-1");
}

} // namespace
} // namespace zarfin::test
