/*
 * One dialog serves two modes, and psw() or BenutzerAnmelden() must select the mode before it is
 * shown. In prompt mode, submitting merely closes the window, and the password is checked
 * afterwards in ok(), which reads the text still in the field. In login mode anmelden() checks
 * first, stays open on a refusal, and keeps the accepted user in gewählt_ for BenutzerZuweisen().
 * Each check clears the password field.
 */
#include "core/windows/PasswortEingabe.h"

#include "core/Anmeldung.h"
#include "core/Passwort.h"
#include "core/PasswortHash.h"
#include "core/windows/EnterAlsTab.h"
#include "platform/dialogs/Dialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {
// Designed size 6250 x 1720 twips at 15 twips per pixel.
constexpr int breite = 417;
// 6250 / 15 is 416.7 and 1720 / 15 is 114.7, both rounded up.
constexpr int höhe = 115;

const QString überschrift = QStringLiteral(
    "Bitte geben Sie das Passwort ein, um die folgenden Aktionen durchführen zu können");
} // namespace

passwort::passwort(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("passwort");
    setWindowTitle(QStringLiteral("Passwort-Eingabe"));
    QFont schrift(QStringLiteral("Tahoma"));
    schrift.setPointSizeF(9.5);
    setFont(schrift);

    Label1 = new QLabel(überschrift, this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setToolTip(QStringLiteral("Benutzer auswählen"));
    Combo1->installEventFilter(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setMaxLength(PasswortHöchstlänge);
    Text1->setToolTip(QStringLiteral("Passwort"));
    Command1 = new QPushButton(QStringLiteral("Anmelden"), this);
    Command1->setObjectName("Command1");
    // As an auto-default button it would also be pressed by QDialog on Enter in the password
    // field, in addition to the returnPressed connection.
    Command1->setAutoDefault(false);

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(Combo1, 2);
    zeile->addWidget(Text1, 1);
    zeile->addWidget(Command1);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(Label1, 1);
    spalte->addLayout(zeile);

    connect(Text1, &QLineEdit::returnPressed, this, &passwort::eingabeAbschicken);
    connect(Command1, &QPushButton::clicked, this, &passwort::anmelden);
    resize(breite, höhe);
}

void passwort::psw(const QString& AnzeigeText, int PasswortNr) {
    anmeldemodus_ = false;
    passwortNr_ = PasswortNr;
    Text1->clear();
    Combo1->hide();
    Command1->hide();
    setWindowTitle(QStringLiteral("Passwort-Eingabe / Zarfin"));
    Label1->setText(überschrift + QStringLiteral("\n\n") + AnzeigeText);
    // Gives 542 x 138 pixels, leaving room for the action's text under the heading.
    resize(int(breite * 1.3), int(höhe * 1.2));
}

void passwort::BenutzerAnmelden() {
    anmeldemodus_ = true;
    // Forgets the user of an earlier login, so that BenutzerZuweisen() does nothing until this one
    // succeeds.
    gewählt_ = -1;
    Text1->clear();
    Combo1->show();
    Command1->show();
    setWindowTitle(QStringLiteral("Benutzeranmeldung / Zarfin"));
    Combo1->clear();
    // The user number travels as item data, and anmelden() reads it from there; the shown text
    // plays no part in the check.
    for (const AnmeldeEintrag& eintrag : AnmeldeListe()) Combo1->addItem(eintrag.Text, eintrag.Nr);
    Combo1->setCurrentIndex(0);
    Label1->setText(QStringLiteral(
        "Bitte wählen Sie einen der vorhandenen Benutzer aus.\n"
        "Durch das korrekte Passwort, falls dieses definiert ist, werden Sie als ordnungsgemäßer Benutzer "
        "angemeldet, mit einem falschen Passwort erfolgt die Anmeldung als Gast mit eingeschränkten Rechten."));
    resize(int(breite * 1.5), int(höhe * 1.2));
}

bool passwort::ok() {
    const bool richtig = PasswortPrüfen(passwortNr_, Text1->text());
    // The entry is gone after this, so ok() can judge it only once; a second call would test an
    // empty password.
    Text1->clear();
    if (!richtig)
        dialogs::message(QStringLiteral("Leider wurde das falsche Passwort eingegeben!\n\n"
                                        "Die gewünschte Aktion kann nicht durchgeführt werden!"),
                         dialogs::Icon::None);
    return richtig;
}

void passwort::BenutzerZuweisen() {
    // The qualified name is needed because the member of the same name hides the free function. At
    // -1 the current user stays.
    if (gewählt_ >= 0) zarfin::BenutzerZuweisen(gewählt_);
}

// QDialog sends both Escape and a close request here, so the empty body keeps the window open.
void passwort::reject() {}

bool passwort::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == Combo1 && IstEnter(ereignis)) {
        // Enter in the user list moves on to the next field, and returning true keeps the key from
        // the combo box and the dialog.
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void passwort::eingabeAbschicken() {
    // Prompt mode accepts without looking at the text, which must stay in the field for ok().
    if (anmeldemodus_)
        Command1->click();
    else
        accept();
}

void passwort::anmelden() {
    const std::optional<int> nr = AnmeldungPrüfen(Combo1->currentData().toInt(), Text1->text());
    if (!nr) {
        // The next try is typed anew, not appended to the wrong one.
        Text1->clear();
        Text1->setFocus();
        return;
    }
    // Keeps the number the check returned, which need not be the one selected in the list.
    gewählt_ = *nr;
    Text1->clear();
    accept();
}

} // namespace zarfin
