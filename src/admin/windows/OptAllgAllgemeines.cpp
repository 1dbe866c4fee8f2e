/*
 * Builds the page with the general options and moves its values between the widgets and one
 * AllgemeinesWerte. Loading reads that record once, at the step Hinweise, into geladen_; the later
 * load steps only show parts of it, so they need that step to have run. Saving goes the other way:
 * werteLesen copies geladen_, lays the state of the controls over it and hands the result to
 * AllgemeinesSpeichern at each save step. The two fonts have no input field and wait in
 * BildschirmSchriftKopie and SymbolleistenSchriftKopie. The tool buttons run beside this path, on
 * their click.
 */
#include "admin/windows/OptAllgAllgemeines.h"

#include "admin/Grundwerte.h"
#include "admin/OptAllgSeiten.h"
#include "admin/OptAllgStatushilfe.h"
#include "admin/windows/EMailEinstellungen.h"
#include "core/Passwort.h"
#include "core/PasswortHash.h"
#include "core/windows/BenutzerRechteDialog.h"
#include "core/windows/Eingabefelder.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "platform/bars/Bar.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {

// The indices of the check boxes, in the order the page shows them.
struct Kästchen {
    // The number is the key in Check1 as well as part of the object name. werteZeigen, werteLesen
    // and laden address the boxes by this number, so changing it here means changing it there too.
    int index;
    const char* beschriftung;
    // Both texts go through QString::fromUtf8, so the umlauts need a source file in UTF-8, and ""
    // gives an empty tool tip.
    const char* tooltip;
};

// An entry here only creates the box. To be loaded and saved it also needs its pair in werteZeigen
// and its line in werteLesen.
const Kästchen kHauptfenster[] = {
    {1, "Statuszeile ausblenden", ""},
    {22, "Variable Schriftgrößen", ""},
    {11, "Arbeitsfenster maximieren", ""},
    {23, "Tabellen ohne Zebramuster", ""},
    {14, "Eingabefelder mit Pfeiltasten verlassen", ""},
    {28, "Modale Fensterpositionen speichern", ""},
};
// The entry 53 is treated apart in aufbauen, where it shares its row with the button that resets
// the log data.
const Kästchen kStammdaten[] = {
    {34, "Sperre für Masken-Generator/-Wechsel", ""},
    {16, "Globales Ändern / Löschen sperren", "Sperre der Funktionen Stammdaten / Globales Ändern und Globales Löschen"},
    {15, "Löschen von Stammdaten sperren", "Die Löschen-Funktion in den Stammdaten-Masken sperren"},
    {18, "Löschen von Stammdaten abfragen", "Löschen von Stammdaten mit einer vorherigen Abfrage"},
    {53, "Mit Protokollierung",
     "Führt für die Stammdaten Kunden, Artikel und Textbausteine eine Protokollierung der Änderungen und Löschungen durch"},
};
// These stand in the left column of the print group. Its other boxes (50, 35, 58 and 59) are
// created one by one in aufbauen, because they sit in groups nested inside it.
const Kästchen kDrucken[] = {
    {20, "Druckkopien manuell versuchen", ""},
    {21, "EMail-Druckausgaben mit Mail-Dialog", ""},
    {36, "Exakte Druckzeilenabstände", ""},
    {42, "Sperre für Reportdateien", ""},
    {45, "Etikettenkopien speziell behandeln", ""},
    {37, "Summierung auch für Teilzeilen", ""},
};

// Shown as placeholders only, so they never count as input: text() of such a field is still empty
// when werteLesen and prüfen read it.
const QString kPasswortLeer = QStringLiteral("kein Passwort");
const QString kPasswortGespeichert = QStringLiteral("gespeichert, leer lassen zum Beibehalten");

// A group of the page, named as its panel.
QGroupBox* neueGruppe(QWidget* eltern, int panel, const QString& titel) {
    // The group takes its object name directly, for example "VSElastic1_13" for panel 13, and is
    // not registered through Steuerelement().
    auto* g = new QGroupBox(titel, eltern);
    g->setObjectName(QStringLiteral("VSElastic1_%1").arg(panel));
    return g;
}

} // namespace

