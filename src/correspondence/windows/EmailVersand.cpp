/*
 * Runs a modal dialog in which the user writes an e-mail, alone or for a list of persons, and
 * sends it as a mailto link or through a mail module. The call data must be set before the window
 * is shown, because the first show event runs laden, which fills the controls from that data and
 * from the INI file. Sending goes from senden through einzelneMail, which takes the control
 * contents from eingaben, builds the mail with the record in DatenKopie and picks the way of
 * sending. Closing by any path ends in entladen, which writes the options back once. The
 * registration at the end makes the dialog and related editors callable as commands.
 */
#include "correspondence/windows/EmailVersand.h"
#include "core/windows/EnterAlsTab.h"
#include "correspondence/windows/Brieftexte.h"
#include "correspondence/windows/Kontakte.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "core/windows/FensterPosition.h"
#include "correspondence/Ausgabespalten.h"
#include "correspondence/EMailKonto.h"
#include "correspondence/EmailAufruf.h"
#include "correspondence/windows/OptionenEinzelzeilen.h"
#include "database/HauptDatenbank.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/LogError.h"
#include "platform/system/windows/OpenDocument.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/Auswahlhilfen.h"
#include "ui/windows/EMailPruefung.h"
#include "ui/windows/Fensterfortschritt.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace zarfin {

namespace {

constexpr int kEmailHilfeKontext = 2110;
const QString kEMailAbschnitt = QStringLiteral("EMail");
// Row 0 of the template list; its length also sets the width of that list in aufbauen.
const QString kKeineMailVorlage = QStringLiteral("keine Mail-Vorlage gewählt");

QIcon emailSymbol(const char* name, const char* endung) { return QIcon(bars::iconFile(GrafikOrdner, name, endung)); }

// A check box's INI value 0 or 1; a value that is no number leaves it as it is.
void emailHäkchenLesen(QCheckBox* kasten, const QString& schlüssel, const QString& vorgabe) {
    bool zahl = false;
    const int wert = IniLesen(kEMailAbschnitt, schlüssel, vorgabe).trimmed().toInt(&zahl);
    // Any number but 0 checks the box, so "1" and "-1" both do, while "abc" or an empty text keeps
    // the state it had.
    if (zahl) kasten->setChecked(wert != 0);
}

// Writes 1 or 0, the form that emailHäkchenLesen takes back as a number.
void emailHäkchenSchreiben(QCheckBox* kasten, const QString& schlüssel) {
    IniSchreiben(kEMailAbschnitt, schlüssel, kasten->isChecked() ? 1 : 0);
}

// Both Qt calls replace a selection if there is one and leave the cursor behind the new text. A
// widget of another type is passed over silently.
void amCursorEinfügen(QWidget* eingabe, const QString& text) {
    if (auto* zeile = qobject_cast<QLineEdit*>(eingabe)) zeile->insert(text);
    else if (auto* fläche = qobject_cast<QPlainTextEdit*>(eingabe)) fläche->insertPlainText(text);
}

// The buddy makes the "&" letter of the label put the focus into the input. The label has no
// parent yet; the layout it is added to gives it one.
QLabel* emailBeschriftung(const QString& text, QWidget* für) {
    auto* l = new QLabel(text);
    l->setBuddy(für);
    return l;
}

} // namespace

// The widget pointers have no value until aufbauen has run, so nothing before that call may touch
// a control. The SMTP module is the default and can be exchanged by MailmodulSetzen before
// sending. No settings are read here, since the call data are not known yet.
EmailVersand::EmailVersand(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EmailVersand"));
    setWindowTitle(QStringLiteral("EMail"));
    // With CustomizeWindowHint just the listed title bar parts appear, so there is a maximize
    // button but no minimize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setWindowIcon(emailSymbol("Email", "32.ico"));
    modul_ = std::make_unique<mail::SmtpMailmodul>(EMailKonto);
    aufbauen();
}

EmailVersand::~EmailVersand() = default;

