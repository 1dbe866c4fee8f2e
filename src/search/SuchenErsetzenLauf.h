// Search and replace over the records a search found: the fields that may be
// changed, the check of a typed content against its field, and the run that
// writes the contents into each record in a transaction of its own, together
// with an audit copy of the record as it was. Called by the window
// SuchenErsetzen, which asks the questions and shows the counters.
#pragma once

#include "platform/jet/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace zarfin {

struct ErsetzenFeld {
    QString Name;
    int Typ = 0;
    long Größe = 0;
};

// Every field of `satz` but the key field, Geändert_am, Geändert_durch and OLE
// objects, in field order.
QList<ErsetzenFeld> ErsetzenFelder(const jet::Recordset& satz, const QString& verbundFeldname);

// True for "NULL" in any case: the content empties the field.
bool IstNullInhalt(const QString& inhalt);

// Checks a typed content against its field; none when it is accepted (also ""
// and "NULL"), else the German message.
std::optional<QString> ErsetzenInhaltPrüfen(const QString& feldname, const QString& inhalt, int typ, long größe);

// The content as a value of the field's type, read as the user's locale writes
// numbers and dates; Null for "NULL"; none when it does not convert.
std::optional<QVariant> ErsetzenInhaltUmwandeln(const QString& inhalt, int typ);

// The audit table of a master table ("Protokoll" + table) as a table recordset.
// Throws JetError when it cannot be opened.
jet::Recordset ProtokollÖffnen(const QString& stammtabelle);

enum class EinzelAntwort { Ja, Nein, Abbrechen };

struct ErsetzenÄnderung {
    QString Feld;
    QString Inhalt;
    int Typ = 0;
};

struct ErsetzenAuftrag {
    QString Verbundfeld;                 // the key field, Nummer or OPKontoNr
    jet::Recordset Suchkopie;            // the found records; each is found again and edited here
    QList<QVariant> Schlüssel;           // the keys of the records to change, in order
    QList<ErsetzenÄnderung> Änderungen;  // the fields with a content
    jet::Recordset Protokoll;            // the open audit table, or closed for no audit
    // Asked before each record when set.
    std::function<EinzelAntwort(const QString& schlüsselText)> Einzelabfrage;
    // Position c (from 0) of n, before each record, and the error counts after it.
    std::function<void(qint64 c, qint64 n)> Fortschritt;
    std::function<void(qint64 lesefehler, qint64 stammdatenfehler)> Fehlerzähler;
};

struct ErsetzenErgebnis {
    qint64 Bearbeitet = 0;  // the size of the run, also after Abbrechen
    qint64 Geändert = 0;
    qint64 Lesefehler = 0;
    qint64 Stammdatenfehler = 0;
    QString Fehlerliste;    // entries each beginning with a CR
    // "Bearbeitete Datensätze: n davon geändert: m"
    QString Endtext() const;
};

// The progress fill in per cent at position c of n; none for a run of one.
std::optional<int> ErsetzenFortschritt(qint64 c, qint64 n);

ErsetzenErgebnis SuchenErsetzenAusführen(ErsetzenAuftrag& auftrag);

} // namespace zarfin