QCheckBox* OptAllgAllgemeines::kästchen(int index) {
    return Check1.at(index);
}

// Creates the controls without values; laden fills them later. fenster_ is set first because the
// click handlers and eventFilter get no dialog passed and reach it through this pointer.
void OptAllgAllgemeines::aufbauen(OptAllg& fenster) {
    fenster_ = &fenster;
    QWidget* seite = fenster.Seite(SeiteAllgemeines);
    // Enters each box in Check1 under its own index, where loading and saving look it up. The
    // Kästchen is read only during the call, so a temporary such as {50, "Sofortanzeige", ""} may
    // be passed.
    auto anlegen = [&](QWidget* eltern, QLayout* layout, const Kästchen& k) {
        QCheckBox* c = fenster.Kontrollkästchen(eltern, k.index, QString::fromUtf8(k.beschriftung),
                                                 QString::fromUtf8(k.tooltip));
        Check1[k.index] = c;
        layout->addWidget(c);
        return c;
    };

    QGroupBox* hauptfenster = neueGruppe(seite, 13, QStringLiteral("Haupt-/Arbeitsfenster"));
    auto* hauptSpalte = new QVBoxLayout(hauptfenster);
    for (const Kästchen& k : kHauptfenster) anlegen(hauptfenster, hauptSpalte, k);
    hauptSpalte->addStretch();

    QGroupBox* stammdaten = neueGruppe(seite, 14, QStringLiteral("Stammdaten"));
    auto* stammSpalte = new QVBoxLayout(stammdaten);
    for (const Kästchen& k : kStammdaten) {
        if (k.index != 53) {
            anlegen(stammdaten, stammSpalte, k);
            continue;
        }
        // The row is filled before it belongs to any layout. That works because box and button
        // already have the group as their parent; addLayout below then hands the row over to the
        // column.
        auto* zeile = new QHBoxLayout;
        anlegen(stammdaten, zeile, k);
        QPushButton* zurücksetzen =
            fenster.Knopf(stammdaten, 15, QStringLiteral("Zurücksetzen"), QStringLiteral("Protokoll-Daten zurücksetzen"));
        connect(zurücksetzen, &QPushButton::clicked, this, [] { ProtokollZurücksetzen(); });
        zeile->addWidget(zurücksetzen);
        zeile->addStretch();
        stammSpalte->addLayout(zeile);
    }
    stammSpalte->addStretch();

    QGroupBox* benutzer = neueGruppe(seite, 12, QStringLiteral("Benutzerverwaltung / Passwörter"));
    auto* benutzerRaster = new QGridLayout(benutzer);
    // This box goes into a grid cell spanning two columns, which anlegen cannot do, so it is
    // entered in Check1 by hand.
    Check1[0] = fenster.Kontrollkästchen(benutzer, 0, QStringLiteral("Benutzerverwaltung verwenden"));
    QPushButton* benutzerKnopf =
        fenster.Knopf(benutzer, 8, QStringLiteral("Benutzer..."), QStringLiteral("Benutzer und Rechte einrichten"));
    // clicked comes only from the user, not from setChecked. werteZeigen therefore has to call
    // benutzerKnopfSchalten itself after setting the box.
    connect(Check1[0], &QCheckBox::clicked, this, [this] { benutzerKnopfSchalten(); });
    connect(benutzerKnopf, &QPushButton::clicked, this, [this] { benutzerVerwalten(); });
    benutzerRaster->addWidget(Check1[0], 0, 0, 1, 2);
    benutzerRaster->addWidget(benutzerKnopf, 0, 2);
    for (int nummer : {1, 2}) {
        // Password 1 uses slot 3 and password 2 uses slot 4 of the three arrays; slots 0 to 2 stay
        // null. passwortFelderSchalten goes back with index - 2, so both places must keep the same
        // offset.
        const int index = nummer + 2;
        const QString name = nummer == 1 ? QStringLiteral("Haupt-Passwort") : QStringLiteral("Options-Passwort");
        MskText[index] = new QLineEdit(benutzer);
        fenster.Steuerelement(MskText[index], QStringLiteral("MskText_%1").arg(index), MskTextTooltip(index));
        Wiederholung[index] = new QLineEdit(benutzer);
        fenster.Steuerelement(Wiederholung[index], QStringLiteral("Wiederholung_%1").arg(index),
                              QStringLiteral("Wiederholung: ") + MskTextTooltip(index));
        for (QLineEdit* feld : {MskText[index], Wiederholung[index]}) {
            feld->setEchoMode(QLineEdit::Password);
            feld->setMaxLength(PasswortHöchstlänge);
        }
        MskText[index]->setAccessibleName(name);
        Wiederholung[index]->setAccessibleName(name + QStringLiteral(" wiederholen"));
        Entfernen[index] = new QPushButton(QStringLiteral("Entfernen"), benutzer);
        fenster.Steuerelement(Entfernen[index], QStringLiteral("Entfernen_%1").arg(index),
                              name + QStringLiteral(" entfernen"));
        // A push button inside a QDialog is auto-default unless told otherwise, and Enter could
        // then press it as the default button. These buttons are created here directly, not by
        // Knopf().
        Entfernen[index]->setAutoDefault(false);
        // nummer and index are captured by value, since the loop variables are gone by the time of
        // the click. The placeholders and buttons are refreshed only when the call reports true.
        connect(Entfernen[index], &QPushButton::clicked, this, [this, nummer, index] {
            if (PasswortEntfernenFragen(nummer)) passwortFelderSchalten();
            Entfernen[index]->setFocus();
        });
        // Two rows for each password below the check box in row 0: password 1 takes rows 1 and 2,
        // password 2 takes rows 3 and 4. Row 5 takes the spare height.
        const int zeile = 1 + 2 * (nummer - 1);
        benutzerRaster->addWidget(new QLabel(name + ':', benutzer), zeile, 0);
        benutzerRaster->addWidget(MskText[index], zeile, 1);
        benutzerRaster->addWidget(Entfernen[index], zeile, 2);
        benutzerRaster->addWidget(new QLabel(QStringLiteral("Wiederholung:"), benutzer), zeile + 1, 0);
        benutzerRaster->addWidget(Wiederholung[index], zeile + 1, 1);
    }
    benutzerRaster->setRowStretch(5, 1);

    // Kept as a member because eventFilter watches this group and kalenderEinrichten takes its
    // font.
    druckgruppe_ = neueGruppe(seite, 15, QStringLiteral("Drucken / E-Rechnung"));
    auto* druckRaster = new QGridLayout(druckgruppe_);
    auto* druckLinks = new QVBoxLayout;
    for (const Kästchen& k : kDrucken) anlegen(druckgruppe_, druckLinks, k);
    QGroupBox* vorschau = neueGruppe(druckgruppe_, 17, QStringLiteral("Bildschirmvorschau"));
    auto* vorschauSpalte = new QHBoxLayout(vorschau);
    anlegen(vorschau, vorschauSpalte, {50, "Sofortanzeige", ""});
    anlegen(vorschau, vorschauSpalte, {35, "Komprimiert", ""});
    druckLinks->addWidget(vorschau);
    druckLinks->addStretch();

    auto* druckRechts = new QGridLayout;
    QPushButton* reportdruck = fenster.Knopf(druckgruppe_, 11, QStringLiteral("Grundwerte Reportdruck"));
    QPushButton* tabellendruck = fenster.Knopf(druckgruppe_, 9, QStringLiteral("Grundwerte Tabellendruck"));
    QPushButton* mail = fenster.Knopf(druckgruppe_, 14, QStringLiteral("Email konfigurieren"));
    connect(reportdruck, &QPushButton::clicked, this, [] { ReportdruckZurücksetzen(); });
    connect(tabellendruck, &QPushButton::clicked, this, [] { TabellendruckZurücksetzen(); });
    connect(mail, &QPushButton::clicked, this, [this] { mailKonfigurieren(); });
    // Two tools a row, so that the page fits the dialog without scrolling.
    druckRechts->addWidget(reportdruck, 0, 0, 1, 2);
    druckRechts->addWidget(tabellendruck, 0, 2);
    druckRechts->addWidget(mail, 1, 0, 1, 2);
    // Stays empty until the load step Schalter; werteZeigen fills in the providers and selects
    // one.
    Combo1 = new QComboBox(druckgruppe_);
    fenster.Steuerelement(Combo1, QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("Mail-Provider"));
    druckRechts->addWidget(new QLabel(QStringLiteral("Mail-Provider:"), druckgruppe_), 2, 0);
    druckRechts->addWidget(Combo1, 2, 1, 1, 2);
    Reportdatum = new input::TDBDate(druckgruppe_);
    fenster.Steuerelement(Reportdatum, QStringLiteral("Reportdatum"),
                          QStringLiteral("Eingabe des Reportdatums, dient zur Gestaltung von Ausgabereports"));
    Reportdatum->setAccessibleName(QStringLiteral("Druckdatum"));
    druckRechts->addWidget(new QLabel(QStringLiteral("Druckdatum:"), druckgruppe_), 3, 0);
    druckRechts->addWidget(Reportdatum, 3, 1, 1, 2);
    QPushButton* eRechnung = fenster.Knopf(druckgruppe_, 16, QStringLiteral("Einstellungen E-Rechnung"));
    connect(eRechnung, &QPushButton::clicked, this, [this] { eRechnungEinstellen(); });
    // Placed in row 1 beside the mail button, although it is created after the controls of rows 2
    // and 3.
    druckRechts->addWidget(eRechnung, 1, 2);
    QGroupBox* zusatz = neueGruppe(druckgruppe_, 25, QStringLiteral("Zusatzausgabe E-Rechnung"));
    auto* zusatzSpalte = new QVBoxLayout(zusatz);
    anlegen(zusatz, zusatzSpalte, {58, "Bei Dateiausgabe im PDF-Format", ""});
    anlegen(zusatz, zusatzSpalte, {59, "Bei PDF-Export als zusätzlicher Mailanhang hinzufügen", ""});
    druckRechts->addWidget(zusatz, 4, 0, 1, 3);
    druckRechts->setRowStretch(5, 1);
    druckRaster->addLayout(druckLinks, 0, 0);
    druckRaster->addLayout(druckRechts, 0, 1);
    // Resizing and font changes of the group come in through eventFilter, which then adapts the
    // drop-down calendar.
    druckgruppe_->installEventFilter(this);

    auto* schriften = new QGridLayout;
    SchriftBS = new QLabel(seite);
    SchriftIcon = new QLabel(seite);
    const QString tags[] = {QStringLiteral("Aktuelle Bildschirmschrift"), QStringLiteral("Aktuelle Symbolleistenschrift")};
    QLabel* panels[] = {SchriftBS, SchriftIcon};
    const char* namen[] = {"SchriftBS", "SchriftIcon"};
    const char* beschriftungen[] = {"Bildschirmschrift:", "Symbolleistenschrift:"};
    const char* tips[] = {"Auswahl der Bildschirmschrift", "Auswahl der Symbolleistenschrift"};
    // Round 0 makes the screen font in grid columns 0 to 2 with button 2, round 1 the toolbar font
    // in columns 3 to 5 with button 3. eventFilter relies on these button numbers. The sample
    // fields land in columns 1 and 4, which are the ones that stretch.
    for (int i = 0; i < 2; ++i) {
        fenster.Steuerelement(panels[i], QString::fromLatin1(namen[i]), tags[i]);
        panels[i]->setProperty("Tag", tags[i]);
        panels[i]->setFrameShape(QFrame::StyledPanel);
        panels[i]->setAccessibleName(tags[i]);
        // A QLabel has no signal for a double click, so the event filter has to catch it.
        panels[i]->installEventFilter(this);
        QPushButton* wahl = fenster.Knopf(seite, 2 + i, QStringLiteral("..."), QString::fromUtf8(tips[i]));
        wahl->setAccessibleName(QString::fromUtf8(tips[i]));
        wahl->setMaximumWidth(40);
        // Only i is captured, by value; the arrays of names and tips are local and no longer exist
        // when the button is clicked.
        connect(wahl, &QPushButton::clicked, this, [this, i] {
            if (i == 0) schriftWählen(BildschirmSchriftKopie, SchriftBS, QStringLiteral("Bildschirmschrift"));
            else schriftWählen(SymbolleistenSchriftKopie, SchriftIcon, QStringLiteral("Symbolleistenschrift"));
        });
        schriften->addWidget(new QLabel(QString::fromUtf8(beschriftungen[i]), seite), 0, 3 * i);
        schriften->addWidget(panels[i], 0, 3 * i + 1);
        schriften->addWidget(wahl, 0, 3 * i + 2);
    }
    schriften->setColumnStretch(1, 1);
    schriften->setColumnStretch(4, 1);

    auto* raster = new QGridLayout(seite);
    raster->addWidget(hauptfenster, 0, 0);
    raster->addWidget(stammdaten, 0, 1);
    raster->addWidget(benutzer, 0, 2);
    raster->addWidget(druckgruppe_, 1, 0, 1, 3);
    raster->addLayout(schriften, 2, 0, 1, 3);
    raster->setRowStretch(3, 1);

    // This constructor installs the layout on the strip below the pages. A widget holds one
    // layout, so another page that wants to put something there has to add to this one.
    auto* unten = new QHBoxLayout(fenster.Unterhalb());
    unten->setContentsMargins(0, 0, 0, 0);
    // Although these two boxes stand outside the page, anlegen enters them in Check1 too, so they
    // load and save like the others.
    anlegen(fenster.Unterhalb(), unten, {52, "Automatische Sicherung bei Programmende", ""});
    anlegen(fenster.Unterhalb(), unten, {56, "Beim Start Geburtstage prüfen", ""});
    unten->addStretch();

    // Connected to clicked, so that filling the box at load leaves the tables alone. The click
    // changes only how they look; the option itself is taken up by werteLesen.
    connect(Check1[23], &QCheckBox::clicked, this, [this](bool an) { zebramusterSchalten(an); });
}

