/*
 * Builds and runs the print dialog for transaction documents, with up to four additional forms, an
 * extra PDF beside the printout, an optional DPD file and the choice whether to post the
 * transaction. DruckdialogVorgang fills the window in a fixed order, EinträgeSetzen before
 * WahlSetzen, shows it and turns its answers into print settings or cancels them. zielKlick is the
 * centre: it notes the target and reruns the handlers for e-mail, extra PDF, posting and file
 * ending, which depend on it. Keys of the inputs pass through eventFilter and taste, and many end
 * in the same knopfKlick as the buttons.
 */
#include "reports/windows/DruckLLVorgang.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/windows/Hinweisnotiz.h"
#include "correspondence/Ausgabespalten.h"
#include "database/FirmenEinstellungen.h"
#include "platform/input/windows/TDBText.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/windows/DPDDateiDialog.h"
#include "reports/windows/Druckfenster.h"
#include "reports/windows/OptionenPDF.h"
#include "shell/Programmstart.h"
#include "shell/windows/Aufrufe.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/Auswahlhilfen.h"
#include "ui/windows/Statushilfen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarfin {
namespace {

using druckfenster::AmCursorEinfügen;
using druckfenster::Benannt;
using druckfenster::Knopf;
using druckfenster::Textfeld;
using druckfenster::Zeile;

// First entry of each additional-form box. The code recognises it by index 0, not by its text, and
// its length also sets the width of the boxes.
const QString keinZusatz = QStringLiteral("(kein Zusatz-Druckformular gewählt)");
// The trailing blank separates the text from the reason that verbuchenFreigeben may append while
// the box is locked.
constexpr const char* kVerbuchenTipp =
    "Vorgang wenn möglich verbuchen ein/ausschalten (Umsatz- u. Bestandszahlen, Rechnungsbuch etc.) ";
const QString dateiRahmen = QStringLiteral("Optionen für Dateiausgabe");

const QString dateiBlock =
    QStringLiteral("Über den Befehlsschalter '...' kann die Datei per Windows-Dialog gewählt werden,\r"
                   "über den Schalter 'PDF' stehen einige Optionen für das PDF-Format zur Verfügung.\r"
                   "\r"
                   "Falls der Dateiname keine Ordnerangabe enthält, wird die Datei im als Speicherort\r"
                   "für Reportdateien eingestellten Ordner erzeugt. Bitte beachten Sie, dass Sie in diesem\r"
                   "Ordner über die nötigen Schreibrechte von Windows verfügen.");

// Composes the hint from a common lead-in, the text for target i and, for 1 and 3, the paragraph
// about file names. i indexes the five entries directly and must be 0 to 4, in the order of Art.
QString zielHinweis(int i) {
    static const char* eigene[] = {
        "Bei einer Bildschirmausgabe erfolgt die Ausgabe je nach Einstellung über\r"
        "den internen oder externen Bildschirm-Viewer, mit der Möglichkeit von dort\r"
        "eine Druckausgabe, eine Ausgabe als EMail oder auch einen Dateiexport\r"
        "vorzunehmen.",
        "Bei einer Druckausgabe wird die Ausgabe mit der rechts angezeigten Kopienzahl\r"
        "an den Drucker geschickt. Zusätzlich kann eine PDF-Dateiausgabe erfolgen. Diese\r"
        "wird über die Option 'PDF-Zusatzausgabe' eingeschaltet und in dem darunter\r"
        "angegebenen Dateinamen mit der Endung .PDF umgesetzt.\r"
        "\r",
        "Bei einer Faxausgabe muss ein darauf eingestellter Fax-Report verwendet werden,\r"
        "in dem entsprechende Fax-Optionen bzw. -Variablen verwendet werden.",
        "Bei einer Dateiausgabe werden die rechts angezeigten 'Optionen für Dateiausgabe'\r"
        "freigegeben. Damit wird die Datei in 1 von 4 Formaten aufgebaut. Darunter wird der\r"
        "Dateiname angegeben. Für das 'ZUGFeRD-Format' gelten zahlreiche Besonderheiten.\r"
        "\r",
        "Bei der Auswahl 'Abfragen' erscheinen weitere Dialoge vom Reportgenerator List & Label,\r"
        "in dem alle weiteren Optionen eingestellt werden. Hier können Sie den Drucker wechseln,\r"
        "Seitenbereiche für die Ausgabe wählen oder auch erweiterte Exporteinstellungen vornehmen."};
    QString text =
        QStringLiteral("Einstellung, wo die Ausgabe erzeugt werden soll. Das Ausgabe-Layout wird dabei\r"
                       "immer mit der im Bereich 'Reportdateien' markierten Reportdatei festgelegt.\r\r") +
        QString::fromUtf8(eigene[i]);
    if (i == 1) text += dateiBlock;
    if (i == 3)
        text += dateiBlock +
                QStringLiteral(
                    "\r\rZusätzlich kann die Datei als EMail versendet werden, optional auch komprimiert in\r"
                    "einem Zip-Archiv. Bei eingeschaltetem EMail-Versand können darunter die EMail-Adresse,\r"
                    "die Betreffangabe und der Email-Text eingetragen werden.");
    return text;
}

// Sets one enabled state for widgets of different classes in a single call; the fold expression
// calls setEnabled on each pointer from left to right, so no casts to QWidget are needed.
template <typename... W> void freigeben(bool an, W*... w) {
    (w->setEnabled(an), ...);
}

} // namespace

