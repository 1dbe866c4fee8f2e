// The list window's one query builder as a function of its state: the fixed
// condition, the F3 search, the filter row, the saved query, the choice lists,
// the number and date ranges, the dunning list's customer subquery and the
// order, joined into `ListenSQL`. Each piece stands in parentheses and pieces
// are joined by " AND "; values typed by the user go through the quoting helper.
// The window opens the statement; the extended-sort setting is read before the
// first build and written after each successful one when it changed.
#pragma once

#include "lists/Listenarten.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace zarfin {

// The panel as the builder reads it.
struct ListenAuswahl {
    struct Liste {
        int index = 0;        // 0 "Alle", below 0 no choice
        QString text;         // the selected entry's text
        bool sichtbar = true;
    };
    std::array<Liste, 3> Combo1;
    QString NrVonBis;
    std::array<std::optional<QDate>, 2> VonBisDatum;
    QString Suchvorlage;      // SQLBefehl of the chosen saved query, "" for none
    bool ProvisionMitAufträgen = false;
};

// "ErweiterteSortierung" and the list title.
QString ErweiterteSortierungSchlüssel(const QString& titel);

// Builds `AuswahlBedingung` and `ListenSQL` from the state and the panel, and
// takes the order members as the build decides them. Before the first
// activation the extended order comes from `gespeicherteSortierung` (the stored
// setting's value, "" when none) or, for the dunning list, its fixed order.
void ListeAbfrageBauen(StammTabellenZustand& z, const ListenAuswahl& panel, const QDate& heute,
                       const QString& gespeicherteSortierung);

// After a successful opening: an empty order list switches the extended order
// off; the caption of the extended-sort panel.
QString ErweiterteSortierungNachLauf(StammTabellenZustand& z);

// The setting's value for the state: "1" or "0", then the order list.
QString ErweiterteSortierungWert(const StammTabellenZustand& z);

// Reads the stored setting of the state's title ("" when none).
QString ErweiterteSortierungLesen(StammTabellenZustand& z);

// Writes the setting when its value differs from the stored one; true when written.
bool ErweiterteSortierungSpeichern(StammTabellenZustand& z);

} // namespace zarfin
