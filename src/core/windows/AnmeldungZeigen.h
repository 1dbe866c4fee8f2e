// The password prompts and the login as callers run them: the opening of a database, the
// main window's commands and the options dialog.
#pragma once

class QWidget;

namespace zarfin {

// Asks stored password Nr (1 "Haupt-Passwort", 2 "Options-Passwort") when one is stored;
// true when none is stored or the entry was right.
bool PasswortAbfragen(int Nr, QWidget* parent = nullptr);

// Shows the login modally; the chosen user (or the guest) becomes the logged-in user.
void BenutzerAnmeldungZeigen(QWidget* parent = nullptr);

// The end of a successful opening: user management from the settings, and in an interactive
// opening the login when it is on.
void BenutzerverwaltungStarten(bool Interaktiv, QWidget* parent = nullptr);

// Hands the main password prompt and the login to the opening of the database.
void AnmeldungDiensteEinrichten();

} // namespace zarfin