// Creates the controls first, then the connections, the event filters and the status help, which
// rely on finished widgets. The numbers of buttons and options are the codes used by the handlers,
// so a button may be created out of sequence, but its number must match its case in knopfKlick.
DruckLLVorgang::DruckLLVorgang(const QFont& AnzeigeFont, QWidget* parent)
    : Druckfenster("DruckLLVorgang", parent) {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    List1->setToolTip(
        Hinweisnotiz("Reportdatei auswählen\r\r"
                     "Auswahl der Reportdatei, die für das Ausgabe-Layout verwendet werden soll.\r"
                     "In der Liste werden die im eingestellten Speicherort vorhandenen Reportdateien\r"
                     "die mit VGForm beginnen angezeigt.\r"
                     "\r"
                     "Falls keine Reportdateien in der Liste enthalten sind, sollten Sie den Speicherort\r"
                     "mit 'Datei / Allgemeine Einstellungen / Mahng/Speicherort' prüfen und eventuell\r"
                     "korrigieren. Der markierte Report kann zudem über die Entf-Taste gelöscht werden.\r"
                     "Eine vorhandene Drucker-Zuordnung können Sie über Strg-Entf auf den Standard-\r"
                     "Drucker zurücksetzen lassen.\r"
                     "\r"
                     "Aktuell eingestellter Speicherort für Reportdateien:\r" +
                     ReportOrdner));
    auto* reportSpalte = new QVBoxLayout(VideoSoftElastic2);
    reportSpalte->addWidget(List1, 1);
    auto* zusätze = new QFormLayout;
    // Combo1[n] and KopienZusatz[n] form a pair for additional form n; the visible captions count
    // from 1, the arrays from 0.
    for (int n = 0; n < 4; ++n) {
        Combo1[n] = new QComboBox(VideoSoftElastic2);
        Combo1[n]->setObjectName(QStringLiteral("Combo1_%1").arg(n));
        // Wide enough for "(kein Zusatz-Druckformular gewählt)".
        Combo1[n]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        Combo1[n]->setMinimumContentsLength(int(keinZusatz.size()));
        Combo1[n]->setToolTip(
            QStringLiteral("%1. zusätzliches Druckformular, Ausgabe erfolgt nur bei Ausgabeziel 'Drucker'")
                .arg(n + 1));
        KopienZusatz[n] = new QLineEdit(QStringLiteral("0"), VideoSoftElastic2);
        KopienZusatz[n]->setObjectName(QStringLiteral("KopienZusatz_%1").arg(n));
        KopienZusatz[n]->setToolTip(QStringLiteral("Kopienanzahl für das %1. Zusatzformular").arg(n + 1));
        KopienZusatz[n]->setValidator(new QIntValidator(0, 32767, KopienZusatz[n]));
        KopienZusatz[n]->setMaximumWidth(50);
        zusätze->addRow(QStringLiteral("%1. Zusatz").arg(n + 1), Zeile(Combo1[n], KopienZusatz[n]));
    }
    reportSpalte->addLayout(zusätze);
    auto* bearbeiten = new QGroupBox(QStringLiteral("Report bearbeiten"), this);
    commask[2] = Knopf(bearbeiten, 2, "Ändern", "Gewählte Reportdatei im Report-Designer ändern");
    commask[3] = Knopf(bearbeiten, 3, "Neu", "Neuen Report im Report-Designer erstellen");
    auto* bearbeitenZeile = new QHBoxLayout(bearbeiten);
    bearbeitenZeile->addWidget(commask[2]);
    bearbeitenZeile->addWidget(commask[3]);

    auto* ziele = Benannt(new QGroupBox(QStringLiteral("Ausgabeoptionen"), this), "VSElastic1_0");
    auto* zielRaster = new QGridLayout(ziele);
    const char* zielTexte[] = {"&Bildschirm", "&Drucker", "&Fax", "D&atei", "Abfragen"};
    for (int i = 0; i < 5; ++i) {
        Art[i] = new QRadioButton(QString::fromUtf8(zielTexte[i]), ziele);
        Art[i]->setObjectName(QStringLiteral("Art_%1").arg(i));
        // The caption holds an ampersand that marks the shortcut key; it is removed from a copy,
        // so "D&atei" gives "Ausgabeziel Datei" in the hint while the button keeps its shortcut.
        Art[i]->setToolTip(Hinweisnotiz(QStringLiteral("Ausgabeziel ") + QString(Art[i]->text()).remove('&') +
                                        QStringLiteral("\r\r") + zielHinweis(i)));
        zielRaster->addWidget(Art[i], i, 0);
        connect(Art[i], &QRadioButton::clicked, this, [this, i] { zielKlick(i); });
    }
    Art[0]->setChecked(true);
    Kopien =
        Benannt(new QLineEdit(QStringLiteral("1"), ziele), "Kopien", "Kopienanzahl für eine Druckausgabe");
    Kopien->setValidator(new QIntValidator(0, 32767, Kopien));
    Kopien->setMaximumWidth(60);
    PDFZusatzausgabe = Benannt(new QCheckBox(QStringLiteral("PDF-Zusatzausgabe"), ziele), "PDFZusatzausgabe",
                               "Zusätzliche PDF-Ausgabe ein/ausschalten");
    PDFZusatzDatei =
        Textfeld(ziele, "PDFZusatzDatei",
                "Dateinamen für eine PDF-Zusatzausgabe, Dateiauswahl-Dialog <F4>, Vorgangsvariablen <F5>, "
                "Eingabefeld vergrößern <F7>");
    commask[6] = Knopf(ziele, 6, "...", "Dateiauswahldialog aufrufen");
    commask[8] = Knopf(ziele, 8, "PDF", "PDF-Optionen festlegen");
    Check2 =
        Benannt(new QCheckBox(QStringLiteral("Ein"), ziele), "Check2", "DPD-Dateiausgabe ein/ausschalten");
    commask[7] = Knopf(ziele, 7, "DPD", "Einstellung für DPD-Dateiausgaben festlegen");
    auto* kopienZeile = new QHBoxLayout;
    kopienZeile->addWidget(new QLabel(QStringLiteral("Kopien"), ziele));
    kopienZeile->addWidget(Kopien);
    kopienZeile->addStretch();
    zielRaster->addLayout(kopienZeile, 1, 1);
    zielRaster->addWidget(PDFZusatzausgabe, 2, 1);
    auto* zusatzPdfZeile = Zeile(PDFZusatzDatei, commask[6]);
    zusatzPdfZeile->addWidget(commask[8]);
    zielRaster->addLayout(zusatzPdfZeile, 3, 1);
    auto* dpdZeile = new QHBoxLayout;
    dpdZeile->addWidget(Check2);
    dpdZeile->addWidget(commask[7]);
    // The parcel-service file is offered only where the installation switched it on.
    Check2->setVisible(DpdExportFreigabe);
    commask[7]->setVisible(DpdExportFreigabe);
    dpdZeile->addStretch();
    zielRaster->addLayout(dpdZeile, 4, 1);
    zielRaster->setColumnStretch(1, 1);

    C1Elastic2 = Benannt(new QGroupBox(dateiRahmen, this), "C1Elastic2");
    // The codes are those of the stored choices and keep a gap: 2, which is RTF in the list
    // dialog, gets no button here. Loops over the formats therefore run over 0, 1 and 3, and
    // DateiArt[2] must not be used as if it held a button.
    const struct {
        int index;
        const char* text;
        const char* tipp;
    } arten[] = {{0, "PDF", "Dateiexport als PDF-Datei durchführen"},
                 {1, "ZUGFeRD", "Dateiexport als PDF-Datei mit ZUGFeRD-XML-Datei durchführen"},
                 {3, "Excel", "Dateiexport als Excel-Datei durchführen"}};
    auto* formatZeile = new QHBoxLayout;
    for (const auto& a : arten) {
        DateiArt[a.index] = new QRadioButton(QString::fromUtf8(a.text), C1Elastic2);
        DateiArt[a.index]->setObjectName(QStringLiteral("DateiArt_%1").arg(a.index));
        DateiArt[a.index]->setToolTip(QString::fromUtf8(a.tipp));
        formatZeile->addWidget(DateiArt[a.index]);
        // A plain copy for the lambda, because a refers to an entry of the local array, which is
        // gone by the time the button is clicked.
        const int k = a.index;
        connect(DateiArt[k], &QRadioButton::clicked, this, [this, k] { formatKlick(k); });
    }
    DateiArt[0]->setChecked(true);
    ZFVersion = Benannt(new QComboBox(C1Elastic2), "ZFVersion",
                        "Einstellung welches Format für die ZUGFeRD-Ausgabe verwendet werden soll");
    ZFVersion->addItems({QStringLiteral("2.0"), QStringLiteral("2.1"), QStringLiteral("2.1 EN 16931"),
                         QStringLiteral("2.1 XRECHNUNG 3.0")});
    // findText compares whole entries, so a stored "2.1" selects the second entry and not "2.1 EN
    // 16931". The entries are also the values that knopfKlick writes back, so rewording one breaks
    // the match with a stored choice.
    ZFVersion->setCurrentIndex(int(ZFVersion->findText(ERechnungVersion)));
    commask[9] = Knopf(C1Elastic2, 9, "PDF", "PDF-Optionen festlegen");
    formatZeile->addWidget(ZFVersion, 1);
    formatZeile->addWidget(commask[9]);
    Exportdatei =
        Textfeld(C1Elastic2, "Exportdatei",
                "Dateinamen für einen Dateiexport, Dateiauswahl-Dialog <F4>, Vorgangsvariablen <F5>, "
                "Eingabefeld vergrößern <F7>");
    commask[4] = Knopf(C1Elastic2, 4, "...", "Dateiauswahldialog aufrufen");
    EmailAusgabe = Benannt(new QCheckBox(QStringLiteral("Datei als &EMail versenden"), C1Elastic2),
                           "EmailAusgabe", "Dateiausgabe direkt als Email weitersenden");
    Ziparchiv = Benannt(new QCheckBox(QStringLiteral("in Ziparchiv"), C1Elastic2), "Ziparchiv",
                        "Dateiausgabe direkt in einem Ziparchiv komprimieren");
    EMailAdresse =
        Textfeld(C1Elastic2, "EMailAdresse",
                "EMail-Adresse, Kunden-Liste mit vorhandener Email<F4>, Eingabefeld vergrößern <F7>");
    commask[5] = Knopf(C1Elastic2, 5, "...", "EMail aus Kundensuchliste eintragen");
    EMailBetreff = Textfeld(
        C1Elastic2, "EMailBetreff",
        "EMail-Betreff, Liste Email-Textbausteine <F4>, Vorgangsvariablen <F5>, Eingabefeld vergrößern <F7>");
    commask[10] =
        Knopf(C1Elastic2, 10, "...", "Email-Betreff und/oder Email-Text aus Textbaustein-Liste einfügen");
    EMailText = Benannt(
        new QPlainTextEdit(C1Elastic2), "EMailText",
        "EMail-Text eingeben, Eingabe vergrößern/verkleinern <F4>, Variablen <F5>, Formulartexte <F6>, "
        "Email-Spalten <F7>");
    // Small by default; mailTextVergrößern lifts this limit and later sets the same 70 again, so
    // both places must agree.
    EMailText->setMaximumHeight(70);
    EMailText->setTabChangesFocus(true);
    // The inputs are read by the captions the form lays out beside them.
    for (const auto& [feld, name] : {std::pair<QWidget*, const char*>{Kopien, "Kopien"},
                                     {PDFZusatzDatei, "PDF-Zusatzdatei"}, {Exportdatei, "Datei"},
                                     {EMailAdresse, "EMail"}, {EMailBetreff, "Betreff"}, {EMailText, "Text"}})
        feld->setAccessibleName(QString::fromUtf8(name));
    auto* dateiFormular = new QFormLayout;
    dateiFormular->addRow(QStringLiteral("Format"), formatZeile);
    dateiFormular->addRow(QStringLiteral("Datei"), Zeile(Exportdatei, commask[4]));
    auto* haken = new QHBoxLayout;
    haken->addWidget(EmailAusgabe);
    haken->addWidget(Ziparchiv);
    dateiFormular->addRow(haken);
    dateiFormular->addRow(QStringLiteral("EMail"), Zeile(EMailAdresse, commask[5]));
    dateiFormular->addRow(QStringLiteral("Betreff"), Zeile(EMailBetreff, commask[10]));
    dateiFormular->addRow(QStringLiteral("Text"), EMailText);
    C1Elastic2->setLayout(dateiFormular);

    EinstellungenNichtSpeichern = Benannt(
        new QCheckBox(QStringLiteral("Einstellungen nicht speichern"), this), "EinstellungenNichtSpeichern",
        "Einstellungen im Druckdialog speichern ein/ausschalten, gilt nur die aktuelle Ausgabe (z.B. für "
        "eine "
        "Testausgabe mit anderem Report, Ausgabeziel etc.)");
    Check1 = Benannt(new QCheckBox(QStringLiteral("Vorgang verbuchen (Umsatz/RgBuch)"), this), "Check1",
                     kVerbuchenTipp);
    Währung = Benannt(new QComboBox(this), "Währung",
                      "Ausgabe-Währung einstellen (gilt nur für spezielle Währung-Reports)");
    for (const auto& [code, lfdNr] : AusgabeWährungen())
        Währung->addItem(code, QVariant::fromValue(lfdNr));
    Währung->setCurrentIndex(0);
    commask[0] = Knopf(this, 0, "Abbruch", "Druckausgabe abbrechen");
    commask[1] = Knopf(this, 1, "OK", "Ausgabe durchführen");
    commask[1]->setDefault(true);

    Check2->setChecked(p.DPDAusgabe);
    for (int i = 0; i < 11; ++i)
        connect(commask[i], &QPushButton::clicked, this, [this, i] { knopfKlick(i); });
    connect(EmailAusgabe, &QCheckBox::clicked, this, &DruckLLVorgang::emailKlick);
    connect(PDFZusatzausgabe, &QCheckBox::clicked, this, &DruckLLVorgang::zusatzPdfKlick);
    // Takes effect on the click itself and not on OK: the shared settings and the stored default
    // for DPDKontext change together. On is stored as "-1", off as "0".
    connect(Check2, &QCheckBox::clicked, this, [this] {
        TDruckAusgabeParameter& par = DruckAusgabeParameter;
        par.DPDAusgabe = Check2->isChecked();
        EinstellungSchreiben(QStringLiteral("VorgabeDPDFlagRPT") + par.DPDKontext,
                             par.DPDAusgabe ? QStringLiteral("-1") : QStringLiteral("0"));
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { knopfKlick(1); });
    for (QObject* o : {static_cast<QObject*>(List1), static_cast<QObject*>(Exportdatei),
                       static_cast<QObject*>(PDFZusatzDatei), static_cast<QObject*>(EMailAdresse),
                       static_cast<QObject*>(EMailBetreff), static_cast<QObject*>(EMailText)})
        o->installEventFilter(this);
    statushilfenAnmelden();

    auto* links = new QVBoxLayout;
    links->addWidget(VideoSoftElastic2, 1);
    links->addWidget(bearbeiten);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(ziele);
    rechts->addWidget(C1Elastic2, 1);
    auto* oben = new QHBoxLayout;
    oben->addLayout(links, 1);
    oben->addLayout(rechts, 1);
    auto* leiste = new QHBoxLayout;
    auto* haken2 = new QVBoxLayout;
    haken2->addWidget(EinstellungenNichtSpeichern);
    haken2->addWidget(Check1);
    leiste->addLayout(haken2);
    leiste->addWidget(Währung);
    leiste->addStretch();
    leiste->addWidget(commask[1]);
    leiste->addWidget(commask[0]);
    laden(oben, leiste, AnzeigeFont, 900, 600);
}

// Remembers the user's posting choice when the window goes, after Abbruch as well as after OK. A
// locked box is shown unticked, so then verbuchenGewünscht_ counts: a box that was ticked and
// afterwards locked by another target is still remembered as true. Check1 can be asked here
// because Qt deletes child widgets after this body has run.
DruckLLVorgang::~DruckLLVorgang() {
    VerbuchenMerken(Check1->isEnabled() ? Check1->isChecked() : verbuchenGewünscht_);
}

// Call this before WahlSetzen: it fills the boxes in which WahlSetzen searches for the stored
// forms, and refilling them later would drop the selection. The full report list is offered for
// each additional form as well.
void DruckLLVorgang::EinträgeSetzen(const QStringList& einträge, const QString& gespeicherterName) {
    List1->clear();
    List1->addItems(einträge);
    List1->setCurrentRow(ReportVorauswahl(einträge, gespeicherterName));
    for (QComboBox* c : Combo1) {
        c->clear();
        c->addItem(keinZusatz);
        c->addItems(einträge);
    }
}

// Restores the stored choices, running the handlers after the controls they read have been set.
// Ziel must be 0 to 4 and Format a valid index of DateiArt, which holds buttons at 0, 1 and 3.
void DruckLLVorgang::WahlSetzen(const DruckdialogVorgangWahl& w) {
    const DruckdialogWahl& g = w.Grund;
    for (int n = 0; n < 4; ++n) {
        const QString& name = w.Zusatzformulare[size_t(n)];
        // A stored form that no longer exists falls back to "none", not to the first report.
        int index = 0;
        // Starts at 1 to pass over the placeholder and stops at the first entry that begins with
        // the stored name, ignoring case. The test for an empty name is needed because startsWith
        // is true for an empty string and would pick the first report.
        for (int i = 1; i < Combo1[n]->count() && index == 0 && !name.isEmpty(); ++i)
            if (Combo1[n]->itemText(i).startsWith(name, Qt::CaseInsensitive)) index = i;
        Combo1[n]->setCurrentIndex(index);
        KopienZusatz[n]->setText(w.ZusatzKopien[size_t(n)]);
    }
    Art[g.Ziel]->setChecked(true);
    // For file output zielKlick also rewrites the ending in Exportdatei, using the format ticked
    // so far. The stored file name and format are therefore set afterwards.
    zielKlick(g.Ziel);
    Kopien->setText(g.Kopien);
    Exportdatei->setText(g.Exportdatei);
    EMailAdresse->setText(g.EMailAdresse);
    EmailAusgabe->setChecked(g.EmailAusgabe);
    emailKlick();
    if (DateiArt[g.Format]) DateiArt[g.Format]->setChecked(true);
    Ziparchiv->setChecked(g.Ziparchiv);
    EMailBetreff->setText(g.EMailBetreff);
    EMailText->setPlainText(g.EMailText);
    PDFZusatzausgabe->setChecked(w.PDFZusatzausgabe);
    PDFZusatzDatei->setText(w.PDFZusatzDatei);
    zusatzPdfKlick();
    // Both the box and the remembered choice are set, because the preceding zielKlick may have
    // locked the box. verbuchenFreigeben reads the box if it is enabled and relies on the member
    // if it is not; either way it works with w.Verbuchen.
    Check1->setChecked(w.Verbuchen);
    verbuchenGewünscht_ = w.Verbuchen;
    verbuchenFreigeben();
}

DruckdialogVorgangWahl DruckLLVorgang::Wahl() const {
    DruckdialogVorgangWahl w;
    DruckdialogWahl& g = w.Grund;
    g.Ziel = ziel_;
    g.Kopien = Kopien->text();
    g.Exportdatei = Exportdatei->text();
    g.EMailAdresse = EMailAdresse->text();
    g.EmailAusgabe = EmailAusgabe->isChecked();
    g.Format = -1;
    for (int k : {0, 1, 3})
        if (DateiArt[k]->isChecked()) g.Format = k;
    g.Ziparchiv = Ziparchiv->isChecked();
    g.EMailBetreff = EMailBetreff->text();
    g.EMailText = EMailText->toPlainText();
    for (int n = 0; n < 4; ++n) {
        // Index 0 is the placeholder and is returned as an empty name, which WahlSetzen maps back
        // to index 0.
        w.Zusatzformulare[size_t(n)] = Combo1[n]->currentIndex() > 0 ? Combo1[n]->currentText() : QString();
        w.ZusatzKopien[size_t(n)] = KopienZusatz[n]->text();
    }
    w.PDFZusatzausgabe = PDFZusatzausgabe->isChecked();
    w.PDFZusatzDatei = PDFZusatzDatei->text();
    w.EinstellungenNichtSpeichern = EinstellungenNichtSpeichern->isChecked();
    // This is the effective state for the chosen target, so a locked box gives false here, while
    // the destructor hands the user's wish to VerbuchenMerken separately.
    w.Verbuchen = Check1->isChecked();
    return w;
}

// An empty report list blocks OK and editing, and ReportdateiNichtÄnderbar blocks editing and
// creating. Nothing in this method enables these buttons again, so the two conditions can be
// applied in either order.
void DruckLLVorgang::aktivieren() {
    if (List1->count() == 0) freigeben(false, commask[1], commask[2]);
    if (ReportdateiNichtÄnderbar) freigeben(false, commask[2], commask[3]);
    zielKlick(ziel_);
    for (input::TDBText* feld : {EMailAdresse, EMailBetreff, PDFZusatzDatei})
        druckfenster::EditorBreiteSetzen(feld, 4);
    druckfenster::EditorBreiteSetzen(Exportdatei, 3);
}

// The matching radio button must be ticked before this is called, since emailKlick, zusatzPdfKlick
// and formatKlick look at Art and not at ziel_. The copies and the extra PDF open for target 1,
// the file block for target 3.
void DruckLLVorgang::zielKlick(int i) {
    ziel_ = i;
    const bool datei = i == 3;
    freigeben(datei, Exportdatei, EmailAusgabe, Ziparchiv, ZFVersion, commask[4], C1Elastic2);
    for (int k : {0, 1, 3})
        DateiArt[k]->setEnabled(datei);
    freigeben(i == 1, Kopien, PDFZusatzausgabe);
    emailKlick();
    zusatzPdfKlick();
    verbuchenFreigeben();
    // Settles the button for the other targets; for file output the formatKlick below decides
    // again and also opens it for ZUGFeRD.
    commask[9]->setEnabled(datei && DateiArt[0]->isChecked());
    if (datei)
        for (int k : {0, 1, 3})
            if (DateiArt[k]->isChecked()) formatKlick(k);
}

// The tick may stay set while another target is chosen, so the box alone is not enough: the inputs
// open only when file output is selected too.
void DruckLLVorgang::emailKlick() {
    freigeben(EmailAusgabe->isChecked() && Art[3]->isChecked(), EMailAdresse, EMailBetreff, EMailText,
              commask[5], commask[10]);
}

void DruckLLVorgang::zusatzPdfKlick() {
    freigeben(PDFZusatzausgabe->isChecked() && Art[1]->isChecked(), PDFZusatzDatei, commask[6], commask[8]);
}

// What the post box shows is what happens: a destination that cannot post clears
// and locks it; back on one that can, it shows the user's choice again.
void DruckLLVorgang::verbuchenFreigeben() {
    const bool möglich = VerbuchenBeiZiel(ziel_);
    // Read before the state changes and only while the box is enabled, because a locked box was
    // cleared by this method and not by the user. Example: the box is ticked, then a target that
    // cannot post is chosen; true is noted, the box is locked and cleared. A second such target
    // finds it locked and keeps true. Back at a target that can post, the tick returns.
    if (Check1->isEnabled()) verbuchenGewünscht_ = Check1->isChecked();
    Check1->setEnabled(möglich);
    Check1->setChecked(möglich && verbuchenGewünscht_);
    const QString tipp = QString::fromUtf8(kVerbuchenTipp);
    // The reason is added only when the box is locked although turnover or stock posting is
    // active; with both inactive the plain text stays.
    Check1->setToolTip(möglich || !(UmsatzVerbuchungAktiv || BestandsVerbuchungAktiv)
                           ? tipp
                           : tipp + QStringLiteral("- nur bei Ausgabe auf den Drucker (Einstellung "
                                                   "\"Vorgangsverbuchung nur bei Druckausgabe\")"));
}

// ZUGFeRD output is a PDF as well, so codes 0 and 1 share the ending PDF and the PDF options,
// while 3 takes XLS and locks the options button.
void DruckLLVorgang::formatKlick(int k) {
    Exportdatei->setText(ExportdateiEndungTauschen(Exportdatei->text(),
                                                   k == 3 ? QStringLiteral("XLS") : QStringLiteral("PDF")));
    commask[9]->setEnabled((k == 0 || k == 1) && Art[3]->isChecked());
}

// Buttons 4 to 10 do one helper step and return with the window still open; 1, 2 and 3 go on to
// übernehmen. For button 0 the method ends here once schließen returns true.
void DruckLLVorgang::knopfKlick(int i) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (schließen(i) && i == 0) return;
    switch (i) {
    case 4:
        dateiWählen(Exportdatei, false);
        return;
    case 6:
        dateiWählen(PDFZusatzDatei, true);
        return;
    case 5:
        if (druckfenster::MailAdresseÜbernehmen(*EMailAdresse, *EmailAusgabe, font())) EMailAdresse->setFocus();
        return;
    case 10:
        druckfenster::TextbausteinÜbernehmen(*EMailBetreff, *EMailText, font(), true);
        return;
    case 7: {
        // The DPD window changes the shared settings directly, so the box is reread from them
        // afterwards. setChecked emits no clicked, so the lambda on Check2 does not store the
        // value a second time.
        DPDDatei dpd(this);
        dpd.exec();
        Check2->setChecked(p.DPDAusgabe);
        commask[7]->setFocus();
        return;
    }
    case 8:
    // Both PDF buttons share one window; Zusatzausgabe receives true for button 8, the extra PDF,
    // and false for button 9, the file export.
    case 9: {
        OptionenPDF optionen(this);
        optionen.PDFOptAufruf(font());
        optionen.Zusatzausgabe(i == 8);
        optionen.exec();
        return;
    }
    default:
        break;
    }
    // Unless übernehmen agrees, neither the global version nor its setting is touched, and the
    // window stays open.
    if (!übernehmen(i, *List1, *Kopien, *Währung, QStringLiteral("Neuer Report als"))) return;
    ERechnungVersion = ZFVersion->currentText();
    EinstellungSchreiben(QStringLiteral("ZUGFeRDVersion"), ERechnungVersion);
    done(QDialog::Accepted);
}