// Creates the controls, lays them out, and sets tab order and connections. What depends on the
// call, such as the label of the text or the attachment list, is left to laden.
void EmailVersand::aufbauen() {
    // Hands back the pointer it was given, so that creating, naming and storing a control fit in
    // one expression. The accessible name is set just where one is passed.
    auto benannt = [](auto* w, const QString& name, const QString& zugang = {}) {
        w->setObjectName(name);
        if (!zugang.isEmpty()) w->setAccessibleName(zugang);
        return w;
    };
    MskText0 = benannt(new QLineEdit(this), "MskText0", "An");
    MskText1 = benannt(new QLineEdit(this), "MskText1", "Betreff");
    MskText2 = benannt(new QPlainTextEdit(this), "MskText2", "Text");
    // Tab leaves the text instead of writing a tab character; otherwise the tab order below would
    // end here.
    MskText2->setTabChangesFocus(true);
    // The address input's drop-down opens the list of addresses, never a list of its own.
    auto* liste = MskText0->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    liste->setToolTip(QStringLiteral("Adressenauswahl (Alt+Pfeil unten)"));
    // The same slot answers F4 and Alt+Down in eventFilter.
    connect(liste, &QAction::triggered, this, &EmailVersand::adresseWählen);

    AnBeschriftung = emailBeschriftung(QStringLiteral("&An"), MskText0);
    // Stays empty until laden, because its wording depends on myArt.
    TextBeschriftung = emailBeschriftung(QString(), MskText2);
    auto* eingaben = new QGridLayout;
    eingaben->addWidget(AnBeschriftung, 0, 0);
    eingaben->addWidget(MskText0, 1, 0);
    eingaben->addWidget(emailBeschriftung(QStringLiteral("&Betreff (Auswahlliste mit verfügbaren Stammdaten-Variablen per F5)"),
                                     MskText1),
                        2, 0);
    eingaben->addWidget(MskText1, 3, 0);
    eingaben->addWidget(TextBeschriftung, 4, 0);
    eingaben->addWidget(MskText2, 5, 0);
    eingaben->setRowStretch(5, 1);

    // Serial mails.
    SerienRahmen = benannt(new QGroupBox(QStringLiteral("Serien-EMails"), this), "SerienRahmen");
    Combo1[0] = benannt(new QComboBox(SerienRahmen), "Combo1_0", "Adresstrenner");
    Combo1[0]->addItems({",", ";"});
    // The order is fixed: the position is stored in the INI file as EMailSerienMail and cast to
    // SerienArt in eingaben, and senden tests position 2 for single mails.
    const char* serien[] = {"Sichtbarer Verteiler (CC)", "Unsichtbarer Verteiler (BCC)",
                            "Einzelne Mails mit Variablen-Einfügung"};
    auto* serienSpalte = new QVBoxLayout(SerienRahmen);
    auto* trenner = new QHBoxLayout;
    trenner->addWidget(emailBeschriftung(QStringLiteral("Adresstrenner"), Combo1[0]));
    trenner->addWidget(Combo1[0]);
    trenner->addStretch();
    serienSpalte->addLayout(trenner);
    for (int i = 0; i < 3; ++i) {
        // The three buttons exclude one another because they share the parent SerienRahmen; the
        // two of Option1 do so through their own group box.
        SerienMail[std::size_t(i)] =
            benannt(new QRadioButton(QString::fromUtf8(serien[i]), SerienRahmen), QString("SerienMail_%1").arg(i));
        serienSpalte->addWidget(SerienMail[std::size_t(i)]);
    }
    serienSpalte->addStretch();

    // Stored templates.
    auto* vorlagen = new QGroupBox(QStringLiteral("Gespeicherte &Vorlagen"), this);
    Combo1[1] = benannt(new QComboBox(vorlagen), "Combo1_1", "Vorlagen");
    Combo1[1]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width follows the placeholder text and not the longest template name, so a long name
    // cannot stretch the window.
    Combo1[1]->setMinimumContentsLength(int(kKeineMailVorlage.size()));
    vorlagen->setFocusProxy(Combo1[1]);
    auto* vorlagenSpalte = new QVBoxLayout(vorlagen);
    vorlagenSpalte->addWidget(Combo1[1]);
    auto* vorlagenKnöpfe = new QHBoxLayout;
    vorlagenSpalte->addLayout(vorlagenKnöpfe);
    vorlagenSpalte->addStretch();

    // The index is the place in Command1, on which the layouts and connections below rely. The tip
    // may be empty but not null, since its first character is read; the picture may be null for a
    // button without icon.
    const struct {
        int index;
        const char* text;
        const char* tipp;
        const char* bild;
    } knöpfe[] = {
        {0, "Schließen", "Schließt das Fenster", "Schließen"},
        {1, "&Mail senden", "Email mit den angezeigten Angaben und Optionen versenden", "EMail"},
        {2, "Speichern...", "", "DateiSpeichern"},
        {3, "Löschen", "Löscht die aktuelle Vorlage", "Löschen"},
        {4, "Konfigurieren...", "Einstellung von diversen Optionen für den Mail-Versand", "Optionen"},
        {5, "EMail-Texte...", "Aufruf einer Suchliste mit vorhandenen Email-Textbausteinen", nullptr},
    };
    for (const auto& k : knöpfe) {
        // The accessible name is the caption without mnemonic and dots: "&Mail senden" becomes
        // "Mail senden", "Speichern..." becomes "Speichern".
        auto* knopf = benannt(new QPushButton(QString::fromUtf8(k.text), this), QString("Command1_%1").arg(k.index),
                              QString::fromUtf8(k.text).remove('&').remove("..."));
        if (*k.tipp) knopf->setToolTip(QString::fromUtf8(k.tipp));
        if (k.bild) knopf->setIcon(emailSymbol(k.bild, "16.ico"));
        // In a dialog push buttons are auto-default, so Enter in an input could press one, sending
        // the mail for instance. Turning it off prevents that.
        knopf->setAutoDefault(false);
        Command1[std::size_t(k.index)] = knopf;
    }
    // The buttons were created as children of the dialog; adding them to this layout moves them
    // into the group box.
    vorlagenKnöpfe->addWidget(Command1[2]);
    vorlagenKnöpfe->addWidget(Command1[3]);

    // The way of sending.
    auto* programm = new QGroupBox(QStringLiteral("Aufruf EMail-Programm"), this);
    Leerzeichenersetzen = benannt(new QCheckBox(QStringLiteral("Normale durch geschützte Leerzeichen ersetzen"), programm),
                                  "Leerzeichenersetzen");
    SonderzeichenUmwandeln =
        benannt(new QCheckBox(QStringLiteral("Sonderzeichen umwandeln"), programm), "SonderzeichenUmwandeln");
    MitEmailDialog = benannt(new QCheckBox(QStringLiteral("mit EMail-Dialog"), programm), "MitEmailDialog");
    Option1[0] = benannt(new QRadioButton(QStringLiteral("mit Windows-Funktionen"), programm), "Option1_0");
    Option1[1] = benannt(new QRadioButton(QStringLiteral("mit Report-Funktionen (LL)"), programm), "Option1_1");
    auto* programmRaster = new QGridLayout(programm);
    programmRaster->addWidget(Leerzeichenersetzen, 0, 0, 1, 2);
    programmRaster->addWidget(SonderzeichenUmwandeln, 1, 0);
    programmRaster->addWidget(MitEmailDialog, 1, 1);
    programmRaster->addWidget(Option1[0], 2, 0);
    programmRaster->addWidget(Option1[1], 2, 1);
    programmRaster->addWidget(Command1[4], 3, 1);
    programmRaster->setRowStretch(4, 1);

    auto* rahmen = new QHBoxLayout;
    rahmen->addWidget(SerienRahmen);
    rahmen->addWidget(vorlagen);
    rahmen->addWidget(programm, 1);

    Combo1[2] = benannt(new QComboBox(this), "Combo1_2", "Dateianhänge aus Artikeldaten");
    AnhangBeschriftung = emailBeschriftung(QStringLiteral("Dateianhänge aus Artikeldaten"), Combo1[2]);
    LetzteEMailSpeichern = benannt(new QCheckBox(QStringLiteral("Letzte Mail speichern und wiederherstellen"), this),
                                   "LetzteEMailSpeichern");
    LetzteEMailSpeichern->setToolTip(QStringLiteral(
        "Einstellung, ob die Angaben Betreff und Text gespeichert und beim nächsten Aufruf wieder hergestellt werden sollen"));
    Combo1[2]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* unten = new QHBoxLayout;
    unten->addWidget(AnhangBeschriftung);
    unten->addWidget(Combo1[2]);
    unten->addStretch();
    unten->addWidget(LetzteEMailSpeichern);
    auto* knopfleiste = new QHBoxLayout;
    knopfleiste->addWidget(Command1[5]);
    knopfleiste->addStretch();
    knopfleiste->addWidget(Command1[1]);
    knopfleiste->addWidget(Command1[0]);

    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(eingaben, 1);
    spalte->addLayout(rahmen);
    spalte->addLayout(unten);
    spalte->addLayout(knopfleiste);

    // Tab runs down the inputs, through the panels, to the buttons.
    const QList<QWidget*> reihe{MskText0, MskText1, MskText2, Combo1[0], SerienMail[0], SerienMail[1], SerienMail[2],
                                Combo1[1], Command1[2], Command1[3], Leerzeichenersetzen, SonderzeichenUmwandeln,
                                MitEmailDialog, Option1[0], Option1[1], Command1[4], Combo1[2], LetzteEMailSpeichern,
                                Command1[5], Command1[1], Command1[0]};
    // Links neighbours pair by pair, so a new control has to be put into the list at its place to
    // be reached in order.
    for (qsizetype i = 1; i < reihe.size(); ++i) setTabOrder(reihe[i - 1], reihe[i]);

    // close() raises closeEvent, so this button saves the options just as the title bar does.
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::close);
    connect(Command1[1], &QPushButton::clicked, this, &EmailVersand::senden);
    connect(Command1[2], &QPushButton::clicked, this, &EmailVersand::vorlageSpeichern);
    connect(Command1[3], &QPushButton::clicked, this, &EmailVersand::vorlageLöschen);
    connect(Command1[4], &QPushButton::clicked, this, &EmailVersand::konfigurieren);
    connect(Command1[5], &QPushButton::clicked, this, &EmailVersand::textbaustein);
    // The signal activated comes from a choice by the user, not from setCurrentIndex. Refilling
    // the list therefore does not overwrite subject and text.
    connect(Combo1[1], &QComboBox::activated, this, &EmailVersand::vorlageGewählt);
    // A new separator rebuilds the whole address list from the selection, which replaces whatever
    // stands in the address input.
    connect(Combo1[0], &QComboBox::activated, this, [this] {
        Adresstrenner = Combo1[0]->currentText();
        if (Geladen) SerienAdressenEintragen();
    });
    for (QRadioButton* weg : Option1) connect(weg, &QRadioButton::clicked, this, &EmailVersand::wegGewählt);
    // The filter sees the keys before the input handles them, which the function keys and Alt+Down
    // need.
    for (QWidget* w : {static_cast<QWidget*>(MskText0), static_cast<QWidget*>(MskText1), static_cast<QWidget*>(MskText2)})
        w->installEventFilter(this);
}