// Hinweise has to come first of the steps handled here, because it fills geladen_ and the others
// read from it. Steps that do not concern the page fall through to default.
void OptAllgAllgemeines::laden(OptAllg&, Ladeschritt schritt) {
    switch (schritt) {
    case Ladeschritt::Hinweise: {
        // Without a main window or without the band "msb" the status line counts as visible.
        MDIForm1* haupt = MDIForm1::Instanz();
        const bars::Band* msb = haupt ? haupt->ActiveBar21.band(QStringLiteral("msb")) : nullptr;
        geladen_ = AllgemeinesLaden(!msb || msb->visible);
        Check1[58]->setChecked(geladen_.xmlBeiPdfExport);
        Check1[59]->setChecked(geladen_.xmlBeiMailPdfExport);
        break;
    }
    case Ladeschritt::Schriften:
        // The font buttons change these copies, not geladen_. They must be set before werteLesen
        // runs, which takes the fonts from here.
        BildschirmSchriftKopie = geladen_.bildschirmSchrift;
        SymbolleistenSchriftKopie = geladen_.symbolleistenSchrift;
        schriftZeigen(SchriftBS, BildschirmSchriftKopie);
        schriftZeigen(SchriftIcon, SymbolleistenSchriftKopie);
        break;
    case Ladeschritt::Schalter: werteZeigen(); break;
    case Ladeschritt::Passwörter: passwortFelderSchalten(); break;
    case Ladeschritt::Sicherung: Check1[52]->setChecked(geladen_.sicherungBeimBeenden); break;
    default: break;
    }
}

