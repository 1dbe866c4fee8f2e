// The program's folder is the group's folder (sticky, so that b cannot replace the
// program itself): b puts a Qt plugin into "imageformats" there, or a qt.conf that
// points Qt at a plugin folder of his. a's program, started there, loads neither and
// starts as it always does.
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace zarfin {
namespace {

class Programmordner : public ::testing::Test {
protected:
    void SetUp() override {
        test::UnixbenutzerOderÜberspringen(benutzer, ordner);
        if (IsSkipped()) return;
        test::Zuweisen(ordner->pfad(), 0, benutzer->team, 01770);
        // The program folder as an installation has it: the program, the template,
        // the pictures and the default reports, root's.
        const QString quelle = QFileInfo(QStringLiteral(ZARFIN_PROGRAMM)).path();
        for (const char* name : {"zarfin", "ZARF.MDB"})
            ASSERT_TRUE(QFile::copy(quelle + '/' + name, ordner->datei(name))) << name;
        for (const char* name : {"Grafik", "Standardreports"}) {
            ASSERT_TRUE(QDir(ordner->pfad()).mkdir(name));
            for (const QString& datei : QDir(quelle + '/' + name).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(quelle + '/' + name + '/' + datei, ordner->datei(QString(name) + '/' + datei)));
        }
        marke = ordner->datei("geladen.txt");
    }

    // b puts his plugin into `unterordner` (made where missing) below `wurzel`; its
    // bytes are read first, as the build folder may be closed to b.
    void modulAblegen(const QString& wurzel, const QString& unterordner) {
        QFile modul(QStringLiteral(ZARFIN_FREMDMODUL));
        ASSERT_TRUE(modul.open(QIODevice::ReadOnly)) << modul.fileName().toStdString();
        const QByteArray bytes = modul.readAll();
        test::AlsBenutzer als(benutzer->b, 002);
        ASSERT_TRUE(QDir(wurzel).mkpath(unterordner));
        QFile abgelegt(wurzel + '/' + unterordner + "/libqfremd.so");
        ASSERT_TRUE(abgelegt.open(QIODevice::WriteOnly) && abgelegt.write(bytes) == bytes.size() &&
                    abgelegt.setPermissions(abgelegt.permissions() | QFileDevice::ExeOwner))
            << abgelegt.fileName().toStdString();
    }

    // a starts the program there and ends it once it has shown its main window and
    // opened the company file; whether it got that far.
    ::testing::AssertionResult starten() {
        QProcess programm;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert("QT_QPA_PLATFORM", "offscreen");
        umgebung.insert("ZARFIN_FREMDMODUL_MARKE", marke);
        umgebung.insert("HOME", ordner->pfad());
        umgebung.remove("XDG_RUNTIME_DIR");
        umgebung.remove("QT_PLUGIN_PATH");
        programm.setProcessEnvironment(umgebung);
        programm.setWorkingDirectory(ordner->pfad());
        programm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const test::Unixbenutzer a = benutzer->a;
        programm.setChildProcessModifier([a] { test::BenutzerWerden(a, 007); });
        programm.start(ordner->datei("zarfin"), {});
        if (!programm.waitForStarted()) return ::testing::AssertionFailure() << "not started";
        const bool offen = QTest::qWaitFor(
            [&] { return QFile::exists(ordner->datei("ZARFIN.ldb")) || programm.state() != QProcess::Running; }, 60000);
        const bool lief = programm.state() == QProcess::Running;
        programm.kill();
        programm.waitForFinished();
        if (!offen) return ::testing::AssertionFailure() << "the company file was not opened within a minute";
        if (!lief) return ::testing::AssertionFailure() << "ended before it opened the company file, exit " << programm.exitCode();
        return ::testing::AssertionSuccess();
    }

    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    QString marke;
};

TEST_F(Programmordner, APluginOfAnotherUserBesideTheProgramIsNotLoaded) {
    modulAblegen(ordner->pfad(), "imageformats");
    EXPECT_TRUE(starten());
    EXPECT_FALSE(QFile::exists(marke)) << "loaded by the user ids " << test::LesenAls(benutzer->a, marke);
    EXPECT_TRUE(QFile::exists(ordner->datei("ZARFIN.MDB")));
}

// Qt's own plugins stay in use (the platform plugin among them): b's qt.conf points
// at a folder that has them and his plugin beside them.
TEST_F(Programmordner, AQtConfOfAnotherUserBesideTheProgramChangesNothing) {
    const QString seine = ordner->datei("seine");
    modulAblegen(seine, "imageformats");
    {
        test::AlsBenutzer als(benutzer->b, 002);
        ASSERT_TRUE(QFile::link(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms", seine + "/platforms"));
        QFile conf(ordner->datei("qt.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly) &&
                    conf.write("[Paths]\nPrefix=" + QFile::encodeName(seine) + "\nPlugins=" + QFile::encodeName(seine) + "\n") > 0);
    }
    EXPECT_TRUE(starten());
    EXPECT_FALSE(QFile::exists(marke)) << "loaded by the user ids " << test::LesenAls(benutzer->a, marke);
}

} // namespace
} // namespace zarfin
