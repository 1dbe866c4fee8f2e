// The DTA direct-debit export to Tolvu without its dialog: the settings, the
// first values of the inputs (the holder's name split into two lines of 27),
// their check, and the run that writes one order and marks the invoice.
#pragma once

#include "banking/Lastschrift.h"

#include <QString>
#include <optional>

namespace zarfin {

struct DtaEinstellungen {
    QString datenbankPfad;
    int absenderNummer = 0;
    QString textschlüssel = QStringLiteral("05000");
    QString verwendungszweck = kVerwendungszweckVorgabe;
    bool blzPrüfen = true;
    bool bankSpeichern = false;
};
DtaEinstellungen DtaEinstellungenLesen();
// Writes everything but the purpose template, which belongs to the SEPA dialog.
void DtaEinstellungenSchreiben(const DtaEinstellungen& einstellungen);

struct DtaEingaben {
    QString name1;
    QString name2;
    QString textschlüssel;
    QString blz;
    QString kontoNr;
    QString verwendungszweck;
    std::optional<jet::Currency> betrag;
    int absenderNummer = 0;
    bool blzPrüfen = true;
    bool bankSpeichern = false;
};

// The inputs at load: settings, the amount, and the found customer's holder
// (characters 1-27 and 28 on), bank code (8) and account (10).
DtaEingaben DtaVorbelegen(const DtaEinstellungen& einstellungen, const LastschriftRechnung& rechnung);

enum DtaFeld : int { DtaName1, DtaName2, DtaTextschlüssel, DtaBLZ, DtaKonto, DtaZweck, DtaBetrag, DtaFelder };
// Text keys 04, 05 and 51 to 58 with five digits; bank codes of eight digits
// that begin with neither 0 nor 9.
Eingabeprüfung DtaEingabenPrüfen(const DtaEingaben& eingaben);

// The run behind "&Export durchführen": bank-code check, the order, the
// invoice's mark, and with "Bankangaben speichern" the customer's bank data
// (the holder as both name lines, so nothing of a long name is lost).
LastschriftErgebnis DtaExportAusführen(jet::Database& zahlungsdatenbank, const LastschriftRechnung& rechnung,
                                       const DtaEingaben& eingaben, const QString& kundenNummer);

} // namespace zarfin
