#include "support/Fremdjournal.h"

#include <QFile>
#include <QtEndian>

namespace zarfin::test {

namespace {

constexpr char kMagic[8] = {char(0xd9), char(0xd5), char(0x05), char(0xf9), char(0x20), char(0xa1), char(0x63), char(0xd7)};
constexpr quint32 kSektor = 512;
constexpr quint32 kPrüfStart = 0x5a17c3e1;

QByteArray zahl(quint32 wert) {
    QByteArray bytes(4, '\0');
    qToBigEndian(wert, bytes.data());
    return bytes;
}

} // namespace

QByteArray HeissesJournal(const QString& vorlage) {
    QFile datei(vorlage);
    if (!datei.open(QIODevice::ReadOnly)) return {};
    const QByteArray inhalt = datei.readAll();
    if (inhalt.size() < 100) return {};
    quint32 seite = qFromBigEndian<quint16>(inhalt.constData() + 16);
    if (seite == 1) seite = 65536;
    const quint32 seiten = quint32(inhalt.size() / seite);
    // Magic, records, checksum start, pages before the transaction, sector and page size.
    QByteArray journal = QByteArray(kMagic, 8) + zahl(seiten) + zahl(kPrüfStart) + zahl(seiten) + zahl(kSektor) + zahl(seite);
    journal.append(QByteArray(kSektor - journal.size(), '\0'));
    for (quint32 nummer = 1; nummer <= seiten; ++nummer) {
        const QByteArray daten = inhalt.mid(qsizetype(nummer - 1) * seite, seite);
        // The pager's checksum: every 200th byte from the end of the page on.
        quint32 prüfsumme = kPrüfStart;
        for (int i = int(seite) - 200; i > 0; i -= 200) prüfsumme += quint8(daten[i]);
        journal += zahl(nummer) + daten + zahl(prüfsumme);
    }
    return journal;
}

QByteArray MitSammeljournal(const QByteArray& journal, const QByteArray& name) {
    quint32 prüfsumme = 0;
    for (const char c : name) prüfsumme += quint32(int(c));
    // The page number of the lock byte stands before the name; SQLite does not read it back.
    return journal + zahl(0x40000000 / 4096 + 1) + name + zahl(quint32(name.size())) + zahl(prüfsumme) +
           QByteArray(kMagic, 8);
}

bool Schreiben(const QString& pfad, const QByteArray& bytes) {
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) && datei.write(bytes) == bytes.size();
}

} // namespace zarfin::test
