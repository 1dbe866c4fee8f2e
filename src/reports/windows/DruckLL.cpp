/*
 * Builds and runs the print dialog for outputs other than transaction documents: choice of report,
 * target, file format, e-mail and contact history. DruckdialogListe creates the window, fills it
 * through EinträgeSetzen and WahlSetzen, shows it modally and passes on the result of Wahl. Button
 * clicks meet in knopfKlick, where the button number separates helper steps that leave the window
 * open from the confirmation that closes it. The handlers for target, e-mail and history derive
 * which inputs are enabled; they hang on clicked, which Qt does not emit for setChecked, so the
 * code that restores choices calls them itself.
 */
#include "reports/windows/DruckLL.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/windows/FensterHilfen.h"
#include "platform/input/windows/TDBText.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/windows/Druckfenster.h"
#include "reports/windows/OptionenPDF.h"
#include "ui/windows/Statushilfen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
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

// aktivieren reads the tick under this key and the destructor writes it, so both must keep using
// the same one.
const QString historieSchlüssel = QStringLiteral("DruckenDialogHistorieSpeichern");

using druckfenster::Benannt;
using druckfenster::Knopf;
using druckfenster::Textfeld;
using druckfenster::Zeile;

} // namespace

// The positions in Art, DateiArt and commask double as codes: the lambdas pass them to zielKlick,
// formatKlick and knopfKlick, and Wahl and WahlSetzen exchange the first two with the stored
// choices. Reordering a caption array therefore needs the same change in those methods.
DruckLL::DruckLL(const QFont& AnzeigeFont, QWidget* parent) : Druckfenster("DruckLL", parent) {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    List1->setToolTip(QStringLiteral(" Reportdatei wählen (Löschen per <ENTF> "));
    auto* listenSpalte = new QVBoxLayout(VideoSoftElastic2);
    auto* listenBeschriftung = new QLabel(QStringLiteral("&Reportdatei"), this);
    listenBeschriftung->setBuddy(List1);
    List1->setAccessibleName(QStringLiteral("Reportdatei"));
    listenSpalte->addWidget(listenBeschriftung);
    listenSpalte->addWidget(List1);

    auto* ziele = Benannt(new QGroupBox(QStringLiteral("Ausgabeoptionen"), this), "VSElastic1_0");
    const char* zielTexte[] = {"&Bildschirm", "&Drucker", "&Fax", "D&atei", "Abfragen"};
    const char* zielTipps[] = {"Ausgabe auf Bildschirm durchführen", "Ausgabe auf Drucker durchführen",
                               "Ausgabe als Fax durchführen (2000/XP mit einem 'Faxreport')",
                               "Ausgabe in eine Exportdatei vornehmen", "Ausgabeeinstellungen abfragen"};
    auto* zielSpalte = new QVBoxLayout(ziele);
    for (int i = 0; i < 5; ++i) {
        Art[i] = new QRadioButton(QString::fromUtf8(zielTexte[i]), ziele);
        Art[i]->setObjectName(QStringLiteral("Art_%1").arg(i));
        Art[i]->setToolTip(QString::fromUtf8(zielTipps[i]));
        zielSpalte->addWidget(Art[i]);
        connect(Art[i], &QRadioButton::clicked, this, [this, i] { zielKlick(i); });
    }
    // Ticking by code emits no clicked, so zielKlick does not run here, where the controls it
    // switches do not exist yet.
    Art[0]->setChecked(true);
    Kopien = Benannt(new QLineEdit(QStringLiteral("1"), this), "Kopien", "Kopienanzahl für eine Druckausgabe");
    Kopien->setValidator(new QIntValidator(0, 32767, Kopien));
    auto* kopienZeile = new QFormLayout;
    kopienZeile->addRow(QStringLiteral("&Kopien"), Kopien);
    zielSpalte->addLayout(kopienZeile);

    C1Elastic2 = Benannt(new QGroupBox(QStringLiteral("Optionen für Dateiausgabe"), this), "C1Elastic2");
    C1Elastic1 = Benannt(new QGroupBox(QStringLiteral("Format"), C1Elastic2), "C1Elastic1");
    const char* formate[] = {"PDF", "XML", "RTF", "Excel"};
    auto* formatZeile = new QHBoxLayout(C1Elastic1);
    for (int i = 0; i < 4; ++i) {
        DateiArt[i] = new QRadioButton(QString::fromUtf8(formate[i]), C1Elastic1);
        DateiArt[i]->setObjectName(QStringLiteral("DateiArt_%1").arg(i));
        DateiArt[i]->setToolTip(QStringLiteral("Dateiexport als %1-Datei durchführen").arg(formate[i]));
        formatZeile->addWidget(DateiArt[i]);
        connect(DateiArt[i], &QRadioButton::clicked, this, [this, i] { formatKlick(i); });
    }
    DateiArt[0]->setChecked(true);
    commask[7] = Knopf(C1Elastic1, 7, "PDF", "PDF-Optionen festlegen");
    formatZeile->addWidget(commask[7]);
    Exportdatei = Textfeld(this, "Exportdatei",
                          "Dateinamen für einen Dateiexport, Dateiauswahl-Dialog <F4>, Eingabefeld vergrößern <F7>");
    Ziparchiv = Benannt(new QCheckBox(QStringLiteral("in Ziparchiv"), this), "Ziparchiv",
                        "Dateiausgabe direkt in einem Ziparchiv komprimieren");
    EmailAusgabe = Benannt(new QCheckBox(QStringLiteral("Datei als &EMail versenden"), this), "EmailAusgabe",
                           "Dateiausgabe direkt als Email weitersenden");
    EMailAdresse = Textfeld(this, "EMailAdresse",
                           "EMail-Adresse, Kunden-Liste mit vorhandener Email<F4>, Eingabefeld vergrößern <F7>");
    EMailBetreff = Textfeld(this, "EMailBetreff",
                           "EMail-Betreff, Liste Email-Textbausteine <F4>, Eingabefeld vergrößern <F7>");
    EMailText = Benannt(new QPlainTextEdit(this), "EMailText", "EMail-Text eingeben");
    // Tab leaves the text instead of inserting a tab character, and leaving it triggers the
    // FocusOut that folds it away again.
    EMailText->setTabChangesFocus(true);
    EMailText->hide();
    commask[4] = Knopf(this, 4, "...", "Dateiauswahldialog aufrufen");
    commask[5] = Knopf(this, 5, "...", "EMail aus Kundensuchliste eintragen");
    commask[6] = Knopf(this, 6, "...", "EMail-Text einblenden zur Bearbeitung");
    // The inputs are read by the captions the form lays out beside them.
    for (const auto& [feld, name] : {std::pair<QWidget*, const char*>{Exportdatei, "Datei"}, {EMailAdresse, "EMail"},
                                     {EMailBetreff, "Betreff"}, {EMailText, "Text"}})
        feld->setAccessibleName(QString::fromUtf8(name));
    auto* dateiFormular = new QFormLayout;
    dateiFormular->addRow(QStringLiteral("Datei"), Zeile(Exportdatei, commask[4]));
    auto* haken = new QHBoxLayout;
    haken->addWidget(Ziparchiv);
    haken->addWidget(EmailAusgabe);
    dateiFormular->addRow(haken);
    dateiFormular->addRow(QStringLiteral("EMail"), Zeile(EMailAdresse, commask[5]));
    dateiFormular->addRow(QStringLiteral("Betreff"), Zeile(EMailBetreff, commask[6]));
    auto* dateiSpalte = new QVBoxLayout(C1Elastic2);
    dateiSpalte->addWidget(C1Elastic1);
    dateiSpalte->addLayout(dateiFormular);
    dateiSpalte->addWidget(EMailText);

    Währung = Benannt(new QComboBox(this), "Währung",
                      "Ausgabe-Währung einstellen (gilt nur für spezielle Währung-Reports)");
    for (const auto& [code, lfdNr] : AusgabeWährungen()) Währung->addItem(code, QVariant::fromValue(lfdNr));
    Währung->setCurrentIndex(0);

    C1Elastic4 = Benannt(new QGroupBox(QStringLiteral("Optionen Kontakthistorie"), this), "C1Elastic4");
    HistorieSpeichern = Benannt(new QCheckBox(QStringLiteral("Speichern in Kontakt&historie"), C1Elastic4),
                                "HistorieSpeichern", "Die aktuelle Briefausgabe in der Kontakthistorie speichern");
    HistorieKategorie = Benannt(new QComboBox(C1Elastic4), "HistorieKategorie");
    HistorieVerfasser = Benannt(new QComboBox(C1Elastic4), "HistorieVerfasser");
    HistorieBemerkung = Benannt(new QLineEdit(C1Elastic4), "HistorieBemerkung", "Bemerkungstext für die Briefhistorie");
    HistorieKategorie->setEditable(true);
    HistorieVerfasser->setEditable(true);
    auto* historieFormular = new QFormLayout(C1Elastic4);
    historieFormular->addRow(HistorieSpeichern);
    historieFormular->addRow(QStringLiteral("&Kategorie"), HistorieKategorie);
    historieFormular->addRow(QStringLiteral("&Verfasser"), HistorieVerfasser);
    historieFormular->addRow(QStringLiteral("&Bemerkung"), HistorieBemerkung);
    C1Elastic4->setVisible(p.InHistorieSpeichern);
    if (p.InHistorieSpeichern) {
        // A size of 0 or less leaves Qt's default length in place; passing 0 to setMaxLength would
        // block typing altogether.
        if (const int größe = KurzhinweisGröße(); größe > 0) HistorieBemerkung->setMaxLength(größe);
        KontakteAuswahlFüllen(*HistorieKategorie, QStringLiteral("Kategorie"));
        KontakteAuswahlFüllen(*HistorieVerfasser, QStringLiteral("Verfasser"));
        for (QWidget* w : {static_cast<QWidget*>(HistorieKategorie), static_cast<QWidget*>(HistorieVerfasser),
                           static_cast<QWidget*>(HistorieBemerkung)})
            w->setEnabled(false);
    }
    // Empties the contact texts in the shared settings so that values from an earlier output
    // cannot reach this one; knopfKlick fills them again only on OK with the history box ticked.
    DruckAusgabeParameter.KontaktKurzhinweis = DruckAusgabeParameter.KontaktKategorie =
        DruckAusgabeParameter.KontaktVerfasser = QString();

    commask[0] = Knopf(this, 0, "Abbruch", "Druckausgabe abbrechen");
    commask[1] = Knopf(this, 1, "OK", "Ausgabe durchführen");
    commask[2] = Knopf(this, 2, "Report ändern", "Gewählte Reportdatei im Designer ändern");
    commask[3] = Knopf(this, 3, "Neuer Report als", "Neuen Report im Designer erstellen");
    commask[1]->setDefault(true);
    // Connects all eight buttons in one go, so commask[0] to commask[7] must have been created by
    // now; a gap would pass an uninitialised pointer to connect.
    for (int i = 0; i < 8; ++i) connect(commask[i], &QPushButton::clicked, this, [this, i] { knopfKlick(i); });
    connect(EmailAusgabe, &QCheckBox::clicked, this, &DruckLL::emailKlick);
    connect(HistorieSpeichern, &QCheckBox::clicked, this, &DruckLL::historieKlick);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { knopfKlick(1); });
    for (QObject* o : {static_cast<QObject*>(List1), static_cast<QObject*>(Exportdatei),
                       static_cast<QObject*>(EMailAdresse), static_cast<QObject*>(EMailBetreff),
                       static_cast<QObject*>(EMailText)})
        o->installEventFilter(this);
    statushilfenAnmelden();

    auto* links = new QVBoxLayout;
    links->addWidget(VideoSoftElastic2, 1);
    links->addWidget(C1Elastic4);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(ziele);
    rechts->addWidget(C1Elastic2);
    rechts->addWidget(Währung);
    rechts->addStretch();
    auto* oben = new QHBoxLayout;
    oben->addLayout(links, 3);
    oben->addLayout(rechts, 2);
    auto* leiste = new QHBoxLayout;
    leiste->addWidget(commask[2]);
    leiste->addWidget(commask[3]);
    leiste->addStretch();
    leiste->addWidget(commask[1]);
    leiste->addWidget(commask[0]);
    laden(oben, leiste, AnzeigeFont, 760, 520);
}

