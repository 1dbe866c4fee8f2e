/*
 * Edits all users in memory and stores them only on OK. The constructor reads each user into
 * gelesen_ and copies the list to daten_; every handler then changes the entry of daten_ at
 * aktuell_, the row chosen on the left. benutzerZeigen moves that entry into the controls, while
 * the handlers for name, rights and password move input back. accept() compares the two lists and
 * stores the users that differ. List rows, user numbers and list indexes are the same number
 * throughout, so neither list may be sorted.
 */
#include "core/windows/BenutzerRechteDialog.h"

#include "core/Benutzerrechte.h"
#include "core/Passwort.h"
#include "core/PasswortHash.h"
#include "platform/dialogs/Dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {

// Pads the number to two digits and puts the standard name in brackets only behind a display name:
// user 3 named "Anna" gives "03  Anna [...]", without a name "03  " and the standard name. A name
// of blanks counts as none.
QString eintragText(int Nr, const Benutzerdaten& daten) {
    const QString nummer = QStringLiteral("%1  ").arg(Nr, 2, 10, QLatin1Char('0'));
    if (daten.Anzeigename.trimmed().isEmpty()) return nummer + BenutzerStandardname(Nr);
    return nummer + daten.Anzeigename.trimmed() + QStringLiteral(" [") + BenutzerStandardname(Nr) + ']';
}

// The administrator keeps every right, so that he can always reach this dialog again.
bool rechteFest(int Nr) { return Nr == BenutzerAdministrator; }

} // namespace

