#include "correspondence/Datumsvariablen.h"

#include "platform/format/Format.h"

namespace zarfin {
namespace {

// The date of year y, month m, day t, where months and days beyond their range
// run on into the next or back into the previous month or year.
QDate gebaut(int y, int m, int t) { return QDate(y, 1, 1).addMonths(m - 1).addDays(t - 1); }

QString formatiert(const QDate& datum, const char* muster) {
    return format::formatDate(QDateTime(datum, QTime(0, 0)), QString::fromLatin1(muster));
}

// The calendar week as German regional settings count it: weeks start on
// Monday, and week 1 is the first with four days of the new year.
QString kalenderwoche(const QDate& datum) { return QString::number(datum.weekNumber()); }

} // namespace

QList<std::pair<QString, QString>> Datumsvariablen(const QString& Text, const std::optional<QDate>& Datum) {
    using Wert = QString (*)(const QDate&);
    static const std::pair<const char*, Wert> variablen[] = {
        {"Jahr", [](const QDate& d) { return QString::number(d.year()); }},
        {"Jahr-1", [](const QDate& d) { return QString::number(d.year() - 1); }},
        {"Jahr+1", [](const QDate& d) { return QString::number(d.year() + 1); }},
        {"Monat", [](const QDate& d) { return formatiert(d, "mmm"); }},
        {"Monat-1", [](const QDate& d) { return formatiert(gebaut(d.year(), d.month() - 1, d.day()), "mmm"); }},
        {"Monat+1", [](const QDate& d) { return formatiert(gebaut(d.year(), d.month() + 1, d.day()), "mmm"); }},
        {"KW", [](const QDate& d) { return kalenderwoche(d); }},
        {"KW-1", [](const QDate& d) { return kalenderwoche(gebaut(d.year(), d.month(), d.day() - 7)); }},
        {"KW+1", [](const QDate& d) { return kalenderwoche(gebaut(d.year(), d.month(), d.day() + 7)); }},
        {"Quartal", [](const QDate& d) { return formatiert(d, "q"); }},
        {"Quartal-1", [](const QDate& d) { return formatiert(gebaut(d.year(), d.month() - 3, d.day()), "q"); }},
        {"Quartal+1", [](const QDate& d) { return formatiert(gebaut(d.year(), d.month() + 3, d.day()), "q"); }},
        {"Mon/Jahr", [](const QDate& d) { return formatiert(d, "mm/yyyy"); }},
        {"Mon/Jahr-1", [](const QDate& d) { return formatiert(gebaut(d.year(), d.month() - 1, d.day()), "mm/yyyy"); }},
        {"Mon/Jahr+1", [](const QDate& d) { return formatiert(gebaut(d.year(), d.month() + 1, d.day()), "mm/yyyy"); }},
        {"JJJJMMTT", [](const QDate& d) { return formatiert(d, "yyyymmdd"); }},
    };
    QList<std::pair<QString, QString>> werte;
    for (const auto& [name, wert] : variablen) {
        const QString variable = QString::fromUtf8(name);
        if (!Text.contains(u'{' + variable + u'}', Qt::CaseInsensitive)) continue;
        werte.append({variable, Datum && Datum->isValid() ? wert(*Datum) : QString()});
    }
    return werte;
}

} // namespace zarfin
