/*
 * Copies a record's fields into a list of name and value pairs that keeps field order. Lookup and
 * setting share one search, so they agree on which field a name means.
 */
#include "core/Feldwerte.h"

#include "core/TextHilfen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"

namespace zarfin {

Feldwerte Feldwerte::aus(const jet::Recordset& satz) {
    Feldwerte werte;
    if (!satz.isOpen() || satz.Eof() || satz.Bof()) return werte;
    for (const jet::Field& f : satz.Fields()) werte.felder_.append({f.Name(), f.Value()});
    return werte;
}

// A name that matches only a qualified field overwrites that field's value and keeps its qualified
// name.
void Feldwerte::setzen(const QString& name, const QVariant& wert) {
    const qsizetype i = index(name);
    if (i < 0) felder_.append({name, wert});
    else felder_[i].second = wert;
}

qsizetype Feldwerte::index(const QString& name) const {
    for (qsizetype i = 0; i < felder_.size(); ++i)
        if (felder_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
    // Searched only after all full names, so "Zahlung" wins over an earlier "Vorgang.Zahlung";
    // among qualified ones the first counts.
    const QString qualifiziert = u'.' + name;
    for (qsizetype i = 0; i < felder_.size(); ++i)
        if (felder_[i].first.endsWith(qualifiziert, Qt::CaseInsensitive)) return i;
    return -1;
}

QVariant Feldwerte::wert(const QString& name) const {
    const qsizetype i = name.isEmpty() ? -1 : index(name);
    return i < 0 ? QVariant() : felder_[i].second;
}

bool Feldwerte::hat(const QString& name) const { return !name.isEmpty() && index(name) >= 0; }

QString Feldwerte::text(const QString& name) const { return WertAlsText(wert(name)); }

} // namespace zarfin