// Shows the loaded values in the controls, except for the fonts, the passwords and the boxes 52,
// 58 and 59, which laden handles at other steps.
void OptAllgAllgemeines::werteZeigen() {
    const AllgemeinesWerte& w = geladen_;
    // Pairs each box number with its value. werteLesen holds the same pairs in the other
    // direction; a number that differs between the two would save one option under another.
    const std::pair<int, bool> schalter[] = {
        {1, w.statuszeileAusblenden}, {22, w.variableSchriftgröße}, {11, w.arbeitsfensterMaximieren},
        {23, w.ohneZebramuster}, {14, w.pfeiltastenVerlassen}, {28, w.modaleFensterPositionen},
        {34, w.maskenGeneratorSperre}, {16, w.globaleFunktionenSperre}, {15, w.löschSperre},
        {18, w.löschAbfrage}, {53, w.protokollierung}, {0, w.benutzerverwaltung},
        {20, w.druckKopienManuell}, {21, w.eMailDruckMitDialog}, {36, w.zeilenAbstandGenauer},
        {42, w.reportdateiSperre}, {45, w.etikettenKopienSpeziell}, {37, w.summenTeilzeilen},
        {50, w.vorschauSofortAnzeige}, {35, w.vorschauKomprimiert}, {56, w.geburtstagePrüfen},
    };
    for (const auto& [index, an] : schalter) Check1[index]->setChecked(an);
    // User management is changed only by an administrator (always one while it is off).
    Check1[0]->setEnabled(AdministratorAngemeldet);
    // Needs the state of Check1[0] set above, as the button depends on it.
    benutzerKnopfSchalten();
    DatumsfeldEinrichten(Reportdatum);
    Reportdatum->setValue(w.reportDatum);
    // Cleared first, so that running this again does not list the providers twice.
    Combo1->clear();
    Combo1->addItems(MailProviderTexte());
    // The provider is stored as its position in MailProviderTexte(), so a new order of those texts
    // changes what a stored number selects. A position outside the list leaves nothing selected.
    Combo1->setCurrentIndex(w.mailProvider);
}

