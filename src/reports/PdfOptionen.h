// The PDF options of the two settings sets, "Allgemein" for the ordinary PDF
// export and "Zusatz" for the additional PDF beside a transaction's print.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin {

// "Zusatz" or "Allgemein": the word that ends every key of the set.
QString PdfSatzwort(bool Zusatz);

// The entries of the version list; the stored value is an entry's index.
QStringList PdfVersionen();

struct PdfOptionenWerte {
    int Version = 7;   // -1: a stored value that names no entry
    QString Verfasser, Titel, Thema;
    int JpegQualität = 75;
};

PdfOptionenWerte PdfOptionenLesen(bool Zusatz);
void PdfOptionenSchreiben(bool Zusatz, const PdfOptionenWerte& Werte);

} // namespace zarfin
