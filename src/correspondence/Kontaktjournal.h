// The contact journal's logic: its query by customer or by follow-up date, the
// customer line, the grid's columns by mode, a new contact, and the rules by
// which the calendar's marked dates and the two date inputs follow each other.
#pragma once

#include "platform/grid/ColumnSet.h"
#include "platform/jet/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace zarfin {

// Customer mode when `kundenNr` is not empty, else the contacts due on `wiedervorlage`.
QString KontakteSQL(const QString& kundenNr, const QDate& wiedervorlage);

// "10001 MEIER Telefon: 0711-123 / 0172-9": the number, the search name and
// the telephone numbers that are there.
QString KundenZeileText(const QString& nr, const QString& suchname, const QVariant& telefon1,
                        const QVariant& telefon2);
// Moves KundenSatz to the account and gives its customer line; empty when no
// account has that number.
QString KundenZeileLesen(const QString& nr);

// The grid's columns: KundenNr only in follow-up mode; widths are shares of
// the grid's width (twips).
grid::ColumnSet KontakteSpalten(bool wiedervorlageModus, int breite);

// Adds today's contact "Neuer Kontakt" to the recordset; its LfdNr.
qint64 NeuenKontaktAnlegen(jet::Recordset& rs, const QString& kundenNr, const QDate& heute);

// After a click on the calendar (which marks or unmarks the clicked date
// itself first): the position (from 0) of the marked date to unmark, or none.
std::optional<int> KalenderAbwahl(const QList<QDate>& markiert, const QDate& geklickt);
// The contact date and the follow-up date the marked dates give: the first
// and the second marked date, none where fewer are marked.
struct Kontaktdaten {
    std::optional<QDate> datum;
    std::optional<QDate> wiedervorlage;
};
Kontaktdaten KalenderDaten(const QList<QDate>& markiert);
// The marked dates after a date input changed: its date first, then the other's.
QList<QDate> DatenMarkieren(const std::optional<QDate>& geändert, const std::optional<QDate>& anderes);

} // namespace zarfin