// Starts from the loaded record, so that a field without a control here keeps its loaded value. It
// changes nothing and can be called at every save step.
AllgemeinesWerte OptAllgAllgemeines::werteLesen() const {
    AllgemeinesWerte w = geladen_;
    // at() is needed because the method is const and operator[] of a map is not. An index that was
    // never created throws instead of adding a null pointer.
    auto an = [this](int index) { return Check1.at(index)->isChecked(); };
    w.statuszeileAusblenden = an(1);
    w.variableSchriftgröße = an(22);
    w.arbeitsfensterMaximieren = an(11);
    w.ohneZebramuster = an(23);
    w.pfeiltastenVerlassen = an(14);
    w.modaleFensterPositionen = an(28);
    w.maskenGeneratorSperre = an(34);
    w.globaleFunktionenSperre = an(16);
    w.löschSperre = an(15);
    w.löschAbfrage = an(18);
    w.protokollierung = an(53);
    w.benutzerverwaltung = an(0);
    // The passwords are passed on as typed. An untouched field gives an empty string, which the
    // placeholder describes to the user as keeping the stored password.
    w.hauptPasswort = MskText[3]->text();
    w.optionsPasswort = MskText[4]->text();
    w.druckKopienManuell = an(20);
    w.eMailDruckMitDialog = an(21);
    w.zeilenAbstandGenauer = an(36);
    w.reportdateiSperre = an(42);
    w.etikettenKopienSpeziell = an(45);
    w.summenTeilzeilen = an(37);
    w.vorschauSofortAnzeige = an(50);
    w.vorschauKomprimiert = an(35);
    // Is -1 when no provider is selected.
    w.mailProvider = Combo1->currentIndex();
    w.reportDatum = Reportdatum->value();
    w.xmlBeiPdfExport = an(58);
    w.xmlBeiMailPdfExport = an(59);
    w.bildschirmSchrift = BildschirmSchriftKopie;
    w.symbolleistenSchrift = SymbolleistenSchriftKopie;
    w.sicherungBeimBeenden = an(52);
    w.geburtstagePrüfen = an(56);
    return w;
}

