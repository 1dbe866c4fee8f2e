// Pieces of search conditions in Jet SQL, and the search state a list window
// keeps between searches.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace zarfin {
struct SuchZustand {
    std::int16_t SuchArt = 0;   // -2 cancelled, -1 switched off, 0 and above a kind of search
    std::int16_t Suchunterart = 0;
    QVariant Suchwert;          // the values entered last
    QString suchsql;            // the condition, without WHERE
    bool SuchVolltextForm = false;
};

// "#mm-dd-yyyy#", whatever the user's date format.
QString SqlDatum(const QDate& datum);

// T.F -> T.[F]; a name with a blank in brackets; any other name unchanged.
QString SqlNameKlammern(const QString& name);

// Switches the search off; SuchArt stays.
void SuchZustandLeeren(SuchZustand& zustand);

} // namespace zarfin