DruckLL::~DruckLL() {
    EinstellungSchreiben(historieSchlüssel, HistorieSpeichern->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void DruckLL::EinträgeSetzen(const QStringList& einträge, int auswahl) {
    List1->clear();
    List1->addItems(einträge);
    List1->setCurrentRow(auswahl);
}

// Restores stored choices by setting a control and then running its handler, since the handlers
// read the controls. Ziel and Format index the button arrays directly, so Ziel must be 0 to 4 and
// Format 0 to 3. Ticking the format does not run formatKlick, so the stored file name is shown
// with the ending it was stored with.
void DruckLL::WahlSetzen(const DruckdialogWahl& w) {
    Art[w.Ziel]->setChecked(true);
    zielKlick(w.Ziel);
    Kopien->setText(w.Kopien);
    Exportdatei->setText(w.Exportdatei);
    EMailAdresse->setText(w.EMailAdresse);
    EmailAusgabe->setChecked(w.EmailAusgabe);
    emailKlick();
    DateiArt[w.Format]->setChecked(true);
    Ziparchiv->setChecked(w.Ziparchiv);
    EMailBetreff->setText(w.EMailBetreff);
    EMailText->setPlainText(w.EMailText);
}

DruckdialogWahl DruckLL::Wahl() const {
    DruckdialogWahl w;
    w.Ziel = ziel_;
    w.Kopien = Kopien->text();
    w.Exportdatei = Exportdatei->text();
    w.EMailAdresse = EMailAdresse->text();
    w.EmailAusgabe = EmailAusgabe->isChecked();
    w.Format = -1;
    for (int i = 0; i < 4; ++i)
        if (DateiArt[i]->isChecked() && w.Format < 0) w.Format = i;
    w.Ziparchiv = Ziparchiv->isChecked();
    w.EMailBetreff = EMailBetreff->text();
    w.EMailText = EMailText->toPlainText();
    return w;
}

// Call this after WahlSetzen, which would otherwise put the stored target and e-mail tick back.
// The other targets are disabled, while file output stays selected with its format and file name
// open to change.
void DruckLL::SerienMailSetzen() {
    Art[3]->setChecked(true);
    zielKlick(3);
    for (int i : {0, 1, 2, 4}) Art[i]->setEnabled(false);
    EmailAusgabe->setChecked(true);
    emailKlick();
}

// Brings the enabled states in line with the shared settings and the current target. Later steps
// override earlier ones, so their order counts.
void DruckLL::aktivieren() {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (List1->count() == 0) {
        commask[1]->setEnabled(false);
        commask[2]->setEnabled(false);
    }
    if (ReportdateiNichtÄnderbar) {
        commask[2]->setEnabled(false);
        commask[3]->setEnabled(false);
    }
    // The caption is more than decoration: knopfKlick passes the text of this button to
    // übernehmen.
    if (!p.AlleProjektArten) commask[3]->setText(QStringLiteral("Neuer Report"));
    zielKlick(ziel_);
    // Must come after zielKlick, which enables the e-mail box again for file output.
    if (p.SerienMail) EmailAusgabe->setEnabled(false);
    if (p.InHistorieSpeichern) {
        // toInt yields 0 for an empty or non-numeric value, so such a setting leaves the box
        // unticked; a number other than 0 ticks it.
        HistorieSpeichern->setChecked(EinstellungLesen(historieSchlüssel, QStringLiteral("0")).toInt() != 0);
        historieKlick();
    }
    for (input::TDBText* feld : {Exportdatei, EMailAdresse, EMailBetreff}) druckfenster::EditorBreiteSetzen(feld, 4);
}

// Target codes: 0 screen, 1 printer, 2 fax, 3 file, 4 ask. With 1 the copies are open and the file
// block is locked, with 3 it is the reverse, and with 0, 2 or 4 both are locked.
void DruckLL::zielKlick(int i) {
    ziel_ = i;
    const bool datei = i == 3;
    for (QWidget* w : {static_cast<QWidget*>(Exportdatei), static_cast<QWidget*>(EmailAusgabe),
                       static_cast<QWidget*>(Ziparchiv), static_cast<QWidget*>(commask[4]),
                       static_cast<QWidget*>(commask[7]), static_cast<QWidget*>(C1Elastic2)})
        w->setEnabled(datei);
    for (QRadioButton* r : DateiArt) r->setEnabled(datei);
    Kopien->setEnabled(i == 1);
    emailKlick();
}

// The e-mail inputs open only when the box is ticked and file is the target; the tick itself
// survives a change of target. For serial mail the address and its button stay locked, while
// subject and text can still be edited.
void DruckLL::emailKlick() {
    const bool mail = EmailAusgabe->isChecked() && Art[3]->isChecked();
    EMailAdresse->setEnabled(mail && !DruckAusgabeParameter.SerienMail);
    commask[5]->setEnabled(mail && !DruckAusgabeParameter.SerienMail);
    EMailBetreff->setEnabled(mail);
    commask[6]->setEnabled(mail);
}

void DruckLL::formatKlick(int i) { Exportdatei->setText(ExportdateiMitEndung(Exportdatei->text(), FormatEndung(i))); }

void DruckLL::historieKlick() {
    for (QWidget* w : {static_cast<QWidget*>(HistorieKategorie), static_cast<QWidget*>(HistorieVerfasser),
                       static_cast<QWidget*>(HistorieBemerkung)})
        w->setEnabled(HistorieSpeichern->isChecked());
}

// Buttons 4 to 7 open a helper and return, so the window stays open. Buttons 1 to 3 run on to
// übernehmen and close the window when it succeeds. F4 in the address field and a double click on
// the list also arrive here with a fixed number.
void DruckLL::knopfKlick(int i) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (schließen(i) && i == 0) return;
    switch (i) {
    case 4: dateiWählen(); return;
    case 5: druckfenster::MailAdresseÜbernehmen(*EMailAdresse, *EmailAusgabe, font()); return;
    case 6: mailTextZeigen(true); return;
    case 7: {
        OptionenPDF optionen(this);
        optionen.PDFOptAufruf(C1Elastic1->font());
        optionen.Zusatzausgabe(false);
        optionen.exec();
        return;
    }
    default: break;
    }
    // A false result leaves the window open and the history settings untouched.
    if (!übernehmen(i, *List1, *Kopien, *Währung, commask[3]->text())) return;
    // The flag changes its meaning here: on opening it says that history may be offered, from now
    // on that this output is to be stored. Example: with the box ticked, OK leaves it true and
    // copies the three texts, whereas button 2 leaves it false.
    if (p.InHistorieSpeichern) {
        p.InHistorieSpeichern = false;
        if (i == 1 && HistorieSpeichern->isChecked()) {
            p.InHistorieSpeichern = true;
            p.KontaktKurzhinweis = HistorieBemerkung->text();
            p.KontaktKategorie = HistorieKategorie->currentText();
            p.KontaktVerfasser = HistorieVerfasser->currentText();
        }
    }
    done(QDialog::Accepted);
}

// If no format is ticked, index 0 and with it PDF applies. Excel, index 3, gives the title
// "Dateiexport Excel-Format" and the ending from FormatEndung(3).
void DruckLL::dateiWählen() {
    int format = 0;
    for (int i = 0; i < 4; ++i)
        if (DateiArt[i]->isChecked()) format = i;
    const QString beschriftung = DateiArt[format]->text();
    if (const auto gewählt = druckfenster::ExportdateiWählen(QStringLiteral("Dateiexport ") + beschriftung +
                                                                 QStringLiteral("-Format"),
                                                             beschriftung, FormatEndung(format), Exportdatei->text()))
        Exportdatei->setText(*gewählt);
}

// While the text is open OK is not the default button; closing it makes OK the default again and
// restores the title of the group.
void DruckLL::mailTextZeigen(bool zeigen) {
    EMailText->setVisible(zeigen);
    commask[1]->setDefault(!zeigen);
    C1Elastic2->setTitle(zeigen ? QStringLiteral("EMail-Text eingeben") : QStringLiteral("Optionen für Dateiausgabe"));
    // The text closes on FocusOut, so it has to receive the focus first, or moving on to another
    // field would not fold it away.
    if (zeigen) EMailText->setFocus();
}

// Handles the focus change without consuming it, so the text widget still gets its own FocusOut. A
// taken F4 or list key returns true and ends there; the rest goes on to the base class.
bool DruckLL::eventFilter(QObject* objekt, QEvent* e) {
    if (objekt == EMailText && e->type() == QEvent::FocusOut) mailTextZeigen(false);
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
        if (objekt == Exportdatei) {
            dateiWählen();
            return true;
        }
        if (objekt == EMailAdresse || objekt == EMailBetreff) {
            if (objekt == EMailAdresse)
                knopfKlick(5);
            else
                druckfenster::TextbausteinÜbernehmen(*EMailBetreff, *EMailText, font(), false);
            static_cast<QWidget*>(objekt)->setFocus();
            return true;
        }
    }
    if (objekt == List1 && druckfenster::ReportlisteTaste(*List1, e)) return true;
    return Druckfenster::eventFilter(objekt, e);
}

