// The closing message of an import: counts, the first reasons by record, and
// the rest in the error log (as notes, every one of them).
#include "core/Importbilanz.h"
#include "platform/log/ErrorLog.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

TEST(Importbilanz, CountsTheFirstReasonsAndLogsAll) {
    Importbilanz b(QStringLiteral("Testimport"));
    EXPECT_EQ(b.Meldung(), "0 Datensätze übernommen, 0 abgewiesen.");
    b.übernommen();
    EXPECT_EQ(b.Meldung(), "1 Datensatz übernommen, 0 abgewiesen.");
    b.übernommen(3);
    b.vermerkt(2, "gekürzt");
    for (int satz = 5; satz <= 11; ++satz) b.abgewiesen(satz, QStringLiteral("Grund %1").arg(satz));
    EXPECT_EQ(b.Abgewiesen(), 7);
    EXPECT_EQ(b.Meldung("Zeile"), "4 Datensätze übernommen, 7 abgewiesen.\r\r"
                                  "Zeile 2: gekürzt\rZeile 5: Grund 5\rZeile 6: Grund 6\rZeile 7: Grund 7\r"
                                  "Zeile 8: Grund 8\r… und 3 weitere (im Fehlerprotokoll).");
    const QList<errorlog::Entry> log = errorlog::entries();
    ASSERT_EQ(log.size(), 8);
    EXPECT_EQ(log.last().step, "Testimport");
    EXPECT_EQ(log.last().text, "Satz 11: Grund 11");
    EXPECT_EQ(log.last().level, errorlog::Level::Note);
}

// A large import logs its first reasons one by one and the rest as one line
// per kind, with the count and the first and last record, and says so.
TEST(Importbilanz, ALargeImportLogsTheRestByKind) {
    Importbilanz b(QStringLiteral("Testimport"));
    for (int satz = 1; satz <= 10000; ++satz) {
        if (satz % 2 == 0)
            b.abgewiesen(satz, QStringLiteral("Artikel %1 ist nicht gespeichert").arg(satz),
                         QStringLiteral("Artikel nicht gespeichert"));
        else if (satz % 5 == 0)
            b.vermerkt(satz, QStringLiteral("gekürzt"));
        else
            b.übernommen();
    }
    EXPECT_EQ(b.Abgewiesen(), 5000);
    EXPECT_TRUE(b.Meldung().endsWith("… und 5995 weitere (im Fehlerprotokoll: die ersten 50 einzeln, "
                                     "die übrigen nach Grund gezählt)."))
        << b.Meldung().toStdString();
    b.Meldung();
    const QList<errorlog::Entry> log = errorlog::entries();
    ASSERT_EQ(log.size(), 52) << "50 one by one and two kinds, written once";
    EXPECT_EQ(log[49].text, "Satz 84: Artikel 84 ist nicht gespeichert");
    EXPECT_EQ(log[50].text, "992 weitere Sätze (erster Satz 85, letzter Satz 9995): gekürzt");
    EXPECT_EQ(log[51].text, "4958 weitere Sätze (erster Satz 86, letzter Satz 10000): Artikel nicht gespeichert");
}

} // namespace
} // namespace zarfin
