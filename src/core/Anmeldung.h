// The login without its window: the list of users to choose from, the password check with
// the fall-back to the guest, taking over the chosen user, and the state of user management
// around the opening of a database.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zarfin {

struct AnmeldeEintrag {
    QString Text;
    int Nr = 0;
};

// Users 02..21 that have a password, then the guest, then the administrator; each as its
// display name with the standard name in brackets, or the standard name alone.
QList<AnmeldeEintrag> AnmeldeListe();
QString AnmeldeEintragText(int Nr);

// "Anmelden": the user's number on a right entry. On a wrong one asks whether to correct it:
// Yes gives no number (the window stays), No the guest.
std::optional<int> AnmeldungPrüfen(int Nr, const QString& Eingabe);

// Makes user Nr the logged-in user with the rights stored for it.
void BenutzerZuweisen(int Nr);

// After a successful opening: user management from "FormZustand". Without a login the
// administrator counts as logged in only when he was the last to log in.
bool BenutzerverwaltungLesen();

// Before user management is switched on: refuses, telling the user, while the administrator
// has no password.
bool BenutzerverwaltungEinschaltenPrüfen();

} // namespace zarfin