// Checks the two password pairs in order and stops at the first one with an error text, so the
// user sees one message at a time. An empty text means the pair is accepted.
bool OptAllgAllgemeines::prüfen(OptAllg& fenster) {
    for (int index : {3, 4}) {
        const QString fehler = PasswortEingabeFehler(MskText[index]->text(), Wiederholung[index]->text());
        if (fehler.isEmpty()) continue;
        dialogs::message(MskTextTooltip(index) + QStringLiteral(":\r") + fehler, dialogs::Icon::Warning);
        // The page is brought to the front before the focus is set, since "OK" can be pressed
        // while another page is showing. Only the repetition is cleared; the first input stays
        // selected so that typing replaces it.
        fenster.VSIndexTab1->setCurrentIndex(SeiteAllgemeines);
        Wiederholung[index]->clear();
        MskText[index]->setFocus();
        MskText[index]->selectAll();
        return false;
    }
    return true;
}

// Runs for every save step and reads the controls anew each time; the step is passed on with the
// values. After the step Schriften it also brings the open main window up to date, so the changes
// show without a restart.
void OptAllgAllgemeines::speichern(OptAllg&, Speicherschritt schritt) {
    const AllgemeinesWerte w = werteLesen();
    AllgemeinesSpeichern(w, schritt);
    if (schritt != Speicherschritt::Schriften) return;
    MDIForm1* haupt = MDIForm1::Instanz();
    if (!haupt) return;
    bars::Bar& bar = haupt->ActiveBar21;
    // Takes the shared SymbolleistenSchrift and not the page's copy, so it has to follow
    // AllgemeinesSpeichern above.
    bar.fontFamily = SymbolleistenSchrift.name;
    bar.fontPointSize = SymbolleistenSchrift.punkte;
    if (bars::Band* msb = bar.band(QStringLiteral("msb"))) {
        // The box says "ausblenden", so its value is turned round: checked means the band is not
        // visible.
        msb->visible = !w.statuszeileAusblenden;
        // When the band is shown, its tools are all made visible as well, whatever their state was
        // before.
        if (msb->visible)
            for (bars::Tool& werkzeug : msb->tools) werkzeug.visible = true;
        bar.refreshBand(QStringLiteral("msb"));
    }
    haupt->GlobaleFunktionenSperren();
    // Comes last so that the layout is worked out with the new font and the band's new visibility.
    bar.recalcLayout();
}