// Has to run before the window is shown, since laden uses what is stored here. myArt selects the
// prefix of the templates and the key of the last mail, so both are kept apart by kind of call.
void EmailVersand::EmailAufruf(const QFont& Ft_, const jet::Recordset& mRS, const QString& myEmail_, std::int16_t myArt_) {
    myEmail = myEmail_;
    myArt = myArt_;
    VorlagenPräfix = EMailVorlagenPräfix(myArt);
    ZuletztSchlüssel = EMailZuletztSchlüssel(myArt);
    Ft = Ft_;
    try {
        if (mRS.isOpen()) {
            DatenKopie = mRS.Clone();
            // The copy is set to the caller's current record, from which the placeholders are
            // filled. At Bof or Eof there is no current record and so no bookmark to take over.
            if (!mRS.Eof() && !mRS.Bof()) DatenKopie.setBookmark(mRS.Bookmark());
        }
    } catch (const std::exception& fehler) {
        // Without the caller's record the placeholders stay as written.
        jet::logError(QStringLiteral("EmailVersand.EmailAufruf"), fehler);
    }
}

// An optional second call, also needed before showing. mySerienEmail decides whether laden shows
// the serial panel and fills in the address list or just the one address.
void EmailVersand::EmailSerienAufruf(const QList<QByteArray>& myBookmarks, bool mySelektivFlag, bool mySerienEmail_) {
    Auswahl.Bookmarks = myBookmarks.isEmpty() ? QList<QByteArray>{} : myBookmarks;
    Auswahl.Selektiv = mySelektivFlag;
    mySerienEmail = mySerienEmail_;
}

