/*
 * Edits the SMTP account: the constructor fills the inputs from EMailKonto, and accept checks the
 * sender and stores the account. The password travels apart from the rest: its field starts empty
 * even when one is stored, and an empty field on OK causes no password write. passwortEntfernen
 * takes effect at once, so pressing Abbruch afterwards does not bring the password back.
 */
#include "admin/windows/EMailEinstellungen.h"

#include "core/DateiGeschrieben.h"
#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/profile/IniDocument.h"
#include "correspondence/EMailKonto.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zarfin {

namespace {
const QString kGespeichert = QStringLiteral("gespeichert, leer lassen zum Beibehalten");

QLineEdit* eingabe(QWidget* eltern, const char* name, const QString& beschriftung) {
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(QString::fromLatin1(name));
    feld->setAccessibleName(beschriftung);
    return feld;
}
} // namespace

EMailEinstellungen::EMailEinstellungen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EMailEinstellungen"));
    setWindowTitle(QStringLiteral("Email konfigurieren"));
    const mail::Account konto = EMailKonto();

    Server = eingabe(this, "SMTPServer", QStringLiteral("SMTP-Server"));
    Server->setText(konto.server);
    Port = new QSpinBox(this);
    Port->setObjectName(QStringLiteral("SMTPPort"));
    Port->setAccessibleName(QStringLiteral("Port"));
    Port->setRange(1, 65535);
    Port->setGroupSeparatorShown(false);
    // A port of 0 or less becomes 25. Other values are held to the range set above, so 587 stays
    // 587 and 70000 becomes 65535.
    Port->setValue(konto.port > 0 ? konto.port : 25);
    Verschlüsselung = new QCheckBox(QStringLiteral("Verschlüsselte Verbindung (STARTTLS, auf Port 465 TLS)"), this);
    Verschlüsselung->setObjectName(QStringLiteral("SMTPTLS"));
    Verschlüsselung->setChecked(konto.tls);
    Benutzer = eingabe(this, "SMTPBenutzer", QStringLiteral("Benutzername"));
    Benutzer->setText(konto.user);
    Passwort = eingabe(this, "SMTPPasswort", QStringLiteral("Passwort"));
    Passwort->setEchoMode(QLineEdit::Password);
    PasswortEntfernen = new QPushButton(QStringLiteral("Entfernen"), this);
    PasswortEntfernen->setObjectName(QStringLiteral("PasswortEntfernen"));
    // Keeps Enter for OK: an auto-default button would take over as the default button when it
    // gets the focus.
    PasswortEntfernen->setAutoDefault(false);
    PasswortEntfernen->setEnabled(!konto.password.isEmpty());
    // The hint tells that a password exists without putting it into the field; Qt shows it only
    // while the field is empty.
    if (!konto.password.isEmpty()) Passwort->setPlaceholderText(kGespeichert);
    connect(PasswortEntfernen, &QPushButton::clicked, this, &EMailEinstellungen::passwortEntfernen);
    Absender = eingabe(this, "Absender", QStringLiteral("Absenderadresse"));
    Absender->setText(konto.sender);

    auto* passwortZeile = new QHBoxLayout;
    passwortZeile->addWidget(Passwort, 1);
    passwortZeile->addWidget(PasswortEntfernen);
    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("SMTP-Server:"), Server);
    formular->addRow(QStringLiteral("Port:"), Port);
    formular->addRow(QString(), Verschlüsselung);
    formular->addRow(QStringLiteral("Benutzername:"), Benutzer);
    formular->addRow(QStringLiteral("Passwort:"), passwortZeile);
    formular->addRow(QStringLiteral("Absenderadresse:"), Absender);
    auto* knöpfe = new QDialogButtonBox(this);
    QPushButton* ok = knöpfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* abbruch = knöpfe->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OK"));
    abbruch->setObjectName(QStringLiteral("Abbruch"));
    ok->setDefault(true);
    connect(knöpfe, &QDialogButtonBox::accepted, this, &EMailEinstellungen::accept);
    connect(knöpfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(formular);
    spalte->addWidget(knöpfe);
    setMinimumWidth(460);
}

void EMailEinstellungen::passwortEntfernen() {
    if (!dialogs::askYesNo(QStringLiteral("Möchten Sie das gespeicherte Passwort des Mail-Servers entfernen?"), false))
        return;
    // Removal is done by storing an empty password. If that fails, field, hint and button stay as
    // they were, so it can be tried again.
    if (!EMailPasswortSpeichern(QString())) {
        dialogs::message(QStringLiteral("Das Passwort konnte nicht entfernt werden, da die Datei\r\r") +
                             DateisystemPfad(IniDatei()) + QStringLiteral("\r\rnicht geschrieben werden kann."),
                         dialogs::Icon::Warning);
        return;
    }
    // Text typed but not yet stored goes too; otherwise a later OK would store it right after the
    // removal.
    Passwort->clear();
    Passwort->setPlaceholderText(QString());
    PasswortEntfernen->setEnabled(false);
}

void EMailEinstellungen::accept() {
    const QString absender = Absender->text().trimmed();
    // An empty sender is allowed. A wrong one stops here, before anything is written, and the
    // dialog stays open.
    if (!absender.isEmpty() && !mail::isOneAddress(absender)) {
        dialogs::message(QStringLiteral("Die Absenderadresse \"%1\" ist keine gültige E-Mail-Adresse.").arg(absender),
                         dialogs::Icon::Warning);
        Absender->setFocus();
        return;
    }
    // The password member is not filled here; a typed password is written by its own call below.
    mail::Account konto;
    konto.server = Server->text().trimmed();
    konto.port = Port->value();
    konto.tls = Verschlüsselung->isChecked();
    konto.user = Benutzer->text().trimmed();
    konto.sender = absender;
    // The account is written first, and the password only if that succeeded. An empty password
    // field counts as success without a write. Unlike the other texts the password is not trimmed,
    // since blanks may belong to it.
    const bool gespeichert = EMailKontoSpeichern(konto) &&
                             (Passwort->text().isEmpty() || EMailPasswortSpeichern(Passwort->text()));
    if (!gespeichert) {
        dialogs::message(QStringLiteral("Die E-Mail-Einstellungen konnten nicht gespeichert werden, da die Datei\r\r") +
                             DateisystemPfad(IniDatei()) + "\r\rnicht geschrieben werden kann " +
                             SchreibfehlerGrund(DateisystemPfad(IniDatei()), profile::IniDocument::kLimit) + ".",
                         dialogs::Icon::Warning);
        // Staying open keeps the inputs, so OK can be pressed again.
        return;
    }
    QDialog::accept();
}

} // namespace zarfin
