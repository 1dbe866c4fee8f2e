// The commission keys stored as one whole, the agent filter matching literally,
// and the computed cells' texts.
#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "platform/grid/DatenArray.h"
#include "pricing/Provisionsschluessel.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "transactions/Belege.h"

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Covers the commission keys from the edited grid to the settings and the arrays in memory, then
// the list of agents with their keys and the texts of its computed cells. Saving takes the filled
// grid, writes a rate and a remark for each key and updates the arrays only once all of it has
// succeeded. The helper runs the query for a search text and keeps the order of the rows, so the
// expected lists check sorting as well as filtering.
struct Provisionen : Belege {
    QStringList zuordnungen(const QString& suche) {
        QStringList z;
        jet::Recordset rs = HauptDatenbank.OpenRecordset(ZuordnungenSQL(suche), jet::dbOpenDynaset, jet::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) z << rs.value("Vertreter").toString() + "/" + rs.value("Schlüssel").toString();
        return z;
    }
};

TEST_F(Provisionen, SpeichernSchreibtAlleSchlüsselUndDannDieArrays) {
    grid::DatenArray tabelle;
    SchlüsselTabelleFüllen(tabelle);
    // One row for each key from 0 to 199, so row and key number agree. Column 0 holds the remark,
    // column 1 the key and column 2 the rate.
    ASSERT_EQ(tabelle.Count(1), 200);
    EXPECT_EQ(tabelle.Value(199, 1).toInt(), 199);
    tabelle.setValue(3, 2, 2.5);
    tabelle.setValue(3, 0, "Außendienst");
    tabelle.setValue(199, 2, 7.0);
    ASSERT_TRUE(ProvisionsschlüsselSpeichern(tabelle));
    // Two settings for each of the 200 keys, the unedited ones included; the pattern matches rates
    // and remarks alike.
    EXPECT_EQ(anzahl("Einstellungen", "Einstellung LIKE 'VertreterProvision*'"), 400);
    // Stored as text with a decimal comma, which the loading further down has to turn back into
    // 2.5.
    EXPECT_EQ(EinstellungLesen("VertreterProvision3:"), "2,5");
    EXPECT_EQ(EinstellungLesen("VertreterProvisionBemerkung3:"), "Außendienst");
    EXPECT_FLOAT_EQ(ProvisionsSätze[3], 2.5f);
    EXPECT_EQ(ProvisionsBemerkungen[3], "Außendienst");
    // The database opening reads the rates back as stored.
    ProvisionsSätze = {};
    FirmenEinstellungenLaden({[](const QString& k, const QString& v) { return EinstellungLesen(k, v); },
                              [](const QString&, const QString&) {}, [] {}});
    EXPECT_FLOAT_EQ(ProvisionsSätze[3], 2.5f);
    EXPECT_FLOAT_EQ(ProvisionsSätze[199], 7.0f);
}

TEST_F(Provisionen, FehlerMittendrinLässtAllesWieEsWar) {
    grid::DatenArray tabelle;
    SchlüsselTabelleFüllen(tabelle);
    tabelle.setValue(3, 2, 2.5);
    tabelle.setValue(150, 2, 9.0);
    // Makes the insert for key 150 fail in the middle of the save. The edit of key 3 must then
    // leave no trace either, neither in the table nor in the array.
    einfügenScheitertBei(firma, "Einstellungen", "NEW.Einstellung = 'VertreterProvision150:'");
    ErwarteteFehlerprotokollEinträge(1);
    EXPECT_FALSE(ProvisionsschlüsselSpeichern(tabelle));
    EXPECT_EQ(anzahl("Einstellungen", "Einstellung LIKE 'VertreterProvision*'"), 0);
    EXPECT_FLOAT_EQ(ProvisionsSätze[3], 0);
}

TEST_F(Provisionen, FilterTrifftDenTextWörtlich) {
    // The names contain the wildcards of both LIKE dialects, % and _ as well as * and ?, and an
    // apostrophe that would end an SQL string early.
    const struct {
        const char* nr;
        const char* name;
    } vertreter[] = {{"V1", "Maier"}, {"V2", "100% Plan_B"}, {"V3", "O'Neil*"}, {"V4", "Plan?"}};
    for (const auto& v : vertreter) einfügen("Kunden", {{"OPKontoNr", v.nr}, {"Suchname", v.name}, {"OPKontoArt", "V"}});
    // Inserted out of order; the list has to come back sorted by agent and then by key.
    for (const auto& [v, p] : std::initializer_list<std::pair<const char*, int>>{{"V2", 5}, {"V1", 7}, {"V1", 2}, {"V3", 1}, {"V4", 3}})
        einfügen("VertreterSchlüssel", {{"VertreterNr", v}, {"Provision", p}});
    EXPECT_EQ(zuordnungen(""), (QStringList{"V1/2", "V1/7", "V2/5", "V3/1", "V4/3"}));
    // Each special character may find only the name that contains it. "0_" finds nothing: as a
    // wildcard the underscore would match the "00" in "100% Plan_B", but taken literally that pair
    // doesn't occur.
    const struct {
        const char* suche;
        QStringList treffer;
    } fälle[] = {{"ai", {"V1/2", "V1/7"}}, {"%", {"V2/5"}}, {"_", {"V2/5"}}, {"*", {"V3/1"}},
                 {"'", {"V3/1"}},          {"?", {"V4/3"}}, {"0_", {}},         {"xyz", {}}};
    for (const auto& f : fälle) EXPECT_EQ(zuordnungen(QString::fromUtf8(f.suche)), f.treffer) << f.suche;
}

TEST_F(Provisionen, BerechneteZellen) {
    einfügen("Kunden", {{"OPKontoNr", "V1"}, {"Suchname", "Maier"}, {"OPKontoArt", "V"}});
    einfügen("Kunden", {{"OPKontoNr", "K1"}, {"Suchname", "Kunde"}, {"OPKontoArt", "K"}});
    const QHash<QString, QString> v = VertreterLesen();
    EXPECT_EQ(VertreterSuchname(v, "V1"), "Maier");
    // The account exists but is of kind K, so it isn't among the agents read and counts as
    // missing. An empty cell stays empty instead.
    EXPECT_EQ(VertreterSuchname(v, "K1"), "fehlt");
    EXPECT_EQ(VertreterSuchname(v, QVariant()), "");
    // Gives half the key number as the rate, so key 3 shows 1,5. It would answer for 250 and -1
    // too; "fehlt" there shows that the range is checked apart from the rate function.
    const auto satz = [](int n) { return QVariant(n * 0.5); };
    EXPECT_EQ(SchlüsselProzent(3, satz), "1,5");
    EXPECT_EQ(SchlüsselProzent(0, satz), "0");
    EXPECT_EQ(SchlüsselProzent(250, satz), "fehlt");
    EXPECT_EQ(SchlüsselProzent(-1, satz), "fehlt");
    EXPECT_EQ(SchlüsselProzent(QVariant(), satz), "");
}

} // namespace