// Serves both file fields. The extra file is PDF whatever format is ticked. For the export the
// caption and the ending are separate values: ZUGFeRD gives the title "Dateiexport ZUGFeRD-Format"
// with the ending PDF, Excel gives "Dateiexport Excel-Format" with XLS. Without a chosen name the
// field keeps its content.
void DruckLLVorgang::dateiWählen(QLineEdit* feld, bool zusatz) {
    QString beschriftung = QStringLiteral("PDF");
    if (!zusatz)
        for (int k : {0, 1, 3})
            if (DateiArt[k]->isChecked()) beschriftung = DateiArt[k]->text();
    const QString titel = zusatz ? QStringLiteral("Zusatz-Dateiexport PDF-Format")
                                 : QStringLiteral("Dateiexport ") + beschriftung + QStringLiteral("-Format");
    const QString endung =
        DateiArt[3]->isChecked() && !zusatz ? QStringLiteral("XLS") : QStringLiteral("PDF");
    if (const auto gewählt = druckfenster::ExportdateiWählen(
            titel, zusatz ? QStringLiteral("PDF") : beschriftung, endung, feld->text()))
        feld->setText(*gewählt);
}

// Enlarges the text by lifting its height limit and hiding four neighbouring inputs to make room;
// false reverses both. The state is kept in mailTextGroß_, which F4 toggles and the loss of focus
// checks.
void DruckLLVorgang::mailTextVergrößern(bool groß) {
    mailTextGroß_ = groß;
    EMailText->setMaximumHeight(groß ? QWIDGETSIZE_MAX : 70);
    for (QWidget* w : {static_cast<QWidget*>(Exportdatei), static_cast<QWidget*>(EMailAdresse),
                       static_cast<QWidget*>(EMailBetreff), static_cast<QWidget*>(ZFVersion)})
        w->setVisible(!groß);
    C1Elastic2->setTitle(
        groß ? QStringLiteral("EMail-Text eingeben, Variablen<F5>, Formulartexte<F6>, Einzelzeilen<F7>")
             : dateiRahmen);
}