// Takes ownership and destroys the module held before. It must not be null, because einzelneMail
// dereferences it without a test.
void EmailVersand::MailmodulSetzen(std::unique_ptr<mail::Mailmodul> modul) { modul_ = std::move(modul); }

// Loading waits for the first show, when the call data are set. Later show events, for example
// after restoring the window, find Geladen set and keep what the user has typed.
void EmailVersand::showEvent(QShowEvent* ereignis) {
    if (!Geladen) laden();
    QDialog::showEvent(ereignis);
}

// Opening: the steps in their order, each on its own.
void EmailVersand::laden() {
    // Belongs here and not in aufbauen, since the notes depend on mySerienEmail and myArt.
    hinweiseSetzen();
    const int trenner = Combo1[0]->findText(IniLesen(kEMailAbschnitt, "EMailSerienAdresstrenner", ","));
    // findText gives -1 if the INI file holds something other than the two entries; the first one,
    // the comma, then stays selected.
    if (trenner >= 0) Combo1[0]->setCurrentIndex(trenner);
    // Must be set before SerienAdressenEintragen below, which joins the addresses with it.
    Adresstrenner = Combo1[0]->currentText();
    setFont(Ft);
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(Ft);
    SerienRahmen->setVisible(mySerienEmail);
    if (mySerienEmail) {
        bool zahl = false;
        // A missing entry gives 2, single mails. A text such as "x" selects 0, the visible list,
        // and a number outside 0 to 2, such as 7, selects none.
        const int art = IniLesen(kEMailAbschnitt, "EMailSerienMail", "2").trimmed().toInt(&zahl);
        if (!zahl) SerienMail[0]->setChecked(true);
        else if (art >= 0 && art <= 2) SerienMail[std::size_t(art)]->setChecked(true);
        SerienAdressenEintragen();
    } else {
        MskText0->setText(myEmail);
    }
    // A text that cannot be read as a switch counts as true and selects the mailto way.
    const std::optional<bool> windows = TextAlsSchalter(IniLesen(kEMailAbschnitt, "EMailFunktionWindows", "-1"));
    Option1[windows.value_or(true) ? 0 : 1]->setChecked(true);
    emailHäkchenLesen(MitEmailDialog, "EMailmitDialog", "1");
    emailHäkchenLesen(SonderzeichenUmwandeln, "EMailmitSonderzeichenUmwandeln", "0");
    emailHäkchenLesen(Leerzeichenersetzen, "EMailmitLeerzeichenErsetzen", "1");
    emailHäkchenLesen(LetzteEMailSpeichern, "EMailLetzteEMailSpeichern", "0");
    if (myArt == 3) {
        Combo1[2]->addItem(QStringLiteral("nicht ermitteln"));
        // The row equals the field number, with 0 for no search: row 5 stands for Variofeld5. That
        // lets eingaben pass the row on as AnhangFeld without converting it.
        for (int n = 1; n <= 8; ++n) Combo1[2]->addItem(QString("aus Variofeld%1 ermitteln").arg(n));
        bool zahl = false;
        const int index = IniLesen(kEMailAbschnitt, "EMailDateianhangArtikeldaten", "0").trimmed().toInt(&zahl);
        // A stored 12 gives -1, an empty selection, which eingaben turns into 0. If the entry is
        // no number, row 0 stays, which the first addItem selected.
        if (zahl) Combo1[2]->setCurrentIndex(index >= 0 && index <= 8 ? index : -1);
    } else {
        Combo1[2]->hide();
        AnhangBeschriftung->hide();
    }
    // F7 is named under the same condition, myArt 3, under which eventFilter reacts to it.
    TextBeschriftung->setText(QStringLiteral("&Text (Auswahlliste mit Stammdaten-Variablen <F5>, Formulartexte <F6>") +
                              (myArt == 3 ? QStringLiteral(", Einzelzeilen <F7>") : QString()) + ")");
    VorlagenListeLaden();
    // Needs the check box read above and the key set in EmailAufruf. If either stored text is
    // filled, both are put in.
    if (LetzteEMailSpeichern->isChecked()) {
        const EMailTexte letzte = LetzteEMailLesen(ZuletztSchlüssel);
        if (!letzte.Betreff.isEmpty() || !letzte.Text.isEmpty()) {
            MskText1->setText(letzte.Betreff);
            MskText2->setPlainText(letzte.Text);
        }
    }
    FensterPosition(this, false, false, 90);
    // Set last, because wegGewählt, the separator's handler and vorlageGewählt hold back work on
    // the controls until it is true.
    Geladen = true;
}

