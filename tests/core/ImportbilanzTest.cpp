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

} // namespace
} // namespace zarfin
