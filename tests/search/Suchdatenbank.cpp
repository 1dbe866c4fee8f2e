/*
 * Builds a small company file in the test's temporary folder, fills in the articles and opens it
 * through the program's global database objects. The code under test reads these globals, so they
 * are set before a test and emptied after it. Customers are added on request, and a helper reads
 * one column of a query as a list.
 */
#include "Suchdatenbank.h"

#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "database/Schema.h"
#include "database/SchemaObjects.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"

namespace zarfin::test {

void Suchdatenbank::SetUp() {
    GlobalerOrdner = dir.path() + '/';
    LokalerOrdner = dir.path() + '/';
    const QString pfad = dir.file("ZARFIN.MDB");
    jet::Database db = HauptArbeitsbereich.CreateDatabase(pfad);
    for (const char* tabelle : {"Einstellungen", "Artikel", "Kunden", "Textbausteine", "Filtervorlagen", "ProtokollArtikel",
                                "Vorgang", "Vorgangszeilen"})
        database::appendTable(db, *database::companySchema().table(tabelle));
    // Prices and names serve the searches: 10 and 20.5 are the exact ends of the tested range, 5
    // and 30 lie outside it, and two names hold an apostrophe and "50%_".
    const QVariantList artikel[] = {
        {"A-100", "Schraube", 10.0, "Schraube M4"},     {"A-200", "Mutter", 20.5, "Mutter M4"},
        {"A-300", "O'Neill Dübel", 15.25, "Dübel 6mm"}, {"A-400", "Rabatt 50%_Set", 30.0, "Set"},
        {"A-500", "Scheibe", 5.0, "Scheibe"},
    };
    for (const QVariantList& a : artikel)
        db.Execute("INSERT INTO Artikel (Nummer, Suchname, Preis, Bezeichnung) VALUES (?, ?, ?, ?)", 0, a);
    // The handle that created the file is closed before the file is opened again as the global
    // database.
    db.Close();
    HauptDatenbank = HauptArbeitsbereich.OpenDatabase(pfad);
    EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
    EinstellungenSatz.setIndex("PrimaryKey");
}

void Suchdatenbank::TearDown() {
    // The recordset goes before the database it belongs to. The checks let this run even if SetUp
    // stopped halfway.
    if (EinstellungenSatz.isOpen()) EinstellungenSatz.Close();
    EinstellungenSatz = jet::Recordset();
    if (HauptDatenbank.isOpen()) HauptDatenbank.Close();
    HauptDatenbank = jet::Database();
}

QStringList Suchdatenbank::nummern(const QString& sql, const QString& feld) const {
    QStringList werte;
    jet::Recordset satz = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
    for (; !satz.Eof(); satz.MoveNext()) werte << satz.value(feld).toString();
    satz.Close();
    return werte;
}

void Suchdatenbank::kundenAnlegen(int anzahl) {
    static const char* orte[] = {"Berlin", "Bremen", "Köln", "München", "Hamburg"};
    static const char* arten[] = {"K", "L", "B", "V", "K"};
    // One transaction spans all the inserts, so a large number of customers is not committed row
    // by row.
    database::Transaktion transaktion;
    // Town and kind follow from i % 5: customer 1 is K000001 from Bremen with kind L and amount 1.
    // The amount starts again at 0 with customer 1000.
    for (int i = 1; i <= anzahl; ++i)
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, OPKontoArt, OPBetrag) VALUES (?, ?, ?, ?, ?)", 0,
                               {QString("K%1").arg(i, 6, 10, QChar('0')), QString("Kunde %1").arg(i), orte[i % 5], arten[i % 5],
                                double(i % 1000)});
    transaktion.commit();
}

} // namespace zarfin::test
