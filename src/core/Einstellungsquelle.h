// Where users, rights and passwords read and write their settings rows.
// The installed source works on the company settings table; tests install one of their own.
#pragma once

#include <QString>

namespace zarfin {

class Einstellungsquelle {
public:
    virtual ~Einstellungsquelle() = default;
    // The stored value, trimmed unless ungetrimmt (memo values are always trimmed); "" when missing.
    virtual QString lesen(const QString& Schlüssel, bool Memo, bool Ungetrimmt) = 0;
    // Stores the value untrimmed, creating the row when it is missing; failures change nothing.
    virtual void schreiben(const QString& Schlüssel, const QString& Wert, bool Memo) = 0;
};

// Installs the source (not owned) and returns the previous one; nullptr: reads give "", writes do nothing.
Einstellungsquelle* EinstellungsquelleSetzen(Einstellungsquelle* Quelle);

QString BenutzerEinstellungLesen(const QString& Schlüssel, bool Memo = false, bool Ungetrimmt = false);
void BenutzerEinstellungSchreiben(const QString& Schlüssel, const QString& Wert, bool Memo = false);

} // namespace zarfin