// Two kinds of help: the first list has texts of its own, while the widgets in mitTipp reuse their
// tooltips. The tooltips must therefore be set before this runs, and changing one changes the
// status help too.
void DruckLL::statushilfenAnmelden() {
    QList<QPair<QWidget*, QString>> texte = {
        {List1, QStringLiteral("Mit welcher Reportdatei soll die Ausgabe erfolgen?")},
        {Kopien, QStringLiteral("Eingabe der Kopienanzahl für die Druckausgabe")},
        {Währung, QStringLiteral("Welche Währungsangaben sollen an den Report übermittelt werden?")},
        {HistorieSpeichern,
         QStringLiteral("Einstellung, ob die Briefausgabe in der Briefhistorie gespeichert werden soll")},
        {HistorieKategorie, QStringLiteral("Eingabe/Auswahl Kategorie für die Briefhistorie")},
        {HistorieVerfasser, QStringLiteral("Eingabe/Auswahl Verfasser für die Briefhistorie")},
        {HistorieBemerkung, QStringLiteral("Eingabe Bemerkung für die Briefhistorie")}};
    QList<QWidget*> mitTipp = {EmailAusgabe, Exportdatei, EMailAdresse, EMailBetreff, EMailText};
    for (QRadioButton* r : Art) mitTipp.append(r);
    for (QRadioButton* r : DateiArt) mitTipp.append(r);
    for (QPushButton* k : commask) mitTipp.append(k);
    for (QWidget* w : mitTipp) texte.append({w, w->toolTip()});
    StatushilfenAnmelden(this, texte);
}

