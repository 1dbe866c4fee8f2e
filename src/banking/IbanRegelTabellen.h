// The tables of the IBAN rules that the bank-code file lacks, kept in the data
// file "IBANRegeln.txt" beside the program, so a new edition of the rules needs
// no code change. Lines separated by ";", "#" starts a remark:
//   G;bank code;account;new account;new account under 000501   rule 0005, table G
//   S;bank code                  rule 0005: accounts 0998000000 to 0999499999 refused
//   H;account range;bank code    rules 0031 to 0035, table H (first three digits)
//   N;28252760;bank code         rule 0050, the replacement bank code
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace zarfin {

struct IbanRegelTabellen {
    struct Ersatzkonto {
        QString neu;       // rule versions 000502 and 000503
        QString neu000501; // rule version 000501
    };
    // Table G by bank code and ten-digit account (ErsatzkontoSchlüssel).
    QHash<QString, Ersatzkonto> ersatzkonten;
    QSet<QString> gesperrt0005;
    QHash<int, QString> kontenkreise;
    QString nachfolge0050;
    // False when the file could not be read: the rules that need these tables
    // then form no IBAN rather than a wrong one.
    bool geladen = false;
};

QString ErsatzkontoSchlüssel(const QString& blz, const QString& konto);

// "IBANRegeln.txt" in the program folder.
QString IbanRegelDateiPfad();

// Reads the file; lines that are no row of the tables are passed over and
// logged, and so is a missing file.
IbanRegelTabellen IbanRegelTabellenLesen(const QString& pfad);

} // namespace zarfin