// Shows the font by name and size, set in that font itself. The number follows the user's locale:
// Arial with 8.25 points reads "Arial 8,25 pt" under a German one.
void OptAllgAllgemeines::schriftZeigen(QLabel* panel, const Schrift& schrift) {
    panel->setText(schrift.name + u' ' + QLocale().toString(schrift.punkte) + QStringLiteral(" pt"));
    QFont f(schrift.name);
    // QFont accepts only point sizes above 0; for 0 or less the sample keeps the default size.
    if (schrift.punkte > 0) f.setPointSizeF(schrift.punkte);
    panel->setFont(f);
}

// Rounds the size twice, before the font dialog opens and again on its result. Confirming without
// a change can therefore still turn a fractional size into the rounded one; cancelling leaves the
// copy as it was.
void OptAllgAllgemeines::schriftWählen(Schrift& kopie, QLabel* panel, const QString& titel) {
    const std::optional<dialogs::FontChoice> wahl =
        dialogs::current().font(titel, {kopie.name, double(SchriftgrößeGerundet(kopie.punkte))});
    if (!wahl) return;
    kopie.name = wahl->family;
    kopie.punkte = SchriftgrößeGerundet(wahl->pointSize);
    schriftZeigen(panel, kopie);
}

// Follows the box as it stands now, not the saved option, so ticking it takes effect on the button
// before "OK".
void OptAllgAllgemeines::benutzerKnopfSchalten() {
    if (QPushButton* knopf = fenster_->Commask(8)) knopf->setEnabled(BenutzerKnopfFrei(Check1[0]->isChecked()));
}

