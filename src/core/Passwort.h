// The main password (1, asked when the database opens) and the options password (2, asked
// before the general settings), stored as hashes under "VGStatus1:" and "VGStatus2:".
#pragma once

#include <QString>

namespace zarfin {

bool PasswortVorhanden(int Nr);
// Compares by hash; an old scrambled value that matches is replaced by its hash.
bool PasswortPrüfen(int Nr, const QString& Eingabe);
// Stores the hash of Passwort ("" removes the password); false, storing nothing, when it is
// longer than PasswortHöchstlänge or the row could not be written.
bool PasswortSpeichern(int Nr, const QString& Passwort);

// Why a new password typed twice cannot be taken, or "" when it can.
QString PasswortEingabeFehler(const QString& Neu, const QString& Wiederholung);

} // namespace zarfin