void EmailVersand::changeEvent(QEvent* ereignis) {
    QDialog::changeEvent(ereignis);
    // The event comes on gaining and on losing activation; the second test leaves just the gain.
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) aktivieren();
}

// Runs at each activation. Löschen is then off until vorlageGewählt switches it on for a chosen
// template.
void EmailVersand::aktivieren() {
    Command1[3]->setEnabled(false);
    Command1[4]->setEnabled(Option1[1]->isChecked());
}

// The dialog option, the configuration and the single serial mails belong to the mail module and
// are locked for the mailto way. Disabling does not uncheck them, so senden asks for isEnabled as
// well.
void EmailVersand::wegGewählt() {
    if (!Geladen) return;
    const bool modul = Option1[1]->isChecked();
    Command1[4]->setEnabled(modul);
    MitEmailDialog->setEnabled(modul);
    SerienMail[2]->setEnabled(modul);
}

void EmailVersand::SerienAdressenEintragen() {
    AnBeschriftung->setText(QStringLiteral("Vers&and an diese Adressen"));
    // The qualifier zarfin:: reaches the free function of the same name; without it the member
    // would hide that function. With no open record copy there is nothing to collect, and the
    // input is emptied.
    if (DatenKopie.isOpen()) MskText0->setText(zarfin::SerienAdressenEintragen(DatenKopie, Auswahl, Adresstrenner));
    else MskText0->clear();
}