// Runs the whole dialog and reports in abgebrochen whether it was cancelled; the answer comes from
// Druckabbruch, not from the return value of exec.
void DruckdialogListe(const QString& Druckkontext, bool& abgebrochen, const QFont& Anzeigefont, QWidget* besitzer) {
    DruckdialogVorbereiten();
    {
        // The inner block ends the window before the function returns, so its destructor stores
        // the history tick after the choices have been handed over or discarded.
        DruckLL fenster(Anzeigefont, besitzer);
        fenster.RahmenTitelSetzen(QStringLiteral("&Reportdateien  (Dateimaske: ") + Druckkontext + QStringLiteral("*.)"));
        const QStringList einträge = ReportdateienEinträge(Druckkontext);
        // The preset report is stored per context: for a context "Liste" the key is
        // "VorgabeRPTListe". The name is upper-cased before ReportVorauswahl looks for its row.
        fenster.EinträgeSetzen(
            einträge, ReportVorauswahl(einträge, EinstellungLesen(QStringLiteral("VorgabeRPT") + Druckkontext).toUpper()));
        fenster.WahlSetzen(DruckdialogWahlLesen(Druckkontext, Druckkontext));
        if (DruckAusgabeParameter.SerienMail) fenster.SerienMailSetzen();
        fenster.exec();
        abgebrochen = fenster.Druckabbruch();
        if (abgebrochen) DruckdialogAbbrechen();
        else DruckdialogÜbernehmen(Druckkontext, fenster.Tag(), fenster.ListenTag(), fenster.Wahl());
    }
}

} // namespace zarfin
