// Serial invoices: one stored invoice (the template) copied for each chosen
// customer, header and lines as stored, with the customer, date, subject and
// new numbers of its own and nothing posted, taken over or exported. The run
// is one database transaction; the copies keep the template's totals.
#pragma once

#include "transactions/Sammelrechnung.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zarfin {

// The customers a serial invoice can go to, and the invoices that can be its template.
inline const QString SerienKundenBasis = QStringLiteral("SELECT * FROM Kunden");
inline const QString SerienKundenBedingung = QStringLiteral("OPKontoArt = 'K' OR OpKontoArt = 'B'");
inline const QString SerienVorlagenSQL =
    QStringLiteral("SELECT Vorgang.*, Suchname FROM Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = "
                   "Vorgang.KundenNr WHERE Vorgang.Vorgangsart = 'R'");

// The customer list's query without its order: the fixed condition, then the
// grid's filter row and the F3 search's condition when there are any.
QString SerienKundenSQL(const QString& filter, const QString& suchsql);

struct Serienangaben {
    qint32 vorlage = 0; // Nummer of the template
    QDate datum;        // an invalid date means today
    QString betreff;
};

// Copies the template for each customer number in turn. A template that is not
// stored gives the message "Fehler beim Lesen des Kopier-Vorgangs!" and writes
// nothing; a failed store rolls every copy back and gives the template's kind's
// number setting its value from before the run.
Rechnungslauf SerienrechnungenErzeugen(const QList<QString>& kunden, const Serienangaben& angaben);

// The question before a run for `anzahl` customers.
QString SerienrechnungFrage(int anzahl);

} // namespace zarfin
