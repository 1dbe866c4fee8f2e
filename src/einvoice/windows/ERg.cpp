/*
 * Builds and runs the modal dialog that produces an e-invoice for one transaction or, with myArt
 * 0, only edits the e-invoice settings. The constructor creates the widgets empty; ERgAufruf must
 * then hand over font, transaction, address and mode before the dialog is shown. The first show
 * event runs laden, which copies the stored settings into the widgets, then aktivieren, which sets
 * what may be used. Closing or rejecting runs entladen once, which gathers the widgets into an
 * ERgEinstellungen through werte and writes it. ERechnungBefehleRegistrieren at the end makes both
 * modes callable as commands.
 */
#include "einvoice/windows/ERg.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "correspondence/EMailKonto.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/ERgEinstellungen.h"
#include "platform/bars/Band.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/LogError.h"
#include "platform/system/windows/OpenDocument.h"
#include "shell/Programmstart.h"
#include "shell/windows/HilfeAufrufen.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/ERgAufruf.h"
#include "ui/Befehlsregister.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarfin {

namespace {

constexpr int kERgHilfeKontext = 901;

// Follows the toolbar option IconFensterToolbarKlein, so buttons and tabs switch together between
// the 16 and the 32 pixel file of the same name.
QIcon ergSymbol(const char* name) {
    return QIcon(bars::iconFile(GrafikOrdner, QString::fromUtf8(name), IconFensterToolbarKlein ? "16.ico" : "32.ico"));
}

// Returns the widget with its own type, so creation, naming and assignment to a member fit in one
// expression. The accessible name is set only when given; otherwise assistive tools fall back on
// the widget's own text.
template <class W> W* benannt(W* w, const QString& name, const QString& zugang = {}) {
    w->setObjectName(name);
    if (!zugang.isEmpty()) w->setAccessibleName(zugang);
    return w;
}

// The buddy makes a mnemonic in the text, such as the one in "&An", move the focus to the input.
// The label has no parent here; the layout it is added to gives it one.
QLabel* beschriftung(const QString& text, QWidget* für) {
    auto* l = new QLabel(text);
    l->setBuddy(für);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Only builds the widgets and sets the default helpers. No setting is read here, because the mode
// and the window title that laden needs are known only after ERgAufruf.
ERg::ERg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ERg"));
    setWindowTitle(ERgTitelVorgang);
    // CustomizeWindowHint turns off the default title bar buttons, so just those listed appear:
    // system menu, close and maximize, but no minimize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, QStringLiteral("ERg"), QStringLiteral("32.ico"))));
    // The real system calls are the defaults; ShellSetzen can exchange both functions, and
    // MailmodulSetzen the mail module, after construction.
    öffnen_ = [](const QString& ziel) { return system::openDocument(ziel); };
    starten_ = [](const QString& programm, const QStringList& argumente, const QString& ordner) {
        return QProcess::startDetached(programm, argumente, ordner);
    };
    modul_ = std::make_unique<mail::SmtpMailmodul>(EMailKonto);
    aufbauen();
}

// Settings are not written here. That is the work of entladen, which closeEvent and reject call
// while the widgets still exist.
ERg::~ERg() = default;

// Replaces both functions together. An empty function passed here would also replace the default,
// so callers have to supply both.
void ERg::ShellSetzen(Öffnen öffnen, Starten starten) {
    öffnen_ = std::move(öffnen);
    starten_ = std::move(starten);
}

void ERg::MailmodulSetzen(std::unique_ptr<mail::Mailmodul> modul) { modul_ = std::move(modul); }

// The order matters: the buttons come first because the page builders put them into their layouts,
// and the signals and event filters come last because they need widgets that the page builders
// create.
void ERg::aufbauen() {
    // The position in this table is the button's index in Command1 and the number given to
    // Command1_Click. Moving a row would change what a button does and where the layouts place it;
    // a new row also needs the loop bound and the array to grow.
    const struct {
        const char* text;
        const char* bild;
        const char* tipp;
    } knöpfe[] = {
        {"Schließen", "Schließen", "Schließt das Fenster"},
        {"&Ausgabe", "Export", "E-Rechnung erzeugen"},
        {"Ordner auswählen...", "DateiÖffnen", "Auswählen des Ordners, in dem die E-Rechnung gespeichert werden soll"},
        {"EMail-Texte...", "Suchen", "Aufruf einer Suchliste mit vorhandenen Email-Textbausteinen"},
        {"Konfigurieren...", "Optionen", "Einstellung von diversen Optionen für den Mail-Versand"},
        {"Programmdatei auswählen...", "DateiÖffnen", "Auswählen des externen Programms für die Anzeige einer E-Rechnung"},
        {"Vorschau aufrufen", "ViewerExtern", "Den externen Viewer aufrufen"},
        {"Datenbank auswählen...", "DateiÖffnen", "Auswahl einer Zarfin-Datenbank, um die gewählten Daten zu kopieren"},
        {"Prüfungstabelle per Tabellendruck ausgeben", "DruckenTabelle", "Aufruf Tabellendruck für die Prüfungstabelle"},
        {"Prüfungstabelle als CSV-Datei speichern", "Export", "Speichert den Inhalt der Prüfungstabelle als CSV-Datei"},
    };
    for (int i = 0; i < 10; ++i) {
        const QString text = QString::fromUtf8(knöpfe[i].text);
        // The accessible name is the caption without mnemonic and dots: "&Ausgabe" becomes
        // "Ausgabe", "Ordner auswählen..." becomes "Ordner auswählen".
        auto* knopf = benannt(new QPushButton(text, this), QString("Command1_%1").arg(i),
                              QString(text).remove(u'&').remove(QLatin1String("...")));
        knopf->setToolTip(QString::fromUtf8(knöpfe[i].tipp));
        knopf->setIcon(ergSymbol(knöpfe[i].bild));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an input could
        // then press one of them.
        knopf->setAutoDefault(false);
        Command1[std::size_t(i)] = knopf;
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(knopf, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }

    C1Tab1 = benannt(new QTabWidget(this), "C1Tab1");
    C1Tab1->addTab(seiteErzeugen(), ergSymbol("Export"), QStringLiteral("&1-Erzeugen / Übertragen"));
    C1Tab1->addTab(seiteGrundlagen(), ergSymbol("Generator"), QStringLiteral("&2-Daten-Grundlagen"));
    C1Tab1->addTab(seitePrüfen(), ergSymbol("ListeRechnung"), QStringLiteral("&3-Prüfen / Vorschau"));
    // C1Tab2 is created inside seiteGrundlagen, so this loop can run only after the pages have
    // been added.
    for (QTabWidget* tabs : {C1Tab1, C1Tab2}) {
        tabs->tabBar()->setCursor(Qt::PointingHandCursor);
        tabs->setDocumentMode(!ThemaAktiv);
    }

    Check5 = benannt(new QCheckBox(QStringLiteral("Bearbeitungshinweis anzeigen"), this), "Check5");
    Check5->setToolTip(QStringLiteral("Bearbeitungshinweis nach Erstellung der E-Rechnung anzeigen"));
    Check1 = benannt(new QCheckBox(QStringLiteral("Vorgang verbuchen (Umsatz/RgBuch)"), this), "Check1");
    Check1->setToolTip(QStringLiteral("Vorgang wenn möglich verbuchen ein/ausschalten (Umsatz- u. Bestandszahlen, "
                                      "Rechnungsbuch etc.) "));
    auto* unten = new QHBoxLayout;
    unten->addWidget(Check5);
    unten->addWidget(Check1);
    unten->addStretch();
    unten->addWidget(Command1[1]);
    unten->addWidget(Command1[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(C1Tab1, 1);
    spalte->addLayout(unten);

    connect(C1Tab1, &QTabWidget::currentChanged, this, &ERg::C1Tab1_Switch);
    // Reacts to clicked, which setChecked does not emit. Filling the boxes in laden therefore
    // leaves these handlers alone, and aktivieren calls Check2_Click itself.
    connect(Check2, &QCheckBox::clicked, this, &ERg::Check2_Click);
    for (QRadioButton* weg : Option1) connect(weg, &QRadioButton::clicked, this, &ERg::Option1_Click);
    // The folder is shown in a QLabel, which has no double-click signal; eventFilter catches the
    // event instead.
    ERgOrdner->installEventFilter(this);
    for (int i : {0, 1, 2, 3, 4}) Msktext[std::size_t(i)]->installEventFilter(this);
    // Detects that the focus has left one of the tables 0 to 3. A cell editor is a child of its
    // grid, so moving between grid and editor does not count as leaving. When the whole
    // application loses the focus, neu is null and the table counts as left. With this dialog as
    // context object, the connection ends when the dialog is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* alt, QWidget* neu) {
        for (int i = 0; i < 4; ++i) {
            QWidget* g = TDBGrid1[std::size_t(i)];
            if (alt && (alt == g || g->isAncestorOf(alt)) && !(neu && (neu == g || g->isAncestorOf(neu))))
                TDBGrid1_LostFocus(i);
        }
    });
}

// Builds the first page and fills Msktext 0 to 3; index 4 follows in seitePrüfen. The page has no
// parent until addTab takes ownership of it.
QWidget* ERg::seiteErzeugen() {
    auto* seite = new QWidget;
    C1Elastic7 = benannt(new QLabel(seite), "C1Elastic7");
    C1Elastic7->setFrameShape(QFrame::StyledPanel);
    C1Elastic7->setAlignment(Qt::AlignCenter);
    C1Elastic7->setToolTip(
        QStringLiteral("Die E-Rechnung wird mit dieser Rechnungsnummer an die angegebene Kundennummer erstellt"));
    ERgFormat = benannt(new QComboBox(seite), "ERgFormat", "Format");
    // The order of the entries is the stored value, since laden and werte exchange the index: 0 is
    // "2.0" and 3 is "2.1 XRECHNUNG 3.0". Inserting an entry in between would shift the meaning of
    // saved settings.
    for (const char* profil : {"2.0", "2.1", "2.1 EN 16931", "2.1 XRECHNUNG 3.0"})
        ERgFormat->addItem("ZUGFeRD " + QString::fromLatin1(profil));

    auto* ordnerRahmen = benannt(new QGroupBox(QStringLiteral("Speicherort für die E-Rechnung"), seite), "C1Elastic2_4");
    ERgOrdner = benannt(new QLabel(ordnerRahmen), "ERgOrdner", "Speicherort");
    ERgOrdner->setFrameShape(QFrame::Panel);
    ERgOrdner->setFrameShadow(QFrame::Sunken);
    ERgOrdner->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* ordnerZeile = new QHBoxLayout(ordnerRahmen);
    ordnerZeile->addWidget(ERgOrdner, 1);
    ordnerZeile->addWidget(Command1[2]);

    Check2 = benannt(new QCheckBox(QStringLiteral("E-Rechnung als EMail versenden (XML-Dateianhang)"), seite), "Check2");
    Check2->setToolTip(
        QStringLiteral("Die erzeugte E-Rechnung nach Speicherung als Email mit angefügtem Dateianhang versenden"));
    for (int i : {0, 1, 3}) Msktext[std::size_t(i)] = new QLineEdit(seite);
    auto* text = new QPlainTextEdit(seite);
    // Without this, Tab would insert a tab character and the keyboard could not leave the text
    // with it.
    text->setTabChangesFocus(true);
    // The only multi-line entry of Msktext. zeile returns null for it, so it has to be read
    // through msktext and written through a cast.
    Msktext[2] = text;
    const char* zugang[] = {"An", "Betreff", "EMail-Text", "Dateiname der E-Rechnung", "Externer Viewer"};
    for (int i : {0, 1, 2, 3}) benannt(Msktext[std::size_t(i)], QString("Msktext_%1").arg(i), QString::fromUtf8(zugang[i]));
    // The address input's drop-down opens the list of addresses, never a list of its own.
    auto* liste = zeile(0)->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    liste->setToolTip(QStringLiteral("Adressenauswahl (Alt+Pfeil unten)"));
    // Leads to the same method as F4 and Alt+Down in eventFilter.
    connect(liste, &QAction::triggered, this, &ERg::adresseWählen);

    MailRahmen = benannt(new QGroupBox(QStringLiteral("Aufruf EMail-Programm"), seite), "C1Elastic2_2");
    LetzteEMailSpeichern = benannt(
        new QCheckBox(QStringLiteral("Letzte Mail speichern und wiederherstellen"), MailRahmen), "LetzteEMailSpeichern");
    LetzteEMailSpeichern->setToolTip(QStringLiteral("Einstellung, ob die Angaben Betreff und Text gespeichert und beim "
                                                    "nächsten Aufruf wieder hergestellt werden sollen"));
    Leerzeichenersetzen = benannt(
        new QCheckBox(QStringLiteral("Normale durch geschützte Leerzeichen ersetzen"), MailRahmen), "Leerzeichenersetzen");
    SonderzeichenUmwandeln =
        benannt(new QCheckBox(QStringLiteral("Sonderzeichen umwandeln"), MailRahmen), "SonderzeichenUmwandeln");
    MitEmailDialog = benannt(new QCheckBox(QStringLiteral("mit EMail-Dialog"), MailRahmen), "MitEmailDialog");
    // Radio buttons with the same parent exclude each other, so the two need MailRahmen as their
    // common parent; Option2 forms its own group in KopierRahmen.
    Option1[0] = benannt(new QRadioButton(QStringLiteral("mit Windows-Funktionen"), MailRahmen), "Option1_0");
    Option1[1] = benannt(new QRadioButton(QStringLiteral("mit Report-Funktionen"), MailRahmen), "Option1_1");
    auto* mailRaster = new QGridLayout(MailRahmen);
    mailRaster->addWidget(LetzteEMailSpeichern, 0, 0, 1, 2);
    mailRaster->addWidget(Leerzeichenersetzen, 1, 0, 1, 2);
    mailRaster->addWidget(SonderzeichenUmwandeln, 2, 0);
    mailRaster->addWidget(MitEmailDialog, 2, 1);
    mailRaster->addWidget(Option1[0], 3, 0);
    mailRaster->addWidget(Option1[1], 3, 1);
    mailRaster->addWidget(Command1[4], 4, 1);
    // The empty row takes up the spare height and keeps the options together at the top of the
    // frame.
    mailRaster->setRowStretch(5, 1);

    auto* raster = new QGridLayout(seite);
    raster->addWidget(C1Elastic7, 0, 0, 1, 3);
    raster->addWidget(beschriftung(QStringLiteral("Format"), ERgFormat), 1, 0);
    raster->addWidget(ERgFormat, 1, 1);
    raster->addWidget(ordnerRahmen, 2, 0, 1, 3);
    raster->addWidget(beschriftung(QStringLiteral("Dateiname der E-Rechnung (Auswahlliste Variablen per F5)"), Msktext[3]),
                      3, 0, 1, 3);
    raster->addWidget(Msktext[3], 4, 0, 1, 3);
    raster->addWidget(Check2, 5, 0, 1, 2);
    raster->addWidget(Command1[3], 5, 2);
    auto* mail = new QVBoxLayout;
    mail->addWidget(beschriftung(QStringLiteral("&An"), Msktext[0]));
    mail->addWidget(Msktext[0]);
    mail->addWidget(beschriftung(QStringLiteral("&Betreff (Auswahlliste mit verfügbaren Stammdaten-Variablen per F5)"),
                                 Msktext[1]));
    mail->addWidget(Msktext[1]);
    mail->addWidget(
        beschriftung(QStringLiteral("EMail-Text (Auswahlliste Stammdaten-Variablen per F5, Formulatexte per F6)"), text));
    mail->addWidget(text, 1);
    raster->addLayout(mail, 6, 0, 1, 2);
    raster->addWidget(MailRahmen, 6, 2);
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(2, 1);
    raster->setRowStretch(6, 1);
    return seite;
}

// Builds the inner tabs for the sender, the recipient and the items. The number given to tabelle
// is the table's fixed index: 0 and 1 fill a tab each, 2 and 3 share the third.
QWidget* ERg::seiteGrundlagen() {
    auto* seite = new QWidget;
    C1Tab2 = benannt(new QTabWidget(seite), "C1Tab2");
    auto* absender = new QWidget;
    (new QVBoxLayout(absender))->addWidget(tabelle(0, absender, QStringLiteral("Absender (ZUGFeRD-Variablen)")));
    auto* empfänger = new QWidget;
    (new QVBoxLayout(empfänger))->addWidget(tabelle(1, empfänger, QStringLiteral("Empfänger (Kundendaten)")));

    auto* positionen = new QWidget;
    ArtikelFreitext = benannt(new QComboBox(positionen), "ArtikelFreitext", "Artikelzeilen mit Freitext");
    // The entries are added only in laden, so the width has to follow the contents.
    ArtikelFreitext->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Check4 = benannt(new QCheckBox(QStringLiteral("Rabatt/Aufschlag bei Rundungsdifferenz anpassen"), positionen), "Check4");
    for (int i : {0, 1}) {
        C1Elastic5[std::size_t(i)] = benannt(new QLabel(positionen), QString("C1Elastic5_%1").arg(i));
        C1Elastic5[std::size_t(i)]->setWordWrap(true);
        C1Elastic5[std::size_t(i)]->setFrameShape(QFrame::StyledPanel);
        C1Elastic5[std::size_t(i)]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    KopierRahmen = benannt(new QGroupBox(QStringLiteral("Umkopieren aus anderer Zarfin-Datenbank"), positionen),
                           "C1Elastic6");
    auto* kopieren = new QVBoxLayout(KopierRahmen);
    const char* arten[] = {"Absenderdaten", "Empfängerdaten", "Mengeneinheiten"};
    for (int i = 0; i < 3; ++i) {
        Option2[std::size_t(i)] =
            benannt(new QRadioButton(QString::fromUtf8(arten[i]), KopierRahmen), QString("Option2_%1").arg(i));
        kopieren->addWidget(Option2[std::size_t(i)]);
    }
    // One kind is chosen from the start, so the copy button never finds the group without a
    // choice.
    Option2[0]->setChecked(true);
    kopieren->addWidget(Command1[7]);
    kopieren->addStretch();
    auto* raster = new QGridLayout(positionen);
    auto* freitext = new QHBoxLayout;
    freitext->addWidget(beschriftung(QStringLiteral("Artikelzeilen mit Freitext einfügen aus Datenfeld:"), ArtikelFreitext));
    freitext->addWidget(ArtikelFreitext);
    freitext->addStretch();
    freitext->addWidget(Check4);
    raster->addLayout(freitext, 0, 0, 1, 3);
    raster->addWidget(C1Elastic5[0], 1, 0);
    raster->addWidget(tabelle(2, positionen,
                              QStringLiteral("Umsatzsteuer-Prozentsätze, FiBu-Konten und ZUGFeRD-Steuerkategorien")),
                      1, 1, 1, 2);
    raster->addWidget(C1Elastic5[1], 2, 0);
    raster->addWidget(tabelle(3, positionen, QStringLiteral("ZUGFeRD-Ersatztexte Mengenangaben")), 2, 1);
    raster->addWidget(KopierRahmen, 2, 2);
    raster->setColumnStretch(0, 2);
    raster->setColumnStretch(1, 3);
    raster->setColumnStretch(2, 1);
    raster->setRowStretch(1, 1);
    raster->setRowStretch(2, 1);

    C1Tab2->addTab(absender, ergSymbol("Textbausteine"), QStringLiteral("&1-Absender"));
    C1Tab2->addTab(empfänger, ergSymbol("Kunden"), QStringLiteral("&2-Empfänger"));
    C1Tab2->addTab(positionen, ergSymbol("Einzelzeilen"), QStringLiteral("&3-Positionen"));
    (new QVBoxLayout(seite))->addWidget(C1Tab2);
    return seite;
}

// Builds the page for the external viewer and for table 4. The focus handler in aufbauen stops at
// table 3, so leaving this table triggers nothing there.
QWidget* ERg::seitePrüfen() {
    auto* seite = new QWidget;
    auto* rahmen = benannt(
        new QGroupBox(QStringLiteral("Externes Programm zur Anzeige einer E-Rechnung im XML-Format"), seite), "C1Elastic2_6");
    Check3 = benannt(new QCheckBox(QStringLiteral("Aufruf mit angehängtem Dateinamen der E-Rechnung (XML-Datei) "), rahmen),
                     "Check3");
    Check3->setToolTip(QStringLiteral("Den externen Viewer mit angehängtem Dateinamen der E-Rechnung (XML-Datei) aufrufen"));
    Msktext[4] = benannt(new QLineEdit(rahmen), "Msktext_4", "Externer Viewer");
    auto* viewer = new QGridLayout(rahmen);
    viewer->addWidget(Check3, 0, 0, 1, 3);
    viewer->addWidget(Msktext[4], 1, 0);
    viewer->addWidget(Command1[5], 1, 1);
    viewer->addWidget(Command1[6], 1, 2);
    viewer->setColumnStretch(0, 1);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(Command1[8]);
    knöpfe->addWidget(Command1[9]);
    knöpfe->addStretch();
    auto* spalte = new QVBoxLayout(seite);
    spalte->addWidget(rahmen);
    spalte->addWidget(tabelle(4, seite, QStringLiteral("Prüfungen")), 1);
    spalte->addLayout(knöpfe);
    return seite;
}

// Gives null for index 2, which is a QPlainTextEdit, and throws for an index outside the array
// because of at().
QLineEdit* ERg::zeile(int index) const { return qobject_cast<QLineEdit*>(Msktext.at(std::size_t(index))); }

// Reads an input whatever its widget type; index 2 must be taken out first because zeile would
// return null for it.
QString ERg::msktext(int index) const {
    if (index == 2) return static_cast<QPlainTextEdit*>(Msktext[2])->toPlainText();
    return zeile(index)->text();
}

// Must run before the dialog is shown: laden uses these values and runs only once. A failed lookup
// is logged and not passed on, so the dialog still opens, and laden then shows empty values for
// the transaction.
void ERg::ERgAufruf(const QFont& Ft_, qint32 vorgang, const QString& myEmail_, std::int16_t myArt_,
                    const QString& KundenSuchname) {
    Ft = Ft_;
    myEmail = myEmail_;
    myArt = myArt_;
    kundenSuchname_ = KundenSuchname;
    try {
        jet::Recordset satz = BelegKopfSuchen(vorgang);
        // The settings alone need no transaction: the table gives the placeholders their fields.
        if (!satz.NoMatch() || myArt == 0) VorgangSatz = satz;
    } catch (const std::exception& fehler) {
        // Without the transaction every read of it gives nothing.
        jet::logError(QStringLiteral("ERg.ERgAufruf"), fehler);
    }
}

// Loading comes before the base call so that the window appears already filled; later shows skip
// it and keep what the user has entered.
void ERg::showEvent(QShowEvent* ereignis) {
    if (!geladen_) laden();
    QDialog::showEvent(ereignis);
    aktivieren();
}

// A second way into aktivieren, for when the window becomes active. Its own flags make the extra
// calls harmless.
void ERg::changeEvent(QEvent* ereignis) {
    QDialog::changeEvent(ereignis);
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) aktivieren();
}

// Fills the widgets from the stored settings; each value set here has its counterpart in werte.
// geladen_ is set at the very end, because entladen must not write settings from widgets that are
// still empty.
void ERg::laden() {
    // Nothing of an earlier output may post this transaction.
    nachAusgabeVerbuchen_ = false;
    const bool vorgang = myArt != 0;
    if (vorgang) {
        // Gives an empty text when there is no open record, when the record stands before or after
        // the data, or when reading fails. The heading then keeps its words with blanks in place
        // of the numbers.
        auto feld = [this](const char* name) {
            try {
                return VorgangSatz.isOpen() && !VorgangSatz.Eof() && !VorgangSatz.Bof()
                           ? WertAlsText(VorgangSatz.value(QString::fromLatin1(name)))
                           : QString();
            } catch (const std::exception& fehler) {
                jet::logError(QStringLiteral("ERg.laden"), fehler);
                return QString();
            }
        };
        C1Elastic7->setText("Rechnung: " + feld("IdentNr") + " für KundenNr: " + feld("KundenNr"));
    } else {
        // The title has to be set before the settings are read, because ERgEinstellungenLesen
        // receives it, as ERgEinstellungenSchreiben does in entladen.
        setWindowTitle(ERgTitelEinstellungen);
        // The page is selected before the others are disabled, since Qt changes to another tab by
        // itself when the current one is disabled.
        C1Tab1->setCurrentIndex(1);
        C1Tab1->setTabEnabled(0, false);
        C1Tab1->setTabEnabled(2, false);
    }
    VorschauDateien.clear();
    const ERgEinstellungen w = ERgEinstellungenLesen(windowTitle());
    ERgFormat->setCurrentIndex(w.Format);
    ERgOrdner->setText(w.Speicherort);
    zeile(3)->setText(w.Dateiname);
    tabellenEinrichten();
    C1Elastic5[0]->setText(QStringLiteral(
        "Hinweis USt-Sätze: Bitte treffen Sie für jeden Steuersatz eine Zuordnung für die Umsatzsteuer-Kategorie zur "
        "Umsetzung in einer E-Rechnung bzw. ZUGFeRD-Datei. Ohne Zuordnung kann der Steuersatz nicht verarbeitet werden "
        "und führt zu einer ungültigen E-Rechnung. An dieser Stelle kann nur die Steuer-Kategorie bearbeitet werden."));
    C1Elastic5[1]->setText(QStringLiteral(
        "Hinweis Mengen-Ersatzangaben: \nFür jede Mengenangabe in einer E-Rechnung muss zwingend ein sogenannter Unitcode "
        "verwendet werden. Das sind Abkürzungen für die zu verwendenden Mengenangaben.\nWir haben zahlreiche Vorgaben "
        "bereits vordefiniert, die nicht erneut eingetragen werden müssen."));
    ArtikelFreitext->addItems(ArtikelFreitextEinträge());
    // The field is looked up by its exact text. If the saved one is not in the list, findText
    // gives -1 and the maximum with 0 selects the first entry.
    const int freitext = ArtikelFreitext->findText(w.Freitextfeld, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ArtikelFreitext->setCurrentIndex(std::max(0, freitext));
    hinweiseSetzen();
    setFont(Ft);
    // Set on each child as well, because a widget with a font of its own does not take over the
    // dialog's.
    for (QWidget* kind : findChildren<QWidget*>()) kind->setFont(Ft);
    zeile(0)->setText(myEmail);
    Option1[w.WindowsFunktionen ? 0 : 1]->setChecked(true);
    MitEmailDialog->setChecked(w.MitDialog);
    SonderzeichenUmwandeln->setChecked(w.Sonderzeichen);
    Leerzeichenersetzen->setChecked(w.Leerzeichen);
    LetzteEMailSpeichern->setChecked(w.LetzteEMailSpeichern);
    Check2->setChecked(w.MitEMail);
    // With the option off, subject and text start empty, although werte collects both in either
    // case.
    if (w.LetzteEMailSpeichern) {
        zeile(1)->setText(w.LetzterBetreff);
        static_cast<QPlainTextEdit*>(Msktext[2])->setPlainText(w.LetzterText);
    }
    Check1->setChecked(w.Verbuchen);
    zeile(4)->setText(w.Viewer);
    Check3->setChecked(w.ViewerMitDatei);
    Check4->setChecked(w.RabattRundung);
    Check5->setChecked(w.HinweisAnzeigen);
    FensterPosition(this, false, false, 90);
    geladen_ = true;
}

// Runs its body once, and only after laden, because show and activation events can both lead here
// and their order is not relied on.
void ERg::aktivieren() {
    if (Aktiviert || !geladen_) return;
    Aktiviert = true;
    if (myArt != 0) {
        Command1[3]->setEnabled(false);
        Command1[4]->setEnabled(Check2->isChecked() && Option1[1]->isChecked());
        // Called directly because setChecked in laden emitted no clicked signal. It comes last, so
        // its result stands over the two lines before it.
        Check2_Click();
    } else {
        C1Tab1->setCurrentIndex(1);
        // Leaves the close button alone in the bottom row. The hidden boxes keep their loaded
        // state, so werte returns it unchanged.
        Command1[1]->hide();
        Check1->hide();
        Check5->hide();
    }
}

// The reverse of laden. It starts from a fresh ERgEinstellungen, so a new setting must be added in
// both methods; otherwise its default is handed over for writing at each close. The mail address
// is left out because it comes from the caller.
ERgEinstellungen ERg::werte() const {
    ERgEinstellungen w;
    w.Format = ERgFormat->currentIndex();
    w.Speicherort = ERgOrdner->text();
    w.Dateiname = msktext(3);
    w.MitEMail = Check2->isChecked();
    w.LetzterBetreff = msktext(1);
    w.LetzterText = msktext(2);
    w.Verbuchen = Check1->isChecked();
    w.Viewer = msktext(4);
    w.ViewerMitDatei = Check3->isChecked();
    w.HinweisAnzeigen = Check5->isChecked();
    w.RabattRundung = Check4->isChecked();
    // Kept as text and not as an index, to match the lookup in laden; a changed order of the list
    // does no harm.
    w.Freitextfeld = ArtikelFreitext->currentText();
    w.WindowsFunktionen = Option1[0]->isChecked();
    w.MitDialog = MitEmailDialog->isChecked();
    w.Sonderzeichen = SonderzeichenUmwandeln->isChecked();
    w.Leerzeichen = Leerzeichenersetzen->isChecked();
    w.LetzteEMailSpeichern = LetzteEMailSpeichern->isChecked();
    return w;
}

// Runs once at most. Closing by the title bar calls it from closeEvent, and QDialog::closeEvent
// then calls reject, which comes here again and stops at the flag. A dialog that was never loaded
// writes nothing.
void ERg::entladen() {
    if (entladen_ || !geladen_) return;
    entladen_ = true;
    // A unit row typed but not yet stored is kept as the leaving of its grid would.
    if (EinheitenGeändert) einheitenSpeichern();
    ERgEinstellungenSchreiben(werte(), myArt != 0, windowTitle());
    FensterPosition(this, true);
    // Lets go of the record now, while the dialog object itself may live on after closing.
    VorgangSatz = {};
}

void ERg::closeEvent(QCloseEvent* ereignis) {
    entladen();
    QDialog::closeEvent(ereignis);
}

// Escape ends here too, so it stores the settings just as closing does; the dialog has no way to
// discard changes.
void ERg::reject() {
    entladen();
    QDialog::reject();
}

// Other keys must reach QDialog, which turns Escape into reject.
void ERg::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, kERgHilfeKontext);
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

// Serves the tables, the folder label and the text inputs. Returning true swallows the event;
// resize events are only noted and go on to the base class.
bool ERg::eventFilter(QObject* objekt, QEvent* ereignis) {
    // After the grid's own resize, which shares a change of width among the columns.
    if (ereignis->type() == QEvent::Resize)
        for (int i = 0; i < 5; ++i)
            if (objekt == TDBGrid1[std::size_t(i)])
                QMetaObject::invokeMethod(this, [this, i] { spaltenbreitenSetzen(i); }, Qt::QueuedConnection);
    if (objekt == ERgOrdner && ereignis->type() == QEvent::MouseButtonDblClick) {
        // A disabled label opens nothing, but the double click is swallowed all the same.
        if (ERgOrdner->isEnabled()) Command1_Click(2);
        return true;
    }
    // From here on the event is known to be a key press, which the cast below depends on.
    if (ereignis->type() != QEvent::KeyPress) return QDialog::eventFilter(objekt, ereignis);
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    const int k = taste->key();
    int index = -1;
    for (int i = 0; i < 5; ++i)
        if (objekt == Msktext[std::size_t(i)]) index = i;
    if (index < 0) return QDialog::eventFilter(objekt, ereignis);
    // The multi-line text is excepted because Enter has to start a new line there.
    if (index != 2 && EnterAlsTab(objekt, ereignis)) return true;
    if (index == 0 && (k == Qt::Key_F4 || (k == Qt::Key_Down && taste->modifiers() & Qt::AltModifier))) {
        adresseWählen();
        return true;
    }
    // F5 works in subject, text and file name, indexes 1 to 3. In the address or the viewer path
    // it falls through to the base class.
    if (k == Qt::Key_F5 && index >= 1 && index <= 3) {
        variableEinfügen(index, false);
        return true;
    }
    // The second argument tells variableEinfügen to offer form texts instead of variables; only
    // the mail text has this key.
    if (k == Qt::Key_F6 && index == 2) {
        variableEinfügen(index, true);
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void ERechnungBefehleRegistrieren() {
    // The same command name is registered twice and told apart by the argument type: this one
    // handles a transaction and returns a result, the one below takes a plain Befehlsaufruf and
    // returns none.
    BefehlRegistrieren<ERgErgebnis, zarfin::ERgAufruf>(ERgBefehl, [](const zarfin::ERgAufruf& aufruf) {
        ERg fenster(QApplication::activeWindow());
        QFont schrift = fenster.font();
        // An empty font description leaves the dialog's own font in place.
        if (!aufruf.Schrift.isEmpty()) schrift.fromString(aufruf.Schrift);
        fenster.ERgAufruf(schrift, aufruf.Vorgang, aufruf.Email, aufruf.Art, aufruf.KundenSuchname);
        fenster.exec();
        // Read after exec has returned and before the local dialog is destroyed. laden set the
        // underlying flag to false, so nothing carries over from an earlier output.
        return ERgErgebnis{fenster.NachAusgabeVerbuchen()};
    });
    // The general settings' "Einstellungen E-Rechnung": the settings only.
    BefehlRegistrieren(ERgBefehl, [](const Befehlsaufruf& aufruf) {
        ERg fenster(QApplication::activeWindow());
        QFont schrift = fenster.font();
        if (!BildschirmSchrift.name.isEmpty()) {
            schrift = QFont(BildschirmSchrift.name);
            // A size of zero or less is not passed on, since QFont accepts only positive sizes;
            // the default size then stays.
            if (BildschirmSchrift.punkte > 0) schrift.setPointSizeF(BildschirmSchrift.punkte);
            schrift.setBold(BildschirmSchrift.fett);
        }
        // There is no transaction and no address here. laden and aktivieren show the settings
        // alone when the argument passed as the mode is 0.
        fenster.ERgAufruf(schrift, 0, QString(), std::int16_t(aufruf.argument), QString());
        fenster.exec();
    });
}

} // namespace zarfin
