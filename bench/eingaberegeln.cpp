// The rules that read what users write, per call, as a painted table cell or an
// e-invoice's buyer calls them: readNumber over typed numbers and the buyer's
// address from a customer's free address lines (KäuferanschriftErmitteln, over
// a company file holding its settings), as many calls as the first argument
// says (10,000). Prints nanoseconds per call. Instructions per call: run it
// under callgrind with 1,000 and 3,000 calls and divide the difference of a
// function's inclusive Ir (callgrind_annotate --inclusive=yes) by 2,000, which
// leaves out what its first call sets up once.
#include "core/Feldwerte.h"
#include "database/HauptDatenbank.h"
#include "database/SchemaObjects.h"
#include "einvoice/KaeuferPartei.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace zarfin;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int aufrufe = argc > 1 ? std::atoi(argv[1]) : 10000;
    const QLocale de(QLocale::German, QLocale::Germany);
    const QStringList zahlen{"1.234,56", "12,5-", "abc", "5,-", "(3,00)", "0,125"};
    QElapsedTimer uhr;
    uhr.start();
    double summe = 0;
    for (int i = 0; i < aufrufe; ++i) summe += input::readNumber(zahlen[i % zahlen.size()], de).value_or(0);
    std::printf("readNumber: %.0f ns per call (%d calls, sum %.2f)\n", double(uhr.nsecsElapsed()) / aufrufe, aufrufe, summe);

    QTemporaryDir dir;
    HauptDatenbank = HauptArbeitsbereich.CreateDatabase(dir.filePath("ZARFIN.MDB"));
    database::appendTable(HauptDatenbank, *database::companySchema().table("Einstellungen"));
    EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
    EinstellungenSatz.setIndex("PrimaryKey");
    const QList<QStringList> anschriften{{"Firma", "Muster GmbH", "Ring 1", "10115 Berlin", ""},
                                         {"", "Muster B.V.", "Damrak 1", "NL-1012 LG Amsterdam", ""},
                                         {"", "Muster Ltd", "10 Downing Street", "London SW1A 2AA", "Großbritannien"}};
    QList<Feldwerte> kunden;
    for (const QStringList& zeilen : anschriften) {
        Feldwerte kunde;
        for (int i = 0; i < zeilen.size(); ++i) kunde.setzen("Adresse" + QString::number(i + 1), zeilen[i]);
        kunden << kunde;
    }
    uhr.restart();
    qsizetype länge = 0;
    for (int i = 0; i < aufrufe; ++i) länge += KäuferanschriftErmitteln(kunden[i % kunden.size()], {}).PLZ.size();
    std::printf("KäuferanschriftErmitteln: %.0f ns per call (%d calls, %lld postcode characters)\n",
                double(uhr.nsecsElapsed()) / aufrufe, aufrufe, qint64(länge));
    EinstellungenSatz.Close();
    HauptDatenbank.Close();
    return 0;
}
