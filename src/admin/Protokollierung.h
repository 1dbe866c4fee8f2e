// The audit log of one kind of master data as the viewer shows it: which
// tables, the change list of one record, the list of logged deletions and the
// order of the grid columns. Keys enter the statements only quoted.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin {

struct Protokollart {
    int art = 0;              // 1 articles, 2 persons' accounts, 4 text blocks
    QString Stammtabelle;     // "Artikel", "Kunden", "Textbausteine"
    QString Protokolltabelle; // "Protokoll" + Stammtabelle
    QString Schlüsselfeld;    // "Nummer" or "OPKontoNr"
};
Protokollart ProtokollartVon(int art);

// The criterion that finds the record of `schlüssel` in a list.
QString SchlüsselKriterium(const Protokollart& p, const QString& schlüssel);
// The logged rows of one key, newest Geändert_am first, deleted ones included.
QString ÄnderungslisteAbfrage(const Protokollart& p, const QString& schlüssel);
// Every row that carries a deletion time, by key, the newest deletion first.
QString LöschlisteAbfrage(const Protokollart& p);

// The grid's column order: the key, Geändert_durch, Geändert_am, in the audit
// grids Gelöscht_am, then the others in their order, LfdNr last.
QStringList ProtokollSpaltenfolge(const QStringList& felder, const QString& schlüsselfeld, bool protokoll);

// The company setting that keeps "Synchron scrollen", the same on every workstation.
inline const QString kSynchronScrollenEinstellung = QStringLiteral("ProkollierungSnychronScrollen");

// The first visible column (display position, hidden columns counted) one grid
// takes when the other's changes: the audit grid holds the hidden Gelöscht_am
// fourth, so the same field stands one place further right there.
int SynchronSpalte(int andereSpalte, bool vonAktuellerListe);

} // namespace zarfin
