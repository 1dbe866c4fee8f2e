// The checks and automatic values of a detail row before it is written: the
// check of a changed cell, the first failing check of the row's table with its
// message and column, the link field that takes the master key, and the one
// revenue-accounts row per account.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace zarfin {

struct DetailZeilenFehler {
    QString text;   // the whole message, closing line included
    QString spalte; // the field whose column becomes current
};

// A changed cell's value in the type of its field (the engine's type number);
// none when the change is refused. A number field needs a number as the locale
// reads it (an empty cell is none), a date field a date or nothing; the other
// types take the value as it is.
std::optional<QVariant> DetailSpalteUmwandeln(int feldtyp, const QVariant& wert);

// The row's cells by field name.
using DetailZeile = std::function<QVariant(const QString& feld)>;

// The first check of the slot's table that the row fails; none when it passes.
std::optional<DetailZeilenFehler> DetailZeilePrüfen(int StammArt, int Slot, const DetailZeile& zeile,
                                                    const QVariant& AktuellerSchlüssel);
// The field a written row takes the master key in; "" for none.
QString DetailVerknüpfungsfeld(int StammArt, int Slot);
// An account has at most one revenue-accounts row: a new one is refused when there is one.
bool DetailNeueZeileErlaubt(int StammArt, int Slot, qint64 vorhandeneZeilen);

} // namespace zarfin
