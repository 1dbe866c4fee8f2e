/*
 * Encrypts short texts with libsodium under a key file that is created when first needed. The
 * stored form is a prefix followed by the Base64 of nonce and encrypted box. Both directions fetch
 * the key afresh from the file, and any failure gives an empty string.
 */
#include "core/Geheimnis.h"

#include "platform/system/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <sodium.h>

namespace zarfin {

namespace {

const QByteArray kennung = "SB1:";

// The key file is made on first use, with rights for its owner only.
QByteArray schlüssel() {
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Zarfin";
    const QString datei = ordner + "/geheimnis.key";
    QFile f(datei);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.readAll();
        // A file of another length is not used as a key; a new one is then made below.
        if (k.size() == crypto_secretbox_KEYBYTES) return k;
    }
    if (sodium_init() < 0 || !QDir().mkpath(ordner)) return {};
    QByteArray k(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    // The rights are set before the key bytes are written. The key is returned only once it is
    // stored, since a secret encrypted under a lost key could not be read again.
    QSaveFile neu(datei);
    if (!neu.open(QIODevice::WriteOnly) ||
        !neu.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !system::writeWhole(neu, k) || !system::commitComplete(neu))
        return {};
    return k;
}

} // namespace

QString GeheimnisVerschlüsseln(const QString& Geheimnis) {
    if (Geheimnis.isEmpty()) return {};
    const QByteArray k = schlüssel();
    if (k.isEmpty()) return {};
    const QByteArray klar = Geheimnis.toUtf8();
    // A fresh random nonce each time makes the same secret give different stored texts. It is not
    // secret and goes in front of the box, because decrypting needs it.
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray box(klar.size() + crypto_secretbox_MACBYTES, '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()), reinterpret_cast<const unsigned char*>(klar.constData()),
                          quint64(klar.size()), reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(k.constData()));
    return QString::fromLatin1(kennung + (nonce + box).toBase64());
}

QString GeheimnisEntschlüsseln(const QString& Gespeichert) {
    const QByteArray text = Gespeichert.toLatin1();
    if (!text.startsWith(kennung)) return {};
    const QByteArray roh = QByteArray::fromBase64(text.mid(kennung.size()));
    // Guards the size subtraction below. With a 24-byte nonce and a 16-byte MAC, a 5-byte secret
    // gives 45 bytes and anything under 40 is refused.
    if (roh.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return {};
    const QByteArray k = schlüssel();
    if (k.isEmpty()) return {};
    const QByteArray box = roh.mid(crypto_secretbox_NONCEBYTES);
    QByteArray klar(box.size() - crypto_secretbox_MACBYTES, '\0');
    // The MAC is checked here, so a wrong key or altered data gives "" instead of garbage.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(klar.data()),
                                   reinterpret_cast<const unsigned char*>(box.constData()), quint64(box.size()),
                                   reinterpret_cast<const unsigned char*>(roh.constData()),
                                   reinterpret_cast<const unsigned char*>(k.constData())) != 0)
        return {};
    return QString::fromUtf8(klar);
}

} // namespace zarfin
