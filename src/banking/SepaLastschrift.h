// The SEPA direct-debit export to Pelmox without its dialog: the mandate kinds
// and the look-up of an earlier first debit, the reference template, the
// settings, the first values of the inputs, their check, and the run that
// writes one order and then marks the invoice and advances the customer.
#pragma once

#include "banking/Lastschrift.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarfin {

// The eight kinds of the dialog's list, in its order.
inline const QStringList kMandatArten = {
    QStringLiteral("1-Einmaliger Einzug (Basis)"),
    QStringLiteral("2-Mehrfach-Einzug Ersteinzug (Basis)"),
    QStringLiteral("3-Mehrfach-Einzug Folgeeinzug (Basis)"),
    QStringLiteral("4-Mehrfach-Einzug Letzter Einzug (Basis)"),
    QStringLiteral("11-Einmaliger Einzug (Firmen)"),
    QStringLiteral("12-Mehrfach-Einzug Ersteinzug (Firmen)"),
    QStringLiteral("13-Mehrfach-Einzug Folgeeinzug (Firmen)"),
    QStringLiteral("14-Mehrfach-Einzug Letzter Einzug (Firmen)"),
};

// What the order's MandatSequenz holds for a row: 1 to 4, 11 to 14.
int MandatSequenz(int zeile);

// The first-debit query for customer and reference (kind 5 looks for a 2,
// kind 15 for a 12), values quoted.
QString ErsteinzugSQL(const QString& kundenNr, const QString& mandatReferenz, int mandatkennung);
// True when the payment database holds such an order; any failure reads as none.
bool ErsteinzugVorhanden(jet::Database& datenbank, const QString& kundenNr, const QString& mandatReferenz,
                         int mandatkennung);

// The row of the list for the customer's stored kind: 1-4 and 11-14 as they
// are, 5 and 15 the recurring row when a first debit exists, else the first
// one; anything else row 1.
int MandatZeileBeimLaden(const QVariant& mandatArt, jet::Database& datenbank, const QString& kundenNr,
                         const QString& mandatReferenz);

// The template with "{Kunden.<field>}" replaced by the customer's values (any
// letter case; a Null field keeps its placeholder), cut to 35 characters.
QString MandatReferenzAusSchablone(const QString& schablone, const jet::Recordset& kunde);
// The same for the customer of that number (KundenSatz stays on it); empty when
// it is not found.
QString MandatReferenzFürKunden(const QString& schablone, const QString& kundenNr);

struct SepaEinstellungen {
    QString datenbankPfad;
    int absenderNummer = 0;
    QString textschlüssel;
    QString verwendungszweck = kVerwendungszweckVorgabe;
    QString schablone;
    bool bicPrüfen = true;
    bool bankSpeichern = false;
    bool referenzHistorie = false;
    bool referenzSpeichern = false;
};
SepaEinstellungen SepaEinstellungenLesen();
void SepaEinstellungenSchreiben(const SepaEinstellungen& einstellungen);

// The dialog's inputs as values. The two display texts are the amount and the
// date as their inputs show them, for the history row.
struct SepaEingaben {
    QString name;
    QString mandatReferenz;
    QString textschlüssel;
    QString bic;
    QString iban; // without blanks
    QString verwendungszweck;
    QString schablone;
    std::optional<jet::Currency> betrag;
    std::optional<QDate> mandatDatum;
    int mandatArt = 1;
    int absenderNummer = 0;
    bool bicPrüfen = true;
    bool bankSpeichern = false;
    bool referenzSpeichern = false;
    bool referenzHistorie = false;
    QString betragAnzeige;
    QString datumAnzeige;
};

// The inputs at load: settings, the invoice's amount, and, when the customer
// is found (KundenSatz stays on it), bank data, mandate reference (else from
// the template), date and kind.
SepaEingaben SepaVorbelegen(const SepaEinstellungen& einstellungen, const LastschriftRechnung& rechnung,
                            jet::Database& zahlungsdatenbank, const QDate& heute);

// Order of the checked inputs.
enum SepaFeld : int {
    SepaName, SepaReferenz, SepaTextschlüssel, SepaBIC, SepaIBAN, SepaZweck, SepaSchablone, SepaBetrag,
    SepaMandatDatum, SepaFelder
};
// An empty BIC is valid from 1 February 2014 for a German IBAN and from
// 1 February 2016 for any other; else 8 or 11 characters.
Eingabeprüfung SepaEingabenPrüfen(const SepaEingaben& eingaben, const QDate& heute);

// The run behind "&Export durchführen": BIC check, the order, the invoice's
// mark, the customer updates the check boxes ask for.
LastschriftErgebnis SepaExportAusführen(jet::Database& zahlungsdatenbank, const LastschriftRechnung& rechnung,
                                        const SepaEingaben& eingaben, const QString& kundenNummer);

} // namespace zarfin
