// The list kinds of the list window and the window's members as one state
// record. A kind is data: `ListeDaten` applies its row of the kinds table to a
// fresh state (caption, statement pieces, key, order, files, lock mode); the
// panel, the query builder and the tools read the state from then on.
#pragma once

#include "core/Suchkriterien.h"

#include <QDate>
#include <QString>
#include <array>

namespace zarfin {

// The members of one list window.
struct StammTabellenZustand {
    int Listenart = 0;
    int StammArt = 0;           // the table code handed to the F5 list
    QString ListenTitel;        // caption, grid layout name, print title
    QString Symbolname;         // base name of the window icon
    QString Druckkontext;
    int Hilfekontext = 0;       // help topic of F1
    QString MenüDatei;          // toolbar layout file in the local folder
    bool einmalig = false;      // one window of the kind at a time

    QString GrundSQL;           // SELECT ... FROM ..., without condition and order
    QString FestBedingung;
    QString FestSortierung;
    QString AuswahlBedingung;   // the condition the last build assembled
    QString FilterBedingung;    // the grid's filter row, already in parentheses
    QString SortFeld;
    QString SortRichtung = QStringLiteral("ASC");
    QString AltesSortFeld;
    QString HitlistenFeld;
    QString ZusatzSortierung;   // extended order list
    bool ZusatzSortierungAktiv = false;
    QString ListenSQL;          // the statement last opened (also when it failed)
    int Sperrart = 4;           // lock argument of the list's recordset
    QString SchlüsselFeld;
    QString Videofeld = QStringLiteral("Suchname");
    QString NrVonBisFeld;
    QString DatumVonBisFeld;
    std::array<QString, 2> DatumBeschriftung{QStringLiteral("\\2Von-Datum"), QStringLiteral("\\2Bis-Datum")};
    QString Tabellenname;       // table of the saved queries; "" hides the picker
    QString Hilfetext = QStringLiteral("Blättern in den vorhandenen Daten");

    bool Sonderliste = false;   // the next build makes statement and columns anew
    bool Aktiviert = false;     // set at the end of the first activation
    bool NeuSortierung = false; // a heading click or filter change re-queries
    SuchZustand LetzteSuche;
    QString VorgabeKundenNr;    // the dunning list's preset customer

    // The extended-sort setting as last read or written, so it is written only when it changes.
    QString SortierungSchlüssel;
    QString SortierungWert;
};

// The kinds that exist, in the order of the list codes' table.
bool ListenartBekannt(int art);

// The list kind of a main-menu list code 0 to 12; 0 for another code.
int ListenartVonCode(int code);

// Company options the kinds read (company settings, "0" unless set).
struct ListenOptionen {
    bool RechnungsbuchMitUStSpalten = false;
    bool ProvisionslisteMitAufträgen = false;
    std::array<float, 5> UStSätze{};
    int SperrModus = 2;
};
// The options as the company settings hold them now.
ListenOptionen ListenOptionenLesen();

// The journal statement of kinds 5 and 201: with the VAT columns (amounts of the
// transaction and the rates as constants) or without.
QString JournalSQL(bool mitUSt, const std::array<float, 5>& sätze);

// Applies a kind to a fresh state (the property `daten`).
StammTabellenZustand ListeDaten(int art, const ListenOptionen& optionen);

} // namespace zarfin