// Watches focus and keys of the registered widgets. Focus events are not consumed, so the text
// edit still sees them; a key that taste or ReportlisteTaste accepts goes no further.
bool DruckLLVorgang::eventFilter(QObject* objekt, QEvent* e) {
    if (objekt == EMailText && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        const bool hinein = e->type() == QEvent::FocusIn;
        // Enter belongs to the text while it has the focus.
        commask[1]->setDefault(!hinein);
        if (!hinein && mailTextGroß_) mailTextVergrößern(false);
    }
    // Function keys count only without modifiers, so Alt+F4 is not mistaken for F4 and goes on to
    // its usual handling.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier &&
        taste(objekt, static_cast<QKeyEvent*>(e)->key()))
        return true;
    if (objekt == List1 && druckfenster::ReportlisteTaste(*List1, e)) return true;
    return Druckfenster::eventFilter(objekt, e);
}

// F4 to F7 of the inputs; F7 in a line input opens its drop-down editor by
// itself. True when the key was taken.
bool DruckLLVorgang::taste(QObject* objekt, int code) {
    const bool mailFeld = objekt == EMailBetreff || objekt == EMailText;
    if (code == Qt::Key_F4) {
        if (objekt == Exportdatei)
            knopfKlick(4);
        else if (objekt == PDFZusatzDatei)
            knopfKlick(6);
        else if (objekt == EMailAdresse) {
            // knopfKlick sets the focus only if an address was taken over; after F4 the cursor is
            // to return to the field in both cases.
            knopfKlick(5);
            EMailAdresse->setFocus();
        } else if (objekt == EMailBetreff)
            knopfKlick(10);
        else if (objekt == EMailText)
            mailTextVergrößern(!mailTextGroß_);
        else
            return false;
        return true;
    }
    if (code == Qt::Key_F5 && (objekt == Exportdatei || objekt == PDFZusatzDatei || mailFeld)) {
        // The two flags are opposites: for subject and text the insertion runs with customer and
        // without the restriction to text fields, for the two file names the other way round.
        variableEinfügen(static_cast<QWidget*>(objekt), mailFeld, !mailFeld);
        return true;
    }
    if (code == Qt::Key_F7 && objekt == EMailText) {
        // F7 in the text goes through the command register; if the call yields nothing a notice is
        // shown instead, and the focus returns to the text either way.
        if (!BefehlAufrufen<EinzelzeilenErgebnis>(EinzelzeilenBefehl, EinzelzeilenAufruf{this, QString()}))
            NichtVerfügbar(QStringLiteral("Einzelzeilen"));
        EMailText->setFocus();
        return true;
    }
    if (code == Qt::Key_F6 && objekt == EMailText) {
        QString variable;
        AllgemeineVariableEinfuegen(variable);
        AmCursorEinfügen(EMailText, variable);
        EMailText->setFocus();
        return true;
    }
    return false;
}

