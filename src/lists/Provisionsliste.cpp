/*
 * Builds the settings of the commission list from two switches: which of a document's two agents
 * counts, and whether documents or their single lines are listed. The agent's field is chosen once
 * and then runs through statement, condition, order and range field, so these agree.
 */
#include "lists/Provisionsliste.h"

namespace zarfin {

Provisionsansicht ProvisionsansichtFür(bool vertreter2, bool kontrolle) {
    const QString vertreter = vertreter2 ? "Vorgang.VertreterNr2" : "Vorgang.VertreterNr";
    Provisionsansicht a;
    if (kontrolle) {
        // One row per transaction line, with the customer's search name and the agent's variable fields 7 and 8.
        a.GrundSQL = "SELECT Vorgang.*, Vorgangszeilen.*, (SELECT Suchname FROM Kunden WHERE Vorgang.KundenNr = "
                     "Kunden.OPKontoNr) as Suchname," +
                     QString(vertreter2 ? " " : "") + " (SELECT Variofeld8 FROM Kunden WHERE " + vertreter +
                     " = Kunden.OPKontoNr) as VertreterVariofeld8, (SELECT Variofeld7 FROM Kunden WHERE " + vertreter +
                     " = Kunden.OPKontoNr) as VertreterVariofeld7 FROM Vorgang, Vorgangszeilen, Vorgang INNER JOIN "
                     "Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr";
        a.Druckkontext = vertreter2 ? "ProvisionVertreter2Kontrolle" : "ProvisionVertreter1Kontrolle";
    } else {
        // The LEFT JOIN keeps a document whose agent has no account in `Kunden`.
        a.GrundSQL = "SELECT * FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = " + vertreter;
        a.Druckkontext = vertreter2 ? "Provision2Liste" : "ProvisionListe";
    }
    // Both agents share a title; `Druckkontext` tells all four variants apart.
    a.ListenTitel = kontrolle ? "Povisionskontrolle" : "Povisionsabrechnung";
    a.SortFeld = vertreter;
    const QString provision = vertreter2 ? "Vorgang.GesamtProvision2" : "Vorgang.GesamtProvision";
    // Null stays Null through `+` and Trim, so a missing agent number fails the comparison just as
    // a blank one does. Negative commissions pass.
    a.FestBedingung = "(" + provision + " <> 0 AND Vorgang.Vorgangsart IN ('R', 'G') AND Trim('' + " + vertreter +
                      ") <> '')";
    a.FestSortierung = vertreter + " ASC, Vorgang.Nummer ASC, Vorgang.VorgangsDatum ASC";
    a.NrVonBisBeschriftung = vertreter2 ? "\\2&Von - Bis VertreterNr2" : "\\2&Von - Bis VertreterNr";
    return a;
}

} // namespace zarfin
