// Captions users read for the company tables' fields.
#include "database/Feldbeschriftungen.h"

#include <gtest/gtest.h>

namespace {

TEST(Feldbeschriftungen, FieldsAreNamedAsUsersKnowThem) {
    struct Fall {
        const char* tabelle;
        const char* feld;
        const char* beschriftung;
    };
    for (const Fall& f : {Fall{"Kunden", "OPKontoNr", "Kunden-Nr"}, Fall{"Kunden", "Adresse1", "Adresse 1"},
                          Fall{"", "Kunden.BTX", "E-Mail"}, Fall{"", "Kunden.[SachktoForderung]", "Forderungskonto"},
                          Fall{"Kunden", "kreditlimit", "Kreditlimit"}, Fall{"Artikel", "Nummer", "Artikel-Nr"},
                          Fall{"Textbausteine", "Nummer", "Text-Nr"}, Fall{"Kunden", "VorgabeFaelligTage", "Ziel in Tagen"},
                          Fall{"Kunden", "Geändert_am", "Geändert am"}, Fall{"Kunden", "Eigenes_Feld", "Eigenes Feld"}})
        EXPECT_EQ(zarfin::Feldbeschriftung(QString::fromUtf8(f.tabelle), QString::fromUtf8(f.feld)),
                  QString::fromUtf8(f.beschriftung))
            << f.tabelle << "." << f.feld;
}

} // namespace
