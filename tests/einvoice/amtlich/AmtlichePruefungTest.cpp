// The official judges over every sample document in every profile, through the
// tool the acceptance checks run (erechnung_muster): no fatal rule fires. The
// PDF export embeds exactly the bytes of the XML. Each judge runs as its own
// CTest test (Java is slow to start), see CMakeLists.txt.
#include "support/GeteilteDaten.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zarfin::test {
namespace {

// The judges in the team's shared folder; without them the test is skipped,
// except under CI, where a missing folder is a fault of the set-up.
QString validierung() { return geteilteDatei("validation"); }

#define VALIDIERUNG_ODER_UEBERSPRINGEN() ZARFIN_GETEILT_NOETIG(geteilteDatei("validation/einvoice/validate.sh"))

struct Musterdatei {
    QString pfad, prüfprofil;
};

// Runs the tool and reads its "path TAB judge" lines.
QList<Musterdatei> musterErzeugen(const QString& ordner, bool pdf, bool bruttosummen = false) {
    QProcess tool;
    QStringList argumente{ordner};
    if (pdf) argumente << "--pdf";
    if (bruttosummen) argumente << "--bruttosummen";
    tool.start(qEnvironmentVariable("ERECHNUNG_MUSTER"), argumente);
    EXPECT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QList<Musterdatei> dateien;
    for (const QString& zeile : QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList teile = zeile.split('\t');
        EXPECT_EQ(teile.size(), 2) << zeile.toStdString();
        if (teile.size() == 2) dateien.append({teile[0], teile[1]});
    }
    return dateien;
}

struct Urteil {
    QStringList bestanden, fatal;
};

// The judge over the files; `nurSchema` leaves out the rule files.
Urteil urteilen(const QString& prüfprofil, const QStringList& dateien, bool nurSchema = false) {
    Urteil u;
    QProcess urteil;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    if (nurSchema) umgebung.insert("URTEIL_NUR_SCHEMA", "1");
    urteil.setProcessEnvironment(umgebung);
    urteil.start("bash", QStringList{qEnvironmentVariable("ERECHNUNG_URTEIL"), validierung(), prüfprofil} + dateien);
    EXPECT_TRUE(urteil.waitForFinished(300000));
    EXPECT_NE(urteil.exitCode(), 2) << urteil.readAllStandardError().toStdString();
    for (const QString& zeile : QString::fromUtf8(urteil.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList teile = zeile.split('\t');
        if (teile.value(0) == "RESULT" && teile.value(2) == "PASS") u.bestanden << teile.value(1);
        if (teile.value(1) == "fatal") u.fatal << QFileInfo(teile[0]).fileName() + ": " + teile.mid(2).join(" | ");
    }
    EXPECT_TRUE(u.fatal.isEmpty()) << u.fatal.join('\n').toStdString();
    EXPECT_EQ(u.bestanden.size(), dateien.size());
    return u;
}

// The files of one profile stem; `teil` of `teile` (from 1) when the judge is slow.
QStringList dateienVon(const QList<Musterdatei>& alle, const QString& kürzel, int teil = 1, int teile = 1) {
    QStringList dateien;
    for (const Musterdatei& d : alle)
        if (d.pfad.endsWith("." + kürzel + ".xml")) dateien << d.pfad;
    EXPECT_EQ(dateien.size(), 24) << "so viele Musterfälle hat die Musterfirma";
    QStringList teilmenge;
    for (qsizetype i = 0; i < dateien.size(); ++i)
        if (i % teile == teil - 1) teilmenge << dateien[i];
    return teilmenge;
}

void profilUrteilen(const QString& prüfprofil, const QString& kürzel, int teil = 1, int teile = 1) {
    TempDir dir;
    urteilen(prüfprofil, dateienVon(musterErzeugen(dir.path(), false), kürzel, teil, teile));
}

// The BASIC rules take about a second per file, so they judge the 2.1 files,
// in two halves side by side. A 2.0 file is its 2.1 twin with the other
// guideline identifier (BT-24), which the schema and the identifier check judge.
TEST(Amtlich, FacturXBasic21Teil1) {
    VALIDIERUNG_ODER_UEBERSPRINGEN();
    profilUrteilen("factur-x-basic", "2.1", 1, 2);
}

TEST(Amtlich, FacturXBasic21Teil2) {
    VALIDIERUNG_ODER_UEBERSPRINGEN();
    profilUrteilen("factur-x-basic", "2.1", 2, 2);
}

TEST(Amtlich, FacturXBasic20) {
    VALIDIERUNG_ODER_UEBERSPRINGEN();
    TempDir dir;
    const QStringList dateien = dateienVon(musterErzeugen(dir.path(), false), "2.0");
    for (const QString& datei : dateien) {
        QFile zwei0(datei), zwei1(datei.chopped(8) + ".2.1.xml");
        ASSERT_TRUE(zwei0.open(QIODevice::ReadOnly) && zwei1.open(QIODevice::ReadOnly));
        EXPECT_EQ(zwei0.readAll().replace("urn:zugferd.de:2p0:basic", "urn:factur-x.eu:1p0:basic"), zwei1.readAll())
            << datei.toStdString();
    }
    urteilen("factur-x-basic", dateien, true);
}

// Gross totals whose VAT no net times the rate gives, at 19 % and at 7 %, spread
// over 1,00 to 1000,00: the BASIC rules (with the EN 16931 rules) pass each.
TEST(Amtlich, FacturXBasicBruttosummen) {
    VALIDIERUNG_ODER_UEBERSPRINGEN();
    TempDir dir;
    QStringList dateien;
    for (const Musterdatei& d : musterErzeugen(dir.path(), false, true))
        if (d.pfad.endsWith(".2.1.xml")) dateien << d.pfad;
    ASSERT_EQ(dateien.size(), 20);
    EXPECT_TRUE(dateien.first().endsWith("/brutto_1.03_1.15.2.1.xml")) << dateien.first().toStdString();
    urteilen("factur-x-basic", dateien);
}

TEST(Amtlich, EN16931) {
    VALIDIERUNG_ODER_UEBERSPRINGEN();
    profilUrteilen("en16931", "2.1_EN_16931");
}

TEST(Amtlich, XRechnung) {
    VALIDIERUNG_ODER_UEBERSPRINGEN();
    profilUrteilen("xrechnung", "2.1_XRECHNUNG_3.0");
}

// Every PDF of the print routine carries its document's XML, byte for byte
// (pdfdetach runs four at a time).
TEST(Amtlich, PdfAnhang) {
    TempDir dir;
    const QList<Musterdatei> dateien = musterErzeugen(dir.path(), true);
    ASSERT_EQ(dateien.size(), 96);
    for (qsizetype ab = 0; ab < dateien.size(); ab += 4) {
        std::vector<std::unique_ptr<QProcess>> läufe;
        for (qsizetype i = ab; i < qMin(ab + 4, dateien.size()); ++i) {
            läufe.push_back(std::make_unique<QProcess>());
            läufe.back()->start("pdfdetach", {"-save", "1", "-o", dateien[i].pfad.chopped(4) + ".anhang",
                                              dateien[i].pfad.chopped(4) + ".pdf"});
        }
        for (auto& lauf : läufe) EXPECT_TRUE(lauf->waitForFinished(60000) && lauf->exitCode() == 0);
    }
    for (const Musterdatei& d : dateien) {
        QFile xml(d.pfad), anhang(d.pfad.chopped(4) + ".anhang");
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << d.pfad.toStdString();
        EXPECT_TRUE(anhang.open(QIODevice::ReadOnly)) << d.pfad.toStdString();
        EXPECT_EQ(anhang.readAll(), xml.readAll()) << d.pfad.toStdString();
    }
}

} // namespace
} // namespace zarfin::test
