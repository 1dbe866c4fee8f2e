#include "support/Übersprungen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>

namespace zarfin::test {

namespace {

// A left-out check that could not be written down: the run must not end as if all ran.
bool nichtNotiert = false;

QString name(const ::testing::TestInfo& test) {
    return QString::fromUtf8(test.test_suite_name()) + u'.' + QString::fromUtf8(test.name());
}

void notieren(const QString& was, const QString& warum) {
    const QString ordner = qEnvironmentVariable("ZARFIN_UEBERSPRUNGEN");
    if (ordner.isEmpty()) return;
    QFile datei(QDir(ordner).filePath(QString::number(QCoreApplication::applicationPid()) + ".txt"));
    const QString grund = warum.simplified();
    const QByteArray zeile = (was + u'\t' + (grund.isEmpty() ? u"ohne Angabe"_qs : grund) + u'\n').toUtf8();
    if (datei.open(QIODevice::WriteOnly | QIODevice::Append) && datei.write(zeile) == zeile.size()) return;
    // A listener may not fail a test; the run's exit status tells it.
    std::cerr << "übersprungene Prüfung nicht notiert in " << datei.fileName().toStdString() << ": "
              << datei.errorString().toStdString() << std::endl;
    nichtNotiert = true;
}

// At the test's end, not at its skip: GoogleTest reports a part's result while it
// holds the lock that asking for the running test takes.
class Übersprungene : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const ::testing::TestResult& ergebnis = *test.result();
        if (!ergebnis.Skipped()) return;
        for (int i = 0; i < ergebnis.total_part_count(); ++i)
            if (ergebnis.GetTestPartResult(i).skipped())
                notieren(name(test), QString::fromUtf8(ergebnis.GetTestPartResult(i).message()));
    }
};

} // namespace

void ÜbersprungNotieren(const QString& warum, const QString& prüfung) {
    notieren(name(*::testing::UnitTest::GetInstance()->current_test_info()) + " (" + prüfung + ')', warum);
}

void ÜbersprungeneMelden() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Übersprungene);
}

int Laufergebnis(int ergebnis) {
    if (nichtNotiert) return 1;
    const ::testing::UnitTest& lauf = *::testing::UnitTest::GetInstance();
    // A helper started by name whose filter names no test (it was renamed) has done nothing.
    if (GTEST_FLAG_GET(also_run_disabled_tests) && lauf.test_to_run_count() == 0) {
        std::cerr << "Kein Test passt zum Filter " << GTEST_FLAG_GET(filter) << std::endl;
        return 1;
    }
    return ergebnis == 0 && lauf.successful_test_count() == 0 && lauf.skipped_test_count() > 0 ? kÜbersprungen
                                                                                               : ergebnis;
}

} // namespace zarfin::test
