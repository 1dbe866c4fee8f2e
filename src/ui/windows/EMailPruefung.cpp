/*
 * Shows a message in a modal dialog where it can be checked and changed before sending. The fields
 * are filled from the message and written back only after "Senden", so cancelling leaves it
 * untouched. Each recipient list is joined into one line and split again on the way back, while
 * attachments are only displayed. Nothing is sent here; the return value tells the caller whether
 * the user agreed.
 */
#include "ui/windows/EMailPruefung.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zarfin {

bool EMailPrüfen(QWidget* eltern, mail::Message& mail) {
    // The dialog lives on the stack and owns the widgets created below, so they go with it on
    // either return.
    QDialog dialog(eltern);
    dialog.setObjectName(QStringLiteral("EMailPruefung"));
    dialog.setWindowTitle(QStringLiteral("EMail prüfen"));
    dialog.setSizeGripEnabled(true);
    auto zeile = [&](const char* name, const QString& zugang, const QStringList& werte) {
        auto* feld = new QLineEdit(werte.join("; "), &dialog);
        feld->setObjectName(QString::fromLatin1(name));
        feld->setAccessibleName(zugang);
        return feld;
    };
    QLineEdit* an = zeile("An", QStringLiteral("An"), mail.to);
    QLineEdit* cc = zeile("CC", QStringLiteral("CC"), mail.cc);
    QLineEdit* bcc = zeile("BCC", QStringLiteral("BCC"), mail.bcc);
    QLineEdit* betreff = zeile("Betreff", QStringLiteral("Betreff"), {mail.subject});
    auto* text = new QPlainTextEdit(mail.body, &dialog);
    text->setObjectName(QStringLiteral("Text"));
    text->setAccessibleName(QStringLiteral("Text"));
    // Tab moves on to the next control instead of entering a tab character, so the buttons can be
    // reached by keyboard.
    text->setTabChangesFocus(true);
    QStringList namen;
    // as_const keeps the loop from detaching, and so copying, a shared list.
    for (const QString& a : std::as_const(mail.attachments)) namen << QFileInfo(a).fileName();
    auto* anhänge = new QLabel(namen.isEmpty() ? QStringLiteral("keine") : namen.join(", "), &dialog);
    anhänge->setObjectName(QStringLiteral("Anhaenge"));
    anhänge->setWordWrap(true);
    // The label shows bare file names; the tooltip lists the attachments as stored, one to a line.
    anhänge->setToolTip(mail.attachments.join('\n'));

    auto* form = new QFormLayout(&dialog);
    // addRow makes each label the buddy of its field, so the letter after "&" moves the focus
    // there.
    form->addRow(QStringLiteral("&An:"), an);
    form->addRow(QStringLiteral("&CC:"), cc);
    form->addRow(QStringLiteral("B&CC:"), bcc);
    form->addRow(QStringLiteral("&Betreff:"), betreff);
    form->addRow(QStringLiteral("&Text:"), text);
    form->addRow(QStringLiteral("Dateianhänge:"), anhänge);
    auto* knöpfe = new QDialogButtonBox(&dialog);
    knöpfe->addButton(QStringLiteral("&Senden"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("Senden"));
    knöpfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Abbrechen"));
    form->addRow(knöpfe);
    QObject::connect(knöpfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(knöpfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Two thirds of the parent: 1200 by 900 gives 800 by 600. Without a parent Qt chooses the
    // size.
    if (eltern) dialog.resize(eltern->width() * 2 / 3, eltern->height() * 2 / 3);
    // Escape and the window's close button count as a rejection too.
    if (dialog.exec() != QDialog::Accepted) return false;
    mail.to = mail::splitAddresses(an->text());
    mail.cc = mail::splitAddresses(cc->text());
    mail.bcc = mail::splitAddresses(bcc->text());
    mail.subject = betreff->text();
    mail.body = text->toPlainText();
    return true;
}

} // namespace zarfin
