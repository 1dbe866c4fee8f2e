// A record's fields read once into values, found by name without regard to
// case as the engine finds a field: a table spells some names otherwise than
// the code reading them ("PreisproMenge"), whatever recordset (or none) they
// came from.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

class Feldwerte {
public:
    Feldwerte() = default;
    // The current record; empty when the recordset stands on none.
    static Feldwerte aus(const jet::Recordset& satz);

    void setzen(const QString& name, const QVariant& wert);
    bool leer() const { return felder_.isEmpty(); }
    // Null for a name the record lacks. A name also finds a field qualified by
    // its table ("Vorgang.Zahlung" for "Zahlung"), as joined queries name them.
    QVariant wert(const QString& name) const;
    bool hat(const QString& name) const;
    // The value as text (WertAlsText): Null and a missing field give "".
    QString text(const QString& name) const;
    const QList<QPair<QString, QVariant>>& felder() const { return felder_; }

private:
    qsizetype index(const QString& name) const;
    QList<QPair<QString, QVariant>> felder_;
};

} // namespace zarfin
