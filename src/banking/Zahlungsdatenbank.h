// The databases of the payment programs Pelmox (SEPA) and Tolvu (DTA): the
// tables the direct-debit exports read and write, a maker of a substitute file
// with exactly those, the sender list, the bank directory and the writing of
// one order with its purpose line in one transaction of the engine's workspace.
#pragma once

#include "platform/jet/Currency.h"
#include "platform/jet/Database.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace zarfin {

enum class Zahlungsprogramm { Pelmox, Tolvu };

// "Pelmox" or "Tolvu", as the messages name the program.
QString ProgrammName(Zahlungsprogramm programm);

// A new payment database at `pfad` with the tables Absender, Bankverbindung,
// Zahlungen (ZahlungNr an AutoNumber) and Verwendungszweck of that program;
// Pelmox's bank directory has the index "BankBIC", Tolvu's its primary key on
// the bank code. Throws the engine's error; a file left half made is removed.
void ZahlungsdatenbankAnlegen(const QString& pfad, Zahlungsprogramm programm);

struct Absenderzeile {
    QString text;
    int nummer = -1;
};

// The payment database as the dialogs show it: the label text, the open file
// (none when it could not be opened), the sender rows with the hint row first,
// and the row that stands for the chosen sender (0 when none carries it).
struct Absenderliste {
    QString beschriftung;
    jet::Database datenbank;
    QList<Absenderzeile> zeilen;
    int auswahl = 0;
};

inline const QString kAbsenderHinweis = QStringLiteral("Bitte wählen Sie hier einen Absender zur Kontoauswahl aus");

// Opens the file at `pfad` shared in the engine's workspace and reads its
// senders. Failures show in the label only ("<noch nicht eingestellt>",
// "<nicht vorhanden> " + path, "<Fehler beim Öffnen: n>",
// "<Fehler beim Lesen der Absenderdaten: n>").
Absenderliste AbsenderListeLaden(const QString& pfad, int absenderNummer, Zahlungsprogramm programm);

// True when the bank directory holds `schlüssel` under `index`; throws the
// engine's error (also without an open database).
bool BankverbindungVorhanden(jet::Database& datenbank, const QString& index, const QString& schlüssel);

// One order: the fields of the Zahlungen row in their order (each set with its
// failure passed over), then the purpose line, the amount of both rows.
struct Zahlungsauftrag {
    QList<std::pair<QString, QVariant>> felder;
    QString verwendungszweck;
    jet::Currency betrag;
};

struct Auftragsergebnis {
    QString meldung;        // empty when the order was committed
    bool übertragen = false;
    int zahlungNr = 0;
};

// Writes the Zahlungen row and its Verwendungszweck row in one transaction of
// the workspace the file is open in; on any failure neither row stays and the
// message is the step's text with the engine's error.
Auftragsergebnis ZahlungsauftragSchreiben(jet::Database& datenbank, const Zahlungsauftrag& auftrag,
                                          Zahlungsprogramm programm);

// The message form of the exports: the step's text, a blank line, "Fehler: "
// and the number, "Beschreibung: " and the engine's text, lines joined by CR.
QString Fehlertext(const QString& schritt, const std::exception& fehler);

} // namespace zarfin