// Refills list and table together, because the row number links them: row 0 is the placeholder,
// and row n belongs to VorlagenTabelle[n - 1].
void EmailVersand::VorlagenListeLaden() {
    Combo1[1]->clear();
    Combo1[1]->addItem(kKeineMailVorlage);
    VorlagenTabelle = EMailVorlagenLaden(VorlagenPräfix);
    for (const EMailVorlage& v : std::as_const(VorlagenTabelle)) Combo1[1]->addItem(v.Name);
    Combo1[1]->setCurrentIndex(0);
}

void EmailVersand::vorlageGewählt(int index) {
    // Row 0 gives -1, so the placeholder changes no text and just switches Löschen off; row 3
    // gives entry 2. An empty subject or text in the template leaves the input as it is.
    const int zeile = index - 1;
    if (zeile >= 0 && zeile < VorlagenTabelle.size()) {
        const EMailVorlage& v = VorlagenTabelle[zeile];
        if (!v.Betreff.isEmpty()) MskText1->setText(v.Betreff);
        if (!v.Text.isEmpty()) MskText2->setPlainText(v.Text);
    }
    if (Geladen) Command1[3]->setEnabled(zeile >= 0);
}

void EmailVersand::vorlageSpeichern() {
    const std::optional<QString> name = dialogs::input(
        QStringLiteral("Bitte geben Sie einen Suchnamen für die neue EMail-Vorlage ein:"),
        QStringLiteral("Neue EMail-Vorlage speichern"));
    // No value and an empty name both end here without storing anything.
    if (!name || name->isEmpty()) return;
    // The size of the table goes along, so the table has to be in step with what is stored; each
    // change is therefore followed by VorlagenListeLaden.
    const Ergebnis e = EMailVorlageSpeichern(VorlagenPräfix, VorlagenTabelle.size(), *name,
                                             {MskText1->text(), MskText2->toPlainText()});
    meldungZeigen(e);
    VorlagenListeLaden();
}

void EmailVersand::vorlageLöschen() {
    const int zeile = Combo1[1]->currentIndex() - 1;
    // Holds off the placeholder, which gives -1, and an empty selection, which gives -2.
    if (zeile < 0 || zeile >= VorlagenTabelle.size()) return;
    const EMailVorlage v = VorlagenTabelle[zeile];
    if (!dialogs::askYesNo("Möchten Sie die folgende gespeicherte Vorlage löschen?\r\n\r\n" + v.Name, false)) return;
    meldungZeigen(EMailVorlageLöschen(VorlagenPräfix, v.Schlüssel));
    VorlagenListeLaden();
    // Reloading selects the placeholder without raising activated, so vorlageGewählt does not run
    // and the button has to be switched off here.
    Command1[3]->setEnabled(false);
}

// An empty text counts as no choice and leaves both inputs alone. Otherwise the text replaces the
// whole content, and the focus ends in the subject if one came along, else in the text.
void EmailVersand::textbaustein() {
    QString text, betreff;
    EMailTextbausteinAuswaehlen(Ft, text, betreff);
    if (text.isEmpty()) return;
    MskText2->setPlainText(text);
    MskText2->setFocus();
    if (betreff.isEmpty()) return;
    MskText1->setText(betreff);
    MskText1->setFocus();
}

void EmailVersand::adresseWählen() {
    QString adresse;
    EMailAdressenAuswaehlen(Ft, adresse);
    // An empty result keeps the address already entered; the focus returns to the input either
    // way.
    if (!adresse.isEmpty()) MskText0->setText(adresse);
    MskText0->setFocus();
}

// F6 asks for the general list, F5 for the one based on the record. Without an open copy the
// latter gets a null pointer, and its last argument becomes true.
void EmailVersand::variableEinfügen(QWidget* eingabe, bool allgemein) {
    QString variable;
    if (allgemein) {
        AllgemeineVariableEinfuegen(variable);
    } else {
        const bool vorgang = myArt == 3;
        StammdatenVariableEinfuegen(DatenKopie.isOpen() ? &DatenKopie : nullptr, vorgang, variable, false, vorgang,
                                    !DatenKopie.isOpen());
    }
    eingabe->setFocus();
    if (!variable.isEmpty()) amCursorEinfügen(eingabe, variable);
}

// The inner block destroys the editor before the focus goes back to the text.
void EmailVersand::zeilenaufbau() {
    {
        OptionenEinzelzeilen editor(this);
        editor.AufrufParameter(Ft, QString());
        editor.exec();
    }
    MskText2->setFocus();
}

