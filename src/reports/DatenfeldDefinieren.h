// How database values become report variables and fields: the type codes,
// the two number forms, samples for the definition pass, the general
// variables every output defines and the caller's extra variables.
#pragma once

#include "platform/jet/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace zarfin {

// One extra report variable of a caller; entries count from index 1.
struct AusgabeVariable {
    QString Name;
    QVariant Wert;
    long Typ = 0;   // 0 marks an empty entry
};
using AusgabeVariablen = QList<AusgabeVariable>;

// " 12.5": "." as decimal point, no grouping, a blank before a number that is not negative.
QString FesteForm(double wert);
// "12,5": the plain conversion under the regional settings.
QString GebietsForm(double wert);
// Days since 30 December 1899, the time of day as fraction.
double Tageszahl(const QDateTime& wert);
// Today's day number taken through single precision, fixed form: the sample of dates.
QString HeutigeTageszahl();

enum class Durchgang {
    Werte,     // actual values, no question to the engine (general variables)
    Muster,    // sample values (definition pass)
    Druck,     // actual values of names the project uses (print pass)
};

// Defines one recordset field as a variable or a field of the job. bildHandle
// is the picture of the current row for long-binary fields.
void DatenfeldDefinieren(long job, const QString& name, const jet::Field& feld, bool alsFeld, Durchgang durchgang,
                         long bildHandle = 0, bool vierBildnamen = false);

// The general variables: company texts, the seller ("Absender."), "Allgemeines."
// with the rate of each VAT key ("Allgemeines.UStSatz1"), the transaction-print
// start values and watermark in transaction mode, then the caller's entries
// (extended by AusgabeVariablenDefinieren).
void AllgemeineVariablenDefinieren(long job, AusgabeVariablen& variablen);
void AusgabeVariablenDefinieren(AusgabeVariablen& variablen);

// The revenue accounts of the articles of a transaction's lines, each once, "," between.
void FibuKontenErmitteln(QString& Konten, jet::Recordset& Zeilen);

// A picture the program holds as bytes of a picture file, registered with the
// engine for this print; 0 when there is none.
long BildHandle(const QVariant& grafik);
void BildHandlesFreigeben();

} // namespace zarfin
