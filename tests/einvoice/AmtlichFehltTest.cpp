// Without the official judges the run names what it left out and why: a test
// that needs them skips, a judgement inside a test is written down as skipped,
// and a test program all of whose tests skipped ends as skipped, not passed
// (tests/support/Übersprungen.h). Each run is a process of this program with
// no shared folder, which writes into a folder of its own.
#include "einvoice/firma/EinvoiceFirma.h"
#include "support/GeteilteDaten.h"
#include "support/Helferprozess.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace zarfin::test {
namespace {

struct Lauf {
    int status = -1;
    QStringList notiert;
};

Lauf ohneGeteiltenOrdner(const QString& filter) {
    TempDir liste;
    QProcessEnvironment umgebung = HelferUmgebung();
    umgebung.remove("ZARFIN_SHARED");
    umgebung.insert("ZARFIN_UEBERSPRUNGEN", liste.path());
    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=" + filter, "--gtest_also_run_disabled_tests"});
    EXPECT_TRUE(p.waitForFinished(60000));
    Lauf lauf{p.exitCode(), {}};
    for (const QString& datei : QDir(liste.path()).entryList(QDir::Files))
        lauf.notiert += QString::fromUtf8(liste.read(datei)).split('\n', Qt::SkipEmptyParts);
    lauf.notiert.sort();
    return lauf;
}

TEST(AmtlichFehlt, DISABLED_Test) {
    ZARFIN_GETEILT_NOETIG(geteilteDatei("validation/einvoice/validate.sh"));
}

TEST(AmtlichFehlt, DISABLED_Urteil) {
    EXPECT_FALSE(AmtlichUrteilen(testData("einvoice/gibt-es-nicht.xml"), "xrechnung"));
}

TEST(AmtlichFehlt, NurÜbersprungenHeißtÜbersprungen) {
    const Lauf lauf = ohneGeteiltenOrdner("AmtlichFehlt.DISABLED_Test");
    EXPECT_EQ(lauf.status, 77);
    EXPECT_EQ(lauf.notiert, QStringList{"AmtlichFehlt.DISABLED_Test\t" + geteiltFehlt({})});
}

TEST(AmtlichFehlt, DasUrteilImBestandenenTestWirdGenannt) {
    const Lauf lauf = ohneGeteiltenOrdner("AmtlichFehlt.DISABLED_*");
    EXPECT_EQ(lauf.status, 0);
    EXPECT_EQ(lauf.notiert, (QStringList{"AmtlichFehlt.DISABLED_Test\t" + geteiltFehlt({}),
                                         "AmtlichFehlt.DISABLED_Urteil (amtliche Prüfung xrechnung)\t" +
                                             geteiltFehlt({})}));
}

} // namespace
} // namespace zarfin::test
