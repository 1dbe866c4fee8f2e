/*
 * Turns passwords into hash texts and checks entries against stored values. A check first sorts
 * the stored value into empty, hash or scrambled text, and a matching scrambled one goes back to
 * the caller as a new hash. libsodium is initialised on first need.
 */
#include "core/PasswortHash.h"

#include "core/TextVerschleiern.h"

#include <QByteArray>

#include <sodium.h>
#include <stdexcept>

namespace zarfin {

namespace {

void sodiumBereit() {
    // The static runs sodium_init once per process; it returns 0 or 1 on success and -1 on
    // failure, so a failure throws on each later call as well.
    static const bool bereit = sodium_init() >= 0;
    if (!bereit) throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString PasswortZuLangText() {
    return QStringLiteral("Das Passwort darf höchstens %1 Zeichen lang sein.").arg(PasswortHöchstlänge);
}

QString PasswortHashBilden(const QString& Passwort) {
    // The empty text marks "no password", so it must not be hashed.
    if (Passwort.isEmpty()) return {};
    sodiumBereit();
    const QByteArray klar = Passwort.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, klar.constData(), quint64(klar.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(hash);
}

bool IstPasswortHash(const QString& Gespeichert) {
    if (!Gespeichert.startsWith(QLatin1String("$argon2"))) return false;
    sodiumBereit();
    const QByteArray wert = Gespeichert.toLatin1();
    // The result is -1 only for a text that is no valid hash; a hash made with other cost limits
    // gives 1 and still counts as one.
    return crypto_pwhash_str_needs_rehash(wert.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool GespeichertesPasswortPrüfen(const QString& Gespeichert, const QString& Eingabe,
                                 const std::function<void(const QString& Hash)>& Ersetzen) {
    if (Gespeichert.isEmpty()) return Eingabe.isEmpty();
    if (IstPasswortHash(Gespeichert)) {
        const QByteArray wert = Gespeichert.toLatin1();
        const QByteArray klar = Eingabe.toUtf8();
        return crypto_pwhash_str_verify(wert.constData(), klar.constData(), quint64(klar.size())) == 0;
    }
    if (TextVerschleiern(Gespeichert) != Eingabe) return false;
    if (Ersetzen) Ersetzen(PasswortHashBilden(Eingabe));
    return true;
}

} // namespace zarfin
