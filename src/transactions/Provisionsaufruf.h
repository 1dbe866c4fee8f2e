// What the transaction window hands the commission windows through the command
// registry, and what it takes back. "ProvSchlüsselDialog" keeps the keys and
// their agents and returns two keys (-1 for none) for the current line and two
// agents for the header; "ProvisionsAuswahl" picks one stored assignment for
// the line's key cell and its agent as the first or second agent.
#pragma once

#include <QString>

namespace zarfin {

inline const QString ProvSchlüsselDialogBefehl = QStringLiteral("ProvSchlüsselDialog");
inline const QString ProvisionsAuswahlBefehl = QStringLiteral("ProvisionsAuswahl");

struct ProvSchlüsselaufruf {
    QString Schrift; // the caller's font (QFont::toString)
};

struct ProvSchlüsselergebnis {
    bool OK = false; // closed by "Daten in Vorgang/Zeile übernehmen"
    int Prov1 = -1;
    int Prov2 = -1;
    QString Vertreter1;
    QString Vertreter2;
};

struct ProvisionsAuswahlaufruf {
    QString Schrift;
    QString VertreterName; // the first search text, "" for none
};

struct ProvisionsAuswahlergebnis {
    bool OK = false;
    int Provision = 0;
    QString Vertreter1;
    QString Vertreter2;
};

} // namespace zarfin