void DruckLLVorgang::variableEinfügen(QWidget* feld, bool mitKunde, bool nurTextfelder) {
    QString variable;
    StammdatenVariableEinfuegen(vorgang_, mitKunde, variable, nurTextfelder, true, false);
    AmCursorEinfügen(feld, variable);
    feld->setFocus();
}

// The radio buttons get a sentence built from their caption, again without the ampersand; the
// widgets in mitTipp reuse their tooltips, so those must already be set when this runs.
void DruckLLVorgang::statushilfenAnmelden() {
    QList<QPair<QWidget*, QString>> texte = {
        {Kopien, QStringLiteral("Eingabe der Kopienanzahl für die Druckausgabe")},
        {List1, QStringLiteral("Mit welcher Reportdatei soll die Ausgabe erfolgen?")},
        {Währung, QStringLiteral("Welche Währungsangaben sollen an den Report übermittelt werden?")}};
    for (QRadioButton* art : Art)
        texte.append({art, QStringLiteral("Ausgabeziel auswählen, hier: ") + QString(art->text()).remove(u'&')});
    for (int n = 0; n < 4; ++n) {
        texte.append({Combo1[n], QStringLiteral("%1. zusätzliches Druckformular einstellen").arg(n + 1)});
        texte.append({KopienZusatz[n],
                      QStringLiteral("Kopienanzahl für das %1. zusätzliche Druckformular einstellen").arg(n + 1)});
    }
    QList<QWidget*> mitTipp = {EmailAusgabe, Exportdatei, PDFZusatzDatei, EMailAdresse, EMailBetreff, EMailText};
    for (QPushButton* knopf : commask)
        mitTipp.append(knopf);
    for (int k : {0, 1, 3})
        mitTipp.append(DateiArt[k]);
    for (QWidget* w : mitTipp)
        texte.append({w, w->toolTip()});
    StatushilfenAnmelden(this, texte);
}

