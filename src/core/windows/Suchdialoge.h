// The front ends every list window uses for searching: the search dialog (F3)
// with the window's search state, the selection list (F5) and the choice of a
// value already stored in a field (F6). The dialogs themselves belong to the search and list windows,
// which install them here; while none is installed, nothing is shown.
#pragma once

#include "core/Suchkriterien.h"
#include "platform/jet/Recordset.h"

#include <QFont>
#include <functional>
#include <optional>

class QWidget;

namespace zarfin {

// What the search dialog starts from.
struct SuchDialogAnfrage {
    bool SuchVolltext = false;
    std::int16_t SuchArt = 0;
    std::int16_t Suchunterart = 0;
    QVariant Suchwert;
    QString SuchFldTitel; // the caption of the calling window; the dialog remembers its field by it
    QFont schrift;
    jet::Recordset* SuchRecset = nullptr;
    bool SuchenErsetzenAnzeigen = false;
};

// What it gives back; SuchArt -2 when cancelled, -1 when the search was switched off.
struct SuchDialogAntwort {
    std::int16_t SuchArt = -2;
    std::int16_t Suchunterart = 0;
    QVariant Suchwert;
    QString suchsql;
    bool SuchVolltextForm = false;
    bool SuchenErsetzenAusgewählt = false;
};

using SuchDialog = std::function<SuchDialogAntwort(const SuchDialogAnfrage&)>;
void SuchDialogSetzen(SuchDialog dialog);

// Runs the search dialog for `fenster` (its caption keys the remembered search
// field) on the recordset `satz` and keeps the result in `zustand`; a cancel
// leaves `zustand` as it was and gives false. `suchenErsetzen`: in, offer
// search and replace; out, the user chose it.
bool SuchDialogAufrufen(SuchZustand& zustand, jet::Recordset& satz, const QWidget* fenster, const QFont& schrift,
                        bool& suchenErsetzen);

// What the selection list starts from.
struct SuchlisteAnfrage {
    jet::Recordset RecSet;     // the caller's recordset; the chosen row is found again on it
    QString Suchfeld;          // the caller's field to find it by
    QString SQLText;           // the base query
    QFont ft;
    QVariant VorgabeSuchRec;   // the value to preselect, empty for none
    QString AufrufSuchVorgabe; // a fixed condition, empty for none
    QString F3SuchText;        // searched for in the text fields, empty for none
    QString Videofeld;         // the field shown in the navigation bar
    std::int16_t StammArt = 0; // the table: 1 articles, 2 accounts, 3 and 6 documents, ...
    QString SonderTitel;       // replaces the table name in caption, layout and INI section
};

// Shows the selection list modally; the bookmark of RecSet on the chosen row,
// none when the list was cancelled.
using Suchliste = std::function<std::optional<QByteArray>(const SuchlisteAnfrage&)>;
void SuchlisteSetzen(Suchliste liste);
std::optional<QByteArray> SuchlisteAufrufen(const SuchlisteAnfrage& anfrage);

// Search and replace over the records `satz` holds (a master-data window's
// list): the key field that finds each again and the master table.
using SuchenErsetzenFenster = std::function<void(const QFont& schrift, const QString& verbundFeldname,
                                                 const QString& stammtabelle, const jet::Recordset& satz)>;
void SuchenErsetzenSetzen(SuchenErsetzenFenster fenster);
// Shows it modally; nothing while none is installed.
void SuchenErsetzenAufrufen(const QFont& schrift, const QString& verbundFeldname, const QString& stammtabelle,
                            const jet::Recordset& satz);

// The value-choice window: shows `werte` (first column) modally and puts the
// value the user takes on the clipboard as plain text; nothing when left with Esc.
using FeldwertListe = std::function<void(jet::Recordset& werte, const QFont& schrift)>;
void FeldwertListeSetzen(FeldwertListe liste);

// Offers the values already stored in the field of the input `feld` (its
// "DataField" property) in the table behind `satz`, and puts the chosen one
// into the input. Nothing is offered for Boolean and picture fields.
void FeldwertAuswählen(QWidget& feld, const jet::Recordset& satz);

} // namespace zarfin
