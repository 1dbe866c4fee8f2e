// The checks and automatic values of a detail row before it is written: the
// first failing check of the row's table with its message and column, the link
// field that takes the master key, and the one revenue-accounts row per account.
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