// Runs the dialog for one transaction and sets abgebrochen from Druckabbruch. The inner block
// destroys the window before the function returns; its destructor remembers the posting choice
// after the other choices have been taken over or discarded.
void DruckdialogVorgang(const QString& Druckkontext, bool& abgebrochen, const QFont& Anzeigefont,
                        QWidget* besitzer, const jet::Recordset* Vorgang, const QString& Belegname) {
    DruckdialogVorgangVorbereiten(Druckkontext);
    {
        DruckLLVorgang fenster(Anzeigefont, besitzer);
        fenster.VorgangSetzen(Vorgang);
        fenster.RahmenTitelSetzen(QStringLiteral("&Reportdateien  (Dateimaske: VGForm*.)"));
        fenster.EinträgeSetzen(VorgangReportdateienEinträge(), VorgangReportVorgabe(Druckkontext));
        fenster.WahlSetzen(DruckdialogVorgangWahlLesen(Druckkontext, Belegname));
        fenster.exec();
        abgebrochen = fenster.Druckabbruch();
        if (abgebrochen)
            DruckdialogVorgangAbbrechen();
        else
            DruckdialogVorgangÜbernehmen(Druckkontext, fenster.Tag(), fenster.ListenTag(), fenster.Wahl());
    }
}

} // namespace zarfin
