// A small company file for grid tests: Kunden (search names with umlauts and an
// apostrophe, a negative open amount) and Vorgang with document dates, joined by
// KundenNr; a table with odd field names. Header only: include it where the
// engine is linked.
#pragma once

#include "platform/jet/Workspace.h"

#include <QDate>

namespace zarfin::test {

inline jet::Database gridTabellen(const QString& path) {
    using namespace jet;
    Database db = DBEngine::Workspaces(0).CreateDatabase(path);
    auto table = [&](const QString& name, const QList<std::tuple<QString, int, long>>& fields, const QString& key) {
        TableDef t = db.CreateTableDef(name);
        for (const auto& [field, type, size] : fields) {
            Field f = t.CreateField(field, type, size);
            if (type == dbText || type == dbMemo) f.setAllowZeroLength(true);
            t.Fields().Append(f);
        }
        Index pk = t.CreateIndex("PrimaryKey");
        pk.setPrimary(true);
        pk.Fields().Append(pk.CreateField(key));
        t.Indexes().Append(pk);
        db.TableDefs().Append(t);
    };
    table("Kunden", {{"OPKontoNr", dbText, 10}, {"Suchname", dbText, 40}, {"OPBetrag", dbCurrency, 0}, {"KreditLimit", dbLong, 0},
                     {"Aktiv", dbBoolean, 0}, {"Bemerkung", dbMemo, 0}}, "OPKontoNr");
    table("Vorgang", {{"Nummer", dbLong, 0}, {"IdentNr", dbText, 20}, {"KundenNr", dbText, 10}, {"VorgangsDatum", dbDate, 0},
                      {"GesamtNetto", dbCurrency, 0}}, "Nummer");
    const QVariantList kunden[] = {
        {"10001", "Müller GmbH", -12.5, 1000, true, "erster"},  {"10002", "Mümmel KG", 100.0, 500, false, ""},
        {"10003", "Meier", 0.0, 0, true, ""},                   {"10004", "O'Brien Ltd", 20.25, 100, true, ""},
        {"10005", "Abel & Söhne", 7.25, 200, false, "letzter"},
    };
    for (const QVariantList& k : kunden)
        db.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, OPBetrag, KreditLimit, Aktiv, Bemerkung) VALUES (?, ?, ?, ?, ?, ?)", 0, k);
    const QVariantList vorgänge[] = {
        {1, "R-1", "10001", QDate(2024, 3, 12), 100.0}, {2, "R-2", "10002", QDate(2024, 3, 12), -50.0},
        {3, "R-3", "10001", QDate(2024, 3, 13), 75.5},  {4, "A-4", "10005", QDate(2024, 4, 1), 10.0},
    };
    for (const QVariantList& v : vorgänge)
        db.Execute("INSERT INTO Vorgang (Nummer, IdentNr, KundenNr, VorgangsDatum, GesamtNetto) VALUES (?, ?, ?, ?, ?)", 0, v);
    return db;
}

// The table "Lfd Liste" with field names a layout may hold but SQL cannot take
// bare: "Lfd Nr" (a blank) and "Preis]alt" (a bracket), and Name.
inline void namenTabelle(jet::Database& db) {
    using namespace jet;
    TableDef t = db.CreateTableDef("Lfd Liste");
    t.Fields().Append(t.CreateField("Lfd Nr", dbLong, 0));
    t.Fields().Append(t.CreateField("Preis]alt", dbCurrency, 0));
    t.Fields().Append(t.CreateField("Name", dbText, 20));
    db.TableDefs().Append(t);
    const QVariantList zeilen[] = {{1, 30.0, "Anna"}, {2, 10.5, "Bert"}, {12, 20.0, "Cora"}, {3, 15.0, "Dora"}};
    for (const QVariantList& z : zeilen) db.Execute("INSERT INTO [Lfd Liste] VALUES (?, ?, ?)", 0, z);
}

} // namespace zarfin::test