// Fills both lists before any signal is connected, so that building them calls no handler while
// aktuell_ is still -1.
BenutzerRechteDialog::BenutzerRechteDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("BenutzerRechteDialog");
    setWindowTitle(QStringLiteral("Benutzer und Rechte"));

    Benutzerliste = new QListWidget(this);
    Benutzerliste->setObjectName("Benutzerliste");
    Anzeigename = new QLineEdit(this);
    Anzeigename->setObjectName("Anzeigename");
    Anzeigename->setMaxLength(50);
    PasswortStand = new QLabel(this);
    PasswortStand->setObjectName("PasswortStand");
    NeuesPasswort = new QLineEdit(this);
    NeuesPasswort->setObjectName("NeuesPasswort");
    PasswortWiederholung = new QLineEdit(this);
    PasswortWiederholung->setObjectName("PasswortWiederholung");
    for (QLineEdit* feld : {NeuesPasswort, PasswortWiederholung}) {
        feld->setEchoMode(QLineEdit::Password);
        // One more than allowed, so that a longer entry is refused rather than cut.
        feld->setMaxLength(PasswortHöchstlänge + 1);
    }
    PasswortÄndernKnopf = new QPushButton(QStringLiteral("Passwort ändern"), this);
    PasswortÄndernKnopf->setObjectName("PasswortÄndern");
    PasswortEntfernenKnopf = new QPushButton(QStringLiteral("Passwort entfernen"), this);
    PasswortEntfernenKnopf->setObjectName("PasswortEntfernen");
    Rechteliste = new QListWidget(this);
    Rechteliste->setObjectName("Rechteliste");
    AlleRechte = new QPushButton(QStringLiteral("Alle Rechte"), this);
    AlleRechte->setObjectName("AlleRechte");
    KeineRechte = new QPushButton(QStringLiteral("Keine Rechte"), this);
    KeineRechte->setObjectName("KeineRechte");
    auto* knöpfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knöpfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // Without autoDefault none of these four can become the dialog's default button, so Enter does
    // not set off a change of password or rights.
    for (QPushButton* knopf : {PasswortÄndernKnopf, PasswortEntfernenKnopf, AlleRechte, KeineRechte})
        knopf->setAutoDefault(false);

    for (int k = 0; k < AnzahlRechte; ++k) {
        // An item built with the list as its parent appends itself, so row k stands for right k.
        // Leaving out ItemIsSelectable gives a row that can be ticked but not selected.
        auto* eintrag = new QListWidgetItem(QStringLiteral("%1  %2").arg(k, 2).arg(BenutzerrechtText(k)), Rechteliste);
        eintrag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    for (int nr = 0; nr < AnzahlBenutzer; ++nr) {
        gelesen_.append(BenutzerdatenLesen(nr));
        new QListWidgetItem(eintragText(nr, gelesen_.last()), Benutzerliste);
    }
    daten_ = gelesen_;
    // Only the copy is filled. If the administrator was read with a right missing, he now differs
    // from gelesen_ and accept() stores him even when nothing was edited.
    daten_[BenutzerAdministrator].Rechte.fill(true);

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Anzeigename:"), Anzeigename);
    formular->addRow(QStringLiteral("Passwort:"), PasswortStand);
    formular->addRow(QStringLiteral("Neues Passwort:"), NeuesPasswort);
    formular->addRow(QStringLiteral("Wiederholung:"), PasswortWiederholung);
    auto* passwortKnöpfe = new QHBoxLayout;
    passwortKnöpfe->addWidget(PasswortÄndernKnopf);
    passwortKnöpfe->addWidget(PasswortEntfernenKnopf);
    passwortKnöpfe->addStretch();
    auto* rechteKnöpfe = new QHBoxLayout;
    rechteKnöpfe->addWidget(AlleRechte);
    rechteKnöpfe->addWidget(KeineRechte);
    rechteKnöpfe->addStretch();
    auto* rechts = new QVBoxLayout;
    rechts->addLayout(formular);
    rechts->addLayout(passwortKnöpfe);
    rechts->addWidget(new QLabel(QStringLiteral("Rechte:"), this));
    rechts->addWidget(Rechteliste, 1);
    rechts->addLayout(rechteKnöpfe);
    auto* oben = new QHBoxLayout;
    oben->addWidget(Benutzerliste, 1);
    oben->addLayout(rechts, 2);
    auto* ganz = new QVBoxLayout(this);
    ganz->addLayout(oben, 1);
    ganz->addWidget(knöpfe);

    connect(Benutzerliste, &QListWidget::currentRowChanged, this, &BenutzerRechteDialog::benutzerZeigen);
    // textEdited reports typing only. The setText in benutzerZeigen does not raise it, so showing
    // a user writes nothing back.
    connect(Anzeigename, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (aktuell_ < 0) return;
        daten_[aktuell_].Anzeigename = name;
        listeneintragAktualisieren(aktuell_);
    });
    connect(Rechteliste, &QListWidget::itemChanged, this, &BenutzerRechteDialog::rechteÜbernehmen);
    connect(PasswortÄndernKnopf, &QPushButton::clicked, this, &BenutzerRechteDialog::passwortÄndern);
    connect(PasswortEntfernenKnopf, &QPushButton::clicked, this, &BenutzerRechteDialog::passwortEntfernen);
    connect(AlleRechte, &QPushButton::clicked, this, [this] { alleRechteSetzen(true); });
    connect(KeineRechte, &QPushButton::clicked, this, [this] { alleRechteSetzen(false); });
    connect(knöpfe, &QDialogButtonBox::accepted, this, &BenutzerRechteDialog::accept);
    connect(knöpfe, &QDialogButtonBox::rejected, this, &BenutzerRechteDialog::reject);

    // Must follow the connections: the change of row calls benutzerZeigen(0), which sets aktuell_
    // and fills the right side for the first time.
    Benutzerliste->setCurrentRow(0);
    resize(760, 560);
}