// Returning true consumes the key, so the input does not see it too. Just key presses are
// examined; with releases an action would run twice.
bool EmailVersand::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() != QEvent::KeyPress) return QDialog::eventFilter(objekt, ereignis);
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    const int k = taste->key();
    // The text input is left out, so that Enter still starts a new line there.
    if ((objekt == MskText0 || objekt == MskText1) && EnterAlsTab(objekt, ereignis)) return true;
    if (objekt == MskText0 && (k == Qt::Key_F4 || (k == Qt::Key_Down && taste->modifiers() & Qt::AltModifier))) {
        adresseWählen();
        return true;
    }
    if ((objekt == MskText1 || objekt == MskText2) && k == Qt::Key_F5) {
        variableEinfügen(static_cast<QWidget*>(objekt), false);
        return true;
    }
    if (objekt == MskText2 && k == Qt::Key_F6) {
        variableEinfügen(MskText2, true);
        return true;
    }
    if (objekt == MskText2 && k == Qt::Key_F7 && myArt == 3) {
        zeilenaufbau();
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void EmailVersand::keyPressEvent(QKeyEvent* ereignis) {
    // Other keys go on to QDialog, which turns Escape into reject().
    if (ereignis->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, kEmailHilfeKontext);
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

// Takes a snapshot of the controls at the moment of the call, which is why senden can change the
// address between two mails.
EMailEingaben EmailVersand::eingaben() const {
    EMailEingaben e{MskText0->text(), MskText1->text(), MskText2->toPlainText()};
    e.Art = myArt;
    // Without a serial call, Serie keeps the default of EMailEingaben, whatever the hidden buttons
    // show.
    if (mySerienEmail) {
        for (int i = 0; i < 3; ++i)
            if (SerienMail[std::size_t(i)]->isChecked()) e.Serie = SerienArt(i);
    }
    e.LeerzeichenErsetzen = Leerzeichenersetzen->isChecked();
    e.SonderzeichenUmwandeln = SonderzeichenUmwandeln->isChecked();
    // max turns the -1 of an empty selection into 0, no attachment field.
    e.AnhangFeld = myArt == 3 ? std::max(0, Combo1[2]->currentIndex()) : 0;
    return e;
}

// Builds the mail first and then chooses the way, so both ways start from the same content. It
// also serves as the single step of a serial run.
Ergebnis EmailVersand::einzelneMail() {
    const EMailEingaben e = eingaben();
    const EMailNachricht mail = MailBauen(e, DatenKopie);
    if (Option1[0]->isChecked())
        return MailtoAufrufen(mail, MailtoLink(mail, e.SonderzeichenUmwandeln), [](const QString& link) {
            return system::openDocument(link);
        });
    mail::Prüfung prüfung;
    // The check stays empty unless the box is set. It gets the message by changeable reference,
    // with this window as parent.
    if (MitEmailDialog->isChecked()) prüfung = [this](mail::Message& m) { return EMailPrüfen(this, m); };
    return MailmodulSenden(*modul_, mail, EmailVorgabeProvider, prüfung);
}

// Success passes without a message.
void EmailVersand::meldungZeigen(const Ergebnis& ergebnis) {
    if (ergebnis.istFehlgeschlagen()) dialogs::message(ergebnis.meldung(), dialogs::Icon::Warning);
}

void EmailVersand::senden() {
    // Single mails need the serial call and a button that is both chosen and enabled; a button
    // locked by wegGewählt falls back to one mail for all.
    const bool einzeln = mySerienEmail && SerienMail[2]->isChecked() && SerienMail[2]->isEnabled();
    if (!einzeln) {
        meldungZeigen(einzelneMail());
    } else if (DatenKopie.isOpen()) {
        // One mail per person; the failures are told once the run is over.
        QList<Ergebnis> fehler;
        int anzahl = 0;
        {
            // Lives in its own block, so that the progress window is gone before a message about
            // failures appears.
            Fensterfortschritt fortschritt(Fensterfortschritt::Abbruch::Escape);
            EinzelnSenden(
                DatenKopie, Auswahl, fortschritt,
                [this](const QString& an) {
                    // The address has to go through the input, because einzelneMail reads it from
                    // there by way of eingaben.
                    MskText0->setText(an);
                    return einzelneMail();
                },
                [&](const Ergebnis& e) {
                    ++anzahl;
                    // With 2 failures among 40 results the message says "2 von 40" and adds the
                    // text of the first failure alone.
                    if (e.istFehlgeschlagen()) fehler << e;
                });
        }
        // The run leaves the last person's address in the input; this brings back the full list.
        SerienAdressenEintragen();
        if (!fehler.isEmpty())
            dialogs::message(QString("%1 von %2 EMails konnten nicht gesendet werden.\r\r").arg(fehler.size()).arg(anzahl) +
                                 fehler.first().meldung(),
                             dialogs::Icon::Warning);
    }
    Command1[0]->setFocus();
}

void EmailVersand::konfigurieren() {
    // The configuration is called by its command name; if that call reports false, the user is
    // told it is not available.
    if (!BefehlAusführen(QStringLiteral("EMailKonfigurieren"), {QStringLiteral("EMail"), QStringLiteral("Konfigurieren..."), 0, {}}))
        NichtVerfügbar(QStringLiteral("Konfigurieren..."));
    Command1[4]->setFocus();
}

// Writes the entries that laden reads. closeEvent and reject both come here, one often after the
// other, and the flag lets just the first call through. It is not reset, so a window object saves
// a single time.
void EmailVersand::entladen() {
    if (entladen_) return;
    entladen_ = true;
    IniSchreiben(kEMailAbschnitt, "EMailFunktionWindows", Option1[0]->isChecked());
    emailHäkchenSchreiben(MitEmailDialog, "EMailmitDialog");
    emailHäkchenSchreiben(SonderzeichenUmwandeln, "EMailmitSonderzeichenUmwandeln");
    emailHäkchenSchreiben(Leerzeichenersetzen, "EMailmitLeerzeichenErsetzen");
    emailHäkchenSchreiben(LetzteEMailSpeichern, "EMailLetzteEMailSpeichern");
    // If the box is off, the mail stored earlier is not touched. The free function needs zarfin::
    // because the check box bears the same name.
    if (LetzteEMailSpeichern->isChecked())
        zarfin::LetzteEMailSpeichern(ZuletztSchlüssel, {MskText1->text(), MskText2->toPlainText()});
    // The serial settings are written just after a serial call, so a single mail does not replace
    // them with the state of the hidden panel. With no button chosen, 0 is stored.
    if (mySerienEmail) {
        int art = 0;
        for (int i = 0; i < 3; ++i)
            if (SerienMail[std::size_t(i)]->isChecked()) art = i;
        IniSchreiben(kEMailAbschnitt, "EMailSerienMail", art);
        IniSchreiben(kEMailAbschnitt, "EMailSerienAdresstrenner", Combo1[0]->currentText());
    }
    if (myArt == 3) IniSchreiben(kEMailAbschnitt, "EMailDateianhangArtikeldaten", Combo1[2]->currentIndex());
    FensterPosition(this, true);
    // Gives up the record copy at closing and not later with the window object.
    DatenKopie = {};
}

// QDialog answers the close event of a visible dialog by calling reject(), so entladen is reached
// twice on this path.
void EmailVersand::closeEvent(QCloseEvent* ereignis) {
    entladen();
    QDialog::closeEvent(ereignis);
}

// Escape arrives here directly, so saving in closeEvent alone would not be enough.
void EmailVersand::reject() {
    entladen();
    QDialog::reject();
}

// Has to run before the commands are called by name. Each call of the mail command creates its own
// window and blocks in exec until it closes.
void KorrespondenzBefehleRegistrieren() {
    BefehlRegistrieren<bool, EmailAufruf>(EmailVersandBefehl, [](const EmailAufruf& aufruf) {
        EmailVersand fenster(QApplication::activeWindow());
        QFont schrift = QApplication::font();
        // An empty font text keeps the application's font. After a failed fromString the font is
        // fetched anew, so that no half-read one is used.
        if (!aufruf.Schrift.isEmpty() && !schrift.fromString(aufruf.Schrift)) schrift = QApplication::font();
        fenster.EmailAufruf(schrift, aufruf.Daten, aufruf.Email, aufruf.Art);
        // One of the three is enough: a selection without Serie is handed over too, but the window
        // then stays in its form for a single mail.
        if (aufruf.Serie || aufruf.Selektiv || !aufruf.Bookmarks.isEmpty())
            fenster.EmailSerienAufruf(aufruf.Bookmarks, aufruf.Selektiv, aufruf.Serie);
        fenster.exec();
        return true;
    });
    BefehlRegistrieren<EinzelzeilenErgebnis, EinzelzeilenAufruf>(
        EinzelzeilenBefehl, [](const EinzelzeilenAufruf& aufruf) {
            OptionenEinzelzeilen editor(aufruf.besitzer);
            // Without an owner there is no font to take over, so the application's is used.
            editor.AufrufParameter(aufruf.besitzer ? aufruf.besitzer->font() : QApplication::font(),
                                   aufruf.Definition);
            editor.exec();
            EinzelzeilenErgebnis ergebnis;
            // pAbbruch returns whether the editor was cancelled and fills Text through its
            // parameter.
            ergebnis.abgebrochen = editor.pAbbruch(ergebnis.Text);
            return ergebnis;
        });
    KontakteBefehlRegistrieren();
    BrieftexteBefehlRegistrieren();
}

} // namespace zarfin
