// Stored passwords are salted hashes (libsodium crypto_pwhash, Argon2id); a stored value
// that is no hash is an old scrambled password, which is verified once and then replaced.
#pragma once

#include <QString>

#include <functional>

namespace zarfin {

// The longest password, for entering as for storing.
inline constexpr int PasswortHöchstlänge = 64;

// The refusal for a longer password: "Das Passwort darf höchstens 64 Zeichen lang sein."
QString PasswortZuLangText();

// The value to store for a new password; "" for an empty one (no password).
QString PasswortHashBilden(const QString& Passwort);

bool IstPasswortHash(const QString& Gespeichert);

// True when the entry matches the stored value ("" matches only ""). An old scrambled
// value that matches is handed to Ersetzen as its hash, for the caller to store.
bool GespeichertesPasswortPrüfen(const QString& Gespeichert, const QString& Eingabe,
                                 const std::function<void(const QString& Hash)>& Ersetzen);

} // namespace zarfin
