// The users-and-rights dialog: display name, password and the 76 rights of users 00..21.
// It works on a copy and stores the changed users when confirmed. Stored passwords are never
// shown; a password can only be replaced or removed.
#pragma once

#include "core/Benutzer.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarfin {

class BenutzerRechteDialog : public QDialog {
    Q_OBJECT
public:
    explicit BenutzerRechteDialog(QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    void benutzerZeigen(int Nr);
    void rechteÜbernehmen();
    void passwortÄndern();
    void passwortEntfernen();
    void alleRechteSetzen(bool Gewährt);
    void listeneintragAktualisieren(int Nr);

    QListWidget* Benutzerliste;
    QLineEdit* Anzeigename;
    QLabel* PasswortStand;
    QLineEdit* NeuesPasswort;
    QLineEdit* PasswortWiederholung;
    QPushButton* PasswortÄndernKnopf;
    QPushButton* PasswortEntfernenKnopf;
    QListWidget* Rechteliste;
    QPushButton* AlleRechte;
    QPushButton* KeineRechte;

    QList<Benutzerdaten> gelesen_;
    QList<Benutzerdaten> daten_;
    int aktuell_ = -1;
};

} // namespace zarfin
