// What the master-data window hands the audit-log viewer ("Protokollierung")
// as the payload of its command, and what it reads back when the viewer closes.
#pragma once

#include "platform/jet/Recordset.h"

#include <QString>

namespace zarfin {

inline const QString ProtokollBefehl = QStringLiteral("Protokollierung");

struct ProtokollAufruf {
    QString Schrift;        // the caller's display font (QFont::toString)
    jet::Recordset Daten;   // the caller's list; the viewer works on a clone of it
    QString SuchVorgabe;    // the key of the caller's current record
    QString Suchfeld;       // the key field: "Nummer" or "OPKontoNr"
    int Art = 0;            // 1 articles, 2 persons' accounts, 4 text blocks
    bool LöschAktion = false; // set by the viewer: a deleted record was added back
};

} // namespace zarfin
