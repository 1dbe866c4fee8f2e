// A print job against a CUPS scheduler of the test's own: one queue that takes
// jobs (and keeps their files), one that refuses them.
#include "platform/system/windows/PrinterJob.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QThread>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace zarfin;

namespace {

// Draws the one page that every test hands to printJob() as its callback. The result is false when
// the painter cannot begin or end on the printer.
bool eineSeite(QPrinter& p) {
    QPainter painter;
    if (!painter.begin(&p)) return false;
    painter.drawText(100, 100, QStringLiteral("Rechnung R-1"));
    return painter.end();
}

// Gives each test a private scheduler: SetUp writes its configuration into a temporary folder,
// starts it and points the CUPS client at its socket, and TearDown undoes this. The tests
// therefore do not depend on the queues of the machine.
class PrinterJob : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0 || !QFile::exists("/usr/sbin/cupsd")) GTEST_SKIP() << "a scheduler of our own needs root and cups-daemon";
        const passwd* lp = ::getpwnam("lp");
        ASSERT_NE(lp, nullptr);
        // The scheduler's folders must exist and belong to lp, the user its configuration names,
        // before it starts.
        for (const char* teil : {"root", "cache", "state", "spool", "log"}) {
            ASSERT_TRUE(QDir().mkpath(dir.file(teil)));
            ASSERT_EQ(::chown(QFile::encodeName(dir.file(teil)).constData(), lp->pw_uid, lp->pw_gid), 0);
        }
        // Processes running as lp must be able to pass through the folder, which belongs to the
        // test's user, to reach the subfolders.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        // PreserveJobFiles keeps the documents in the spool after printing, where the first test
        // counts them.
        dir.write("cupsd.conf", ("Listen " + dir.file("cups.sock") + "\nLogLevel warn\nWebInterface No\nBrowsing No\nPreserveJobFiles Yes\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n").toUtf8());
        // FileDevice permits the file: addresses that both queues print to.
        QByteArray files = "FileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
        for (const auto& [schlüssel, teil] : {std::pair{"ServerRoot", "root"}, {"CacheDir", "cache"}, {"StateDir", "state"},
                                             {"RequestRoot", "spool"}, {"TempDir", "spool"}, {"ErrorLog", "log/error_log"},
                                             {"AccessLog", "log/access_log"}, {"PageLog", "log/page_log"}})
            files += QByteArray(schlüssel) + ' ' + dir.file(teil).toUtf8() + '\n';
        dir.write("cups-files.conf", files);
        // The queues are read from ServerRoot at startup, so this is written first. Accepting No
        // is what makes Abweisend refuse its jobs.
        dir.write("root/printers.conf", "<DefaultPrinter Annimmt>\nDeviceURI file:/dev/null\nState Idle\nAccepting Yes\n"
                                        "Shared No\n</DefaultPrinter>\n<Printer Abweisend>\nDeviceURI file:/dev/null\n"
                                        "State Idle\nAccepting No\nShared No\n</Printer>\n");
        // With -f the scheduler stays in the foreground, so the QProcess holds the real process
        // and can end it.
        cupsd.start("/usr/sbin/cupsd", {"-f", "-c", dir.file("cupsd.conf"), "-s", dir.file("cups-files.conf")});
        ASSERT_TRUE(cupsd.waitForStarted());
        // A started process is not yet listening; this waits for the socket, at most 100 times 50
        // ms, about 5 seconds.
        for (int i = 0; i < 100 && !QFile::exists(dir.file("cups.sock")); ++i) QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(dir.file("cups.sock")));
        cupsSetServer(QFile::encodeName(dir.file("cups.sock")).constData());
    }
    // Also runs after a skipped SetUp, when no scheduler was started; waitForFinished() then
    // returns at once.
    void TearDown() override {
        cupsSetServer(nullptr);
        cupsd.terminate();
        cupsd.waitForFinished();
    }


    // Declared before the process, so the folder is destroyed after it.
    test::TempDir dir;
    QProcess cupsd;
};

} // namespace

