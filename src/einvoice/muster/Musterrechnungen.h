// Sample e-invoices for the acceptance checks and the tests: a company with
// complete e-invoice settings, its customers, and one invoice or credit note
// for each case the official rules look at (VAT categories, payment kinds,
// shipping, gross prices, down payment, special characters, ...), each
// calculated by the document engine as the transaction window would.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace zarfin {

struct Musterrechnung {
    QString Name;   // file-name stem, e.g. "gutschrift"
    qint32 Nummer = 0;
    // Settings the case needs while its XML is written (key, value); the
    // category keys "ZUGFeRDUStKategorie<k>" also set the shared category.
    QList<QPair<QString, QString>> Einstellungen;
};

// Writes the complete e-invoice settings, VAT keys, units and customers into
// the open company database, reopens it so that the shared settings follow,
// and stores the sample documents. Throws jet::JetError.
QList<Musterrechnung> MusterfirmaAnlegen();

// After MusterfirmaAnlegen: `anzahl` gross invoices, each with a total at 19 % and
// one at 7 % whose VAT is not their net times the rate, spread over the totals
// from 1,00 to 1000,00 that are so (about one in six at 19 %, one in fifteen at 7 %).
QList<Musterrechnung> BruttosummenAnlegen(int anzahl);

// Applies a case's settings; the returned guard restores the previous values.
class Mustereinstellungen {
public:
    explicit Mustereinstellungen(const Musterrechnung& fall);
    ~Mustereinstellungen();
    Mustereinstellungen(const Mustereinstellungen&) = delete;
    Mustereinstellungen& operator=(const Mustereinstellungen&) = delete;

private:
    QList<QPair<QString, QString>> vorher_;
};

// Exports document `nummer` with the invoice form of the report folder as the
// transaction window does: PDF/A-3 with its XML, named `datei` in `ordner`.
bool RechnungAlsPdfAusgeben(qint32 nummer, const QString& ordner, const QString& datei);

// The four profiles with the stem they get in file names and the judge
// profile of the official validation script.
struct Musterprofil {
    QString Version, Kürzel, Prüfprofil;
};
const QList<Musterprofil>& Musterprofile();

} // namespace zarfin
