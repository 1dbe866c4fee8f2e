// Secrets the program must hand on, such as the SMTP password, cannot be
// hashed: they are stored encrypted (libsodium secretbox) under a key that
// lives in the user's configuration folder, readable by that user alone, so
// the INI file never holds them in the clear.
#pragma once

#include <QString>

namespace zarfin {

// The stored form of a secret; "" for an empty one.
QString GeheimnisVerschlüsseln(const QString& Geheimnis);
// The secret back; "" when the stored form is empty, damaged or of another key.
QString GeheimnisEntschlüsseln(const QString& Gespeichert);

} // namespace zarfin
