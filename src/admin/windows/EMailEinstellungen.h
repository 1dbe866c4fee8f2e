// "Email konfigurieren": the SMTP account of this workstation (section "EMail" of
// ZARFIN.INI) through which the report outputs send their mails. The password is
// never shown: a typed one replaces the stored one, "Entfernen" removes it.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zarfin {

class EMailEinstellungen : public QDialog {
    Q_OBJECT
public:
    explicit EMailEinstellungen(QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    void passwortEntfernen();

    QLineEdit* Server;
    QSpinBox* Port;
    QCheckBox* Verschlüsselung;
    QLineEdit* Benutzer;
    QLineEdit* Passwort;
    QPushButton* PasswortEntfernen;
    QLineEdit* Absender;
};

} // namespace zarfin
