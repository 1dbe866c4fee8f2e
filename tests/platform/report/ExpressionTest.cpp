/*
 * Checks the report expression language: parse() turns text into an Expression, and evaluate()
 * works it out against a Scope that supplies field values and the page number. A fixed scope
 * stands in for a running print, so each expression has one known German text as its result. Parse
 * errors are reported through valid() and error(), without evaluating anything.
 */
#include "platform/report/Expression.h"

#include <gtest/gtest.h>

namespace zarfin::report {
namespace {

class Werte final : public Scope {
public:
    // Values arrive as text together with a type: a decimal comma, leading blanks, "F" for no, and
    // dates as day numbers, where 45322 is 31.01.2024. An unknown name gives nullopt, which an
    // expression shows as no text.
    std::optional<Value> lookup(const QString& name) const override {
        if (name == "Artikel.Bezeichnung") return Value::fromDefinition("Schraube M4", typ::Text);
        if (name == "Artikel.VK1") return Value::fromDefinition("1234,5", typ::Zahl);
        if (name == "Artikel.Menge") return Value::fromDefinition(" 3", typ::Zahl);
        if (name == "Vorgang.Datum") return Value::fromDefinition(" 45322", typ::Datum);
        if (name == "Vorgang.OhneDatum") return Value::fromDefinition(" 1E+100", typ::Datum);
        if (name == "Kunden.Aktiv") return Value::fromDefinition("F", typ::JaNein);
        if (name == "Formulartexte.Kopf") return Value::fromDefinition("{\\rtf1{\\fonttbl{\\f0 Arial;}}Gr\\'f6\\'dfe\\par Zeile}", typ::Rtf);
        return std::nullopt;
    }
    int page() const override { return 2; }
};

TEST(Ausdruck, WertetAusUndFormatiertDeutsch) {
    // Arithmetic works on the values, not their texts: 1234,5 times 3 is 3703,5, and day 45322
    // plus 14 is 14.02.2024. Runden takes a half away from zero, so -0.125 becomes -0,13.
    const struct { const char* ausdruck; const char* text; } fälle[] = {
        {"Artikel.Bezeichnung", "Schraube M4"},
        {"\"Nr. \" + Text(Artikel.Menge)", "Nr. 3"},
        {"Artikel.VK1 * Artikel.Menge", "3703,5"},
        {"Betrag(Artikel.VK1)", "1.234,50"},
        {"Format(Artikel.VK1, \"0.0\")", "1234,5"},
        {"Datum(Vorgang.Datum)", "31.01.2024"},
        {"Format(Vorgang.Datum + 14, \"dd.mm.yyyy\")", "14.02.2024"},
        {"Datum(Vorgang.OhneDatum)", ""},
        {"Wenn(Leer(Vorgang.OhneDatum), \"offen\", \"fest\")", "offen"},
        {"Wenn(Kunden.Aktiv, \"ja\", \"nein\")", "nein"},
        {"Wenn(Artikel.Menge >= 3 Und Nicht Kunden.Aktiv, \"x\", \"y\")", "x"},
        {"\"Seite \" & Seite()", "Seite 2"},
        {"Unbekannt.Name", ""},
        {"Formulartexte.Kopf", "Größe\nZeile"},
        {"Links(\"Zarfin\", 3) + Rechts(\"Zarfin\", 2)", "Zarin"},
        {"\"Er sagte \"\"ja\"\"\"", "Er sagte \"ja\""},
        {"Runden(238 * 0.505, 2) & \" \" & Runden(-0.125, 2)", "120,19 -0,13"},
    };
    Werte werte;
    for (const auto& f : fälle) {
        const Expression e = Expression::parse(QString::fromUtf8(f.ausdruck));
        ASSERT_TRUE(e.valid()) << f.ausdruck << ": " << e.error().toStdString();
        EXPECT_EQ(e.evaluate(werte).toText(), QString::fromUtf8(f.text)) << f.ausdruck;
    }
}

TEST(Ausdruck, FehlerWerdenDeutschGemeldetUndNamenGesammelt) {
    for (const char* falsch : {"(Artikel.VK1", "\"offen", "Artikel.VK1 +", "Unsinn(1)", "3 # 4"}) {
        const Expression e = Expression::parse(falsch);
        EXPECT_FALSE(e.valid()) << falsch;
        EXPECT_FALSE(e.error().isEmpty());
    }
    // Names are collected from the parsed text in order of appearance, from both branches of Wenn
    // and including sums, but without the function name itself.
    const Expression e = Expression::parse("Wenn(Kunden.Aktiv, Artikel.VK1, @Summe01)");
    EXPECT_EQ(e.names(), (QStringList{"Kunden.Aktiv", "Artikel.VK1", "@Summe01"}));
}

} // namespace
} // namespace zarfin::report