// Shows user Nr from the working copy, and is also called again after a password change. Nr is -1
// when no row is current; aktuell_ takes that value first, so that the other handlers return
// early.
void BenutzerRechteDialog::benutzerZeigen(int Nr) {
    aktuell_ = Nr;
    if (Nr < 0) return;
    const Benutzerdaten& daten = daten_[Nr];
    Anzeigename->setText(daten.Anzeigename);
    PasswortStand->setText(daten.Passwort.isEmpty() ? QStringLiteral("kein Passwort vergeben")
                                                    : QStringLiteral("vergeben"));
    PasswortEntfernenKnopf->setEnabled(!daten.Passwort.isEmpty());
    // Drops a half-typed password, which would otherwise be applied to the user chosen next.
    NeuesPasswort->clear();
    PasswortWiederholung->clear();
    // Without the blocker the first changed tick would run rechteÜbernehmen, which copies all
    // ticks, the later ones still those of the user shown before, into the entry being read here.
    // The view still repaints, as it follows the model's signals and not those of the list widget.
    const QSignalBlocker sperre(Rechteliste);
    for (int k = 0; k < AnzahlRechte; ++k)
        Rechteliste->item(k)->setCheckState(daten.Rechte.value(k) ? Qt::Checked : Qt::Unchecked);
    Rechteliste->setEnabled(!rechteFest(Nr));
    AlleRechte->setEnabled(!rechteFest(Nr));
    KeineRechte->setEnabled(!rechteFest(Nr));
}

// Copies every tick rather than the changed one, so it serves a single click and alleRechteSetzen
// alike.
void BenutzerRechteDialog::rechteÜbernehmen() {
    if (aktuell_ < 0) return;
    for (int k = 0; k < AnzahlRechte; ++k) daten_[aktuell_].Rechte[k] = Rechteliste->item(k)->checkState() == Qt::Checked;
}

void BenutzerRechteDialog::alleRechteSetzen(bool Gewährt) {
    {
        // Holds back itemChanged, so that the ticks are copied once at the end. Otherwise each of
        // up to 76 changed items would copy all 76 rights, 5776 assignments for one click.
        const QSignalBlocker sperre(Rechteliste);
        for (int k = 0; k < AnzahlRechte; ++k) Rechteliste->item(k)->setCheckState(Gewährt ? Qt::Checked : Qt::Unchecked);
    }
    rechteÜbernehmen();
}

void BenutzerRechteDialog::passwortÄndern() {
    if (aktuell_ < 0) return;
    const QString neu = NeuesPasswort->text();
    // Both entries are checked before they are cleared; clearing happens on success and refusal
    // alike, so a refused password has to be typed anew.
    const QString fehler = PasswortEingabeFehler(neu, PasswortWiederholung->text());
    NeuesPasswort->clear();
    PasswortWiederholung->clear();
    if (!fehler.isEmpty()) {
        dialogs::message(fehler, dialogs::Icon::Warning);
        return;
    }
    // An empty entry that passes the check means removal and goes through passwortEntfernen, so
    // that the rule for the administrator holds here too.
    if (neu.isEmpty()) {
        passwortEntfernen();
        return;
    }
    // Only the hash goes into the working copy. Showing the user again updates the password state
    // and enables the remove button.
    daten_[aktuell_].Passwort = PasswortHashBilden(neu);
    benutzerZeigen(aktuell_);
}

void BenutzerRechteDialog::passwortEntfernen() {
    if (aktuell_ < 0) return;
    // The rule binds only the administrator, and only while user management is on; otherwise his
    // password can go like any other.
    if (aktuell_ == BenutzerAdministrator && BenutzerverwaltungAktiv) {
        dialogs::message(QStringLiteral("Solange die Benutzerverwaltung eingeschaltet ist, braucht der "
                                        "Administrator ein Passwort."),
                         dialogs::Icon::Warning);
        return;
    }
    daten_[aktuell_].Passwort.clear();
    benutzerZeigen(aktuell_);
}

void BenutzerRechteDialog::listeneintragAktualisieren(int Nr) {
    Benutzerliste->item(Nr)->setText(eintragText(Nr, daten_[Nr]));
}

void BenutzerRechteDialog::accept() {
    // Writes only users whose copy differs from what was read. Cancel goes to reject() and never
    // comes here, so the copy is simply dropped.
    for (int nr = 0; nr < AnzahlBenutzer; ++nr)
        if (daten_[nr] != gelesen_[nr]) BenutzerdatenSpeichern(nr, daten_[nr]);
    QDialog::accept();
}

} // namespace zarfin