// The printer that takes the job gets the pages; one that refuses it is named with
// the scheduler's reason: nothing counts as printed.
TEST_F(PrinterJob, OnlyAJobThePrinterTookCountsAsPrinted) {
    QPrinter annimmt;
    annimmt.setPrinterName("Annimmt");
    // If the queue had not been found, the printer would write a PDF itself and the test would
    // bypass the scheduler.
    ASSERT_EQ(annimmt.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(system::printJob(annimmt, eineSeite), QString());
    // CUPS names document files in the spool with a leading d and control files with c, so one
    // match means one document arrived.
    const QStringList aufträge = QDir(dir.file("spool")).entryList({"d*"}, QDir::Files);
    ASSERT_EQ(aufträge.size(), 1);
    EXPECT_TRUE(dir.read("spool/" + aufträge[0]).startsWith("%PDF")) << "the pages reached the scheduler";

    QPrinter abweisend;
    abweisend.setPrinterName("Abweisend");
    const QString abgewiesen = system::printJob(abweisend, eineSeite);
    EXPECT_TRUE(abgewiesen.startsWith("Der Drucker „Abweisend“ hat den Druckauftrag nicht angenommen: ")) << abgewiesen.toStdString();
    EXPECT_TRUE(abgewiesen.endsWith("\r\rBitte prüfen Sie den Drucker (eingeschaltet, Papier, Warteschlange freigegeben) "
                                    "oder wählen Sie einen anderen.")) << abgewiesen.toStdString();
}

// A printer the scheduler does not know, and any printer while no scheduler
// answers: told by the printer's name with what to do, never as a file without a name.
TEST_F(PrinterJob, AnUnknownPrinterOrNoSchedulerIsToldByName) {
    // The name goes to printJob() separately as well, because QPrinter does not take on the name
    // of a printer it cannot find.
    const auto drucken = [](const QString& name) {
        QPrinter drucker;
        // An empty name would switch QPrinter to PDF output instead of leaving the default
        // printer.
        if (!name.isEmpty()) drucker.setPrinterName(name);
        return system::printJob(drucker, eineSeite, name);
    };
    const QString unbekannt = drucken("Gibtsnicht");
    EXPECT_TRUE(unbekannt.startsWith("Der Drucker „Gibtsnicht“ ist dem Druckdienst nicht bekannt (")) << unbekannt.toStdString();
    EXPECT_TRUE(unbekannt.endsWith("\r\rBitte wählen Sie einen anderen Drucker oder richten Sie „Gibtsnicht“ in der "
                                   "Druckerverwaltung ein.")) << unbekannt.toStdString();
    // Here the default is Annimmt, marked as DefaultPrinter in printers.conf.
    EXPECT_EQ(drucken(""), QString()) << "the default printer takes the job";

    // Nothing listens on this socket, so the client finds no scheduler although the one from SetUp
    // still runs.
    cupsSetServer(QFile::encodeName(dir.file("weg.sock")).constData());
    for (const auto& [name, genannt] : {std::pair{"Annimmt", "der Druck auf „Annimmt“"},
                                        {"", "der Druck auf den Standarddrucker"}}) {
        const QString fehlt = drucken(QString::fromUtf8(name));
        EXPECT_TRUE(fehlt.startsWith("Der Druckdienst (CUPS) ist nicht erreichbar, " + QString::fromUtf8(genannt) +
                                     " ist nicht möglich (" + dir.file("weg.sock") + ": ")) << fehlt.toStdString();
        EXPECT_TRUE(fehlt.endsWith("\r\rBitte prüfen Sie, ob der Druckdienst läuft, und drucken Sie dann erneut."))
            << fehlt.toStdString();
    }
}

// A printer set to write a file writes it itself, without the scheduler.
TEST(PrinterJobFile, IsWrittenByTheProgram) {
    // Needs no fixture, so it also runs without root and without cupsd.
    test::TempDir dir;
    QPrinter datei;
    datei.setOutputFormat(QPrinter::PdfFormat);
    datei.setOutputFileName(dir.file("datei.pdf"));
    EXPECT_EQ(system::printJob(datei, eineSeite), QString());
    EXPECT_TRUE(dir.read("datei.pdf").startsWith("%PDF"));
    // The folder fehlt does not exist, so the file cannot be created and the message has to name
    // its full path.
    datei.setOutputFileName(dir.file("fehlt/datei.pdf"));
    EXPECT_EQ(system::printJob(datei, eineSeite), "Die Datei " + dir.file("fehlt/datei.pdf") + " konnte nicht geschrieben werden.");
}
