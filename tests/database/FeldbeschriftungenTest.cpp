// Captions users read for the company tables' fields.
#include "database/Feldbeschriftungen.h"
#include "database/SchemaTables.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(Feldbeschriftungen, FieldsAreNamedAsUsersKnowThem) {
    struct Fall {
        const char* tabelle;
        const char* feld;
        const char* beschriftung;
    };
    // The table may be passed separately or as a prefix of the field, with or without brackets,
    // and "kreditlimit" shows that a lower-case name still gets its caption. "Nummer" depends on
    // the table: "Artikel-Nr" for Artikel, "Text-Nr" for Textbausteine. Underscores come out as
    // spaces.
    for (const Fall& f : {Fall{"Kunden", "OPKontoNr", "Kunden-Nr"}, Fall{"Kunden", "Adresse1", "Adresse 1"},
                          Fall{"", "Kunden.BTX", "E-Mail"}, Fall{"", "Kunden.[SachktoForderung]", "Forderungskonto"},
                          Fall{"Kunden", "kreditlimit", "Kreditlimit"}, Fall{"Artikel", "Nummer", "Artikel-Nr"},
                          Fall{"Textbausteine", "Nummer", "Text-Nr"}, Fall{"Kunden", "VorgabeFaelligTage", "Ziel in Tagen"},
                          Fall{"Kunden", "Geändert_am", "Geändert am"}, Fall{"Kunden", "Eigenes_Feld", "Eigenes Feld"}})
        EXPECT_EQ(zarfin::Feldbeschriftung(QString::fromUtf8(f.tabelle), QString::fromUtf8(f.feld)),
                  QString::fromUtf8(f.beschriftung))
            << f.tabelle << "." << f.feld;
}

// The search dialog lists every field of a table by its caption: a field named
// in joined words ("TolvuExport", "Netto2") needs one the user reads.
TEST(Feldbeschriftungen, EveryFieldOfTheSearchedTablesHasACaption) {
    using namespace zarfin::database;
    using namespace zarfin::database::tables;
    // Matches a small letter followed by a capital or digit, as in "uE" of "TolvuExport" or "o2"
    // of "Netto2", or two or more leading capitals followed by a small letter. Plain words and
    // names wholly in capitals, such as "BTX", do not match and may serve as their own caption.
    const QRegularExpression zusammengesetzt(QStringLiteral("[a-zäöüß][A-Z0-9]|^[A-Z]{2,}[a-z]"));
    QStringList ohne;
    for (const TableSpec& t : {kunden(), artikel(), textbausteine(), vorgang(), vorgangszeilen(), rechnungsbuch()})
        for (const auto& f : t.fields) {
            const QString titel = zarfin::Feldbeschriftung(t.name, f.name);
            // A caption equal to the field name is taken as a missing one. Names are collected
            // rather than failing at once, so one run reports the complete list.
            if (titel == f.name && zusammengesetzt.match(f.name).hasMatch()) ohne << t.name + "." + f.name;
        }
    EXPECT_TRUE(ohne.isEmpty()) << ohne.join(", ").toStdString();
}

} // namespace
