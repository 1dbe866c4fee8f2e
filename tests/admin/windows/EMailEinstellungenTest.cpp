/*
 * Drives the mail account dialog through its named child widgets and checks what it leaves behind.
 * An account accepted with OK is read back through EMailKonto and used to send a message to a
 * local SMTP receiver. The second test covers the stored password, which outlives the dialog and
 * changes only by typing a new one or by confirmed removal.
 */
#include "admin/windows/EMailEinstellungen.h"
#include "core/Ini.h"
#include "platform/mail/Mail.h"
#include "reports/ExportAusgabe.h"
#include "support/OffeneFirma.h"
#include "support/SmtpEmpfang.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace zarfin::test {
namespace {

using EMailFenster = OffeneFirma;

TEST_F(EMailFenster, TheStoredAccountSendsAMailThatTheServerReceives) {
    SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    {
        EMailEinstellungen f;
        f.findChild<QLineEdit*>("SMTPServer")->setText("127.0.0.1");
        f.findChild<QSpinBox*>("SMTPPort")->setValue(server.port());
        f.findChild<QLineEdit*>("SMTPBenutzer")->setText("");
        // Typed key by key, since setText does not emit the textEdited signal that real input
        // does.
        QTest::keyClicks(f.findChild<QLineEdit*>("SMTPPasswort"), "geheim123");
        // The sender goes to the mail program's command line as a recipient does.
        for (const QString absender : {"buchhaltung", "buch'haltung@example.com", "a=b@example.com", "`id`@example.com"}) {
            // Drops the messages of the round before, so the check below sees only the refusal of
            // this address.
            d->clear();
            f.findChild<QLineEdit*>("Absender")->setText(absender);
            f.findChild<QPushButton*>("OK")->click();
            EXPECT_TRUE(d->showed("Die Absenderadresse \"" + absender + "\" ist keine gültige E-Mail-Adresse."))
                << absender.toStdString();
            // A refused address leaves the dialog unaccepted, so the same window takes the next
            // one and finally the valid sender.
            EXPECT_NE(f.result(), QDialog::Accepted);
        }
        f.findChild<QLineEdit*>("Absender")->setText("buchhaltung@example.com");
        f.findChild<QPushButton*>("OK")->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // The dialog is gone by now, so these values come from what was stored and not from its
    // fields.
    const mail::Account konto = EMailKonto();
    EXPECT_EQ(konto.server, "127.0.0.1");
    EXPECT_EQ(konto.port, server.port());
    EXPECT_FALSE(konto.tls);
    EXPECT_EQ(konto.password, "geheim123");
    EXPECT_FALSE(dir.read("ZARFIN.INI").contains("geheim123")) << "never stored in the clear";

    mail::Message nachricht;
    nachricht.to = {"kunde@example.com"};
    nachricht.subject = "Probe";
    nachricht.body = "Grüße aus Zarfin";
    const Ergebnis versand = mail::sendSmtp(konto, nachricht);
    ASSERT_TRUE(versand.istErledigt()) << versand.meldung().toStdString();
    const auto empfangen = server.nachrichten();
    // Must hold before the first element is read below.
    ASSERT_EQ(empfangen.size(), 1);
    EXPECT_EQ(empfangen[0].betreff, "Probe");
    EXPECT_EQ(empfangen[0].empfänger, QStringList({"kunde@example.com"}));
}

TEST_F(EMailFenster, ThePasswordIsNeverShownKeptWhenEmptyAndRemovedAfterAsking) {
    ASSERT_TRUE(EMailPasswortSpeichern("alt"));
    {
        EMailEinstellungen f;
        QLineEdit* passwort = f.findChild<QLineEdit*>("SMTPPasswort");
        EXPECT_TRUE(passwort->text().isEmpty());
        EXPECT_EQ(passwort->echoMode(), QLineEdit::Password);
        // OK with an empty password field means "unchanged", not "remove": the stored "alt" has to
        // survive it.
        f.findChild<QPushButton*>("OK")->click();
    }
    EXPECT_EQ(EMailKonto().password, "alt");
    EMailEinstellungen f;
    QPushButton* entfernen = f.findChild<QPushButton*>("PasswortEntfernen");
    ASSERT_TRUE(entfernen->isEnabled());
    d->answer(dialogs::Answer::No);
    entfernen->click();
    EXPECT_EQ(EMailKonto().password, "alt");
    d->answer(dialogs::Answer::Yes);
    // Removal takes effect with the confirmed question alone; OK is not pressed in this window.
    entfernen->click();
    EXPECT_EQ(EMailKonto().password, "");
    EXPECT_FALSE(entfernen->isEnabled());
}

} // namespace
} // namespace zarfin::test
