// The history of a customer or an article as Jet SQL: the base SELECT of its
// three views, the status, year and range conditions, the saved query and the
// F3 search. Numbers typed or chosen enter the text through the quoting helper;
// a saved query and the F3 search are SQL the user wrote on purpose.
#pragma once

#include "platform/grid/ColumnSet.h"

#include <QString>
#include <QStringList>
#include <array>

namespace zarfin {
namespace bars {
class Band;
}

// HistorieArt: whose history the window shows.
enum HistorieArt { KundenHistorie = 0, ArtikelHistorie = 1 };

// The window's choices as the history query reads them.
struct HistorieAuswahl {
    int art = KundenHistorie;
    int ansicht = 0;                   // AktuelleAnsicht: 0 article lines, 1 transactions, 2 invoices
    QString nummer;                    // the bound value of the number list
    QString suchvorlage;               // SQLBefehl of the chosen saved query, "" when none
    std::array<int, 3> status{};       // chosen row of each view's status list
    int jahr = 0;                      // chosen row of the year list
    QString bereich;                   // the number range of view 0
    QString suchsql;                   // the F3 search condition, without WHERE
    QString sortFeld = QStringLiteral("IdentNr");
    QString sortRichtung = QStringLiteral("DESC");
    grid::ColumnSet spalten;           // the grid's columns: a sort field naming one of their fields goes in bracketed
};

// "Kunden" or "Artikel".
QString HistorieArtName(int art);
// The base SELECT of a view (GrundSQL).
QString HistorieGrundSQL(int ansicht);
// The number list's query with its computed column NrSuchname (NrAuswahlSQL).
QString HistorieNrAuswahlSQL(int art);
// The key field of the number list: "OPKontoNr" or "Nummer".
QString HistorieNrFeld(int art);
// The range input's label: "Von - &Bis " and the field the range narrows.
QString HistorieBereichBeschriftung(int art);
// The saved grid layout of a view: "KundenHistorie0", "ArtikelHistorie0", ...
QString HistorieLayoutName(int art, int ansicht);
// The table saved queries of a view belong to: "Vorgang" or "Rechnungsbuch".
QString HistorieSuchvorlagenTabelle(int ansicht);

// The entries of status list 0 (articles), 2 (invoices) and 3 (years, from
// the given current year); list 1 carries the company's kind texts.
QStringList HistorieStatusEinträge(int liste, int aktuellesJahr);

// The condition of the range text; "" when the text holds no number.
QString HistorieBereichBedingung(int art, const QString& text);
// The whole statement, in the order base, number and saved query, view,
// range, year, F3 search, ORDER BY.
QString HistorieSQL(const HistorieAuswahl& auswahl);
// The window caption: the saved query's name when one is chosen, else the number.
QString HistorieTitel(const HistorieAuswahl& auswahl, const QString& suchvorlageName);

// The tools of band "mitb" as clsMenuBar.theBar reads them.
extern const QString HistorieWerkzeugDefinition;
// Tools other than "Suchen" and "Schließen" are enabled only with rows;
// AlleFreigeben enables and shows every tool.
void HistorieWerkzeugeFreigeben(bars::Band& band, bool hatZeilen, bool AlleFreigeben);

} // namespace zarfin