// Called at load and again after a password was removed, so placeholder and button always follow
// PasswortVorhanden. Slots 3 and 4 become the password numbers 1 and 2.
void OptAllgAllgemeines::passwortFelderSchalten() {
    for (int index : {3, 4}) {
        const bool vorhanden = PasswortVorhanden(index - 2);
        MskText[index]->setPlaceholderText(vorhanden ? kPasswortGespeichert : kPasswortLeer);
        Entfernen[index]->setEnabled(vorhanden);
    }
}

// Reaches the tables on all pages, because findChildren searches the dialog recursively; tables in
// other windows are not touched here. The argument means "without stripes", hence the negation.
void OptAllgAllgemeines::zebramusterSchalten(bool ohne) {
    for (grid::TDBGrid* tabelle : fenster_->findChildren<grid::TDBGrid*>())
        tabelle->changeColumns([ohne](grid::ColumnSet& spalten) { spalten.alternatingRows = !ohne; });
}

// Errors from building the dialog as well as from running it are caught here, since Qt does not
// support exceptions that leave a slot and pass through its event loop.
void OptAllgAllgemeines::benutzerVerwalten() {
    try {
        BenutzerRechteDialog dialog(fenster_);
        dialog.exec();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Benutzerverwaltung"), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler bei der Benutzerverwaltung."), fehler));
    }
}

// exec() returns only when the mail dialog is closed; the focus then goes back to the button that
// opened it.
void OptAllgAllgemeines::mailKonfigurieren() {
    EMailEinstellungen dialog(fenster_);
    dialog.exec();
    if (QPushButton* knopf = fenster_->Commask(14)) knopf->setFocus();
}

// The dialog is reached through the command register. A result of false leads to the "not
// available" notice, and the focus returns to the button in either case.
void OptAllgAllgemeines::eRechnungEinstellen() {
    const QString text = QStringLiteral("Einstellungen E-Rechnung");
    // Call kind 0 opens the e-invoice dialog for its settings only.
    if (!BefehlAusführen(QStringLiteral("ERg"), {QString(), text, 0, QString()})) NichtVerfügbar(text);
    if (QPushButton* knopf = fenster_->Commask(16)) knopf->setFocus();
}

// The width is 1.2 times that of the input, with 0.5 added so that the cut to int rounds; the
// height is six times. An input of 103 x 24 gives 123.6 + 0.5, so 124 x 144.
void OptAllgAllgemeines::kalenderEinrichten() {
    // The drop-down calendar follows the group's font and the date input's size.
    Reportdatum->setCalendarSize(QSize(int(Reportdatum->width() * 1.2 + 0.5), Reportdatum->height() * 6));
    Reportdatum->setCalendarFont(druckgruppe_->font());
}

// Watches the print group and the two font samples. Events of the group are only observed and go
// on to it as usual.
bool OptAllgAllgemeines::eventFilter(QObject* watched, QEvent* event) {
    if (watched == druckgruppe_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        kalenderEinrichten();
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The sample for the screen font belongs to button 2, the one for the toolbar font to
        // button 3; 0 stands for any other object, whose double click passes through.
        const int index = watched == SchriftBS ? 2 : watched == SchriftIcon ? 3 : 0;
        if (index != 0) {
            // Clicking the button in code runs its connected handler, so double click and button
            // share one path. Returning true keeps the event from the label.
            fenster_->Commask(index)->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zarfin
