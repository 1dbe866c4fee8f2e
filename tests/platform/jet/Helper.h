// A second workstation: the test binary started anew as a helper (the disabled
// test LockHelper.DISABLED_Run) and driven line by line over stdin/stdout,
// as this process's user or as another Unix user.
#pragma once

#include "support/Helferprozess.h"
#include "support/Unixbenutzer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace zarfin::jet::test {

inline const char* const kChildDatabase = "ZARFIN_JET_CHILD_DB";
inline const char* const kChildCommitDelay = "ZARFIN_JET_CHILD_COMMIT_DELAY";

class Helper {
public:
    // commitDelay: milliseconds every commit of the helper takes longer, as on a slow share.
    explicit Helper(const QString& database, int commitDelay = 0) {
        prepare(database, commitDelay);
        start(QCoreApplication::applicationFilePath());
    }
    // As `user` with the umask `mask`. The program is started through the process's
    // own link to it: the user may not pass the folders above the test binary.
    Helper(const QString& database, const zarfin::test::Unixbenutzer& user, mode_t mask) {
        prepare(database, 0);
        process_.setChildProcessModifier([user, mask] { zarfin::test::BenutzerWerden(user, mask); });
        start(QStringLiteral("/proc/self/exe"));
    }
    ~Helper() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // Sends one command and returns the helper's answer ("ok", "error 3260", ...).
    QString ask(const QString& command) {
        send(command);
        return answer(15000);
    }
    // The answer of a long command sent earlier, split into its words.
    QStringList result() { return answer(120000).split(' '); }
    void send(const QString& command) {
        process_.write((command + '\n').toUtf8());
        process_.waitForBytesWritten();
    }
    // The next answer, or "" when none came within the time.
    QString answer(int milliseconds) {
        while (true) {
            while (!process_.canReadLine())
                if (!process_.waitForReadyRead(milliseconds)) return {};
            QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith("@@")) return line.mid(2);
        }
    }
    qint64 pid() const { return process_.processId(); }
    void kill() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    void prepare(const QString& database, int commitDelay) {
        QProcessEnvironment env = zarfin::test::HelferUmgebung();
        env.insert(kChildDatabase, database);
        env.insert(kChildCommitDelay, QString::number(commitDelay));
        process_.setProcessEnvironment(env);
    }
    void start(const QString& program) {
        process_.start(program, {"--gtest_filter=LockHelper.DISABLED_Run", "--gtest_also_run_disabled_tests"});
        process_.waitForStarted();
    }

    QProcess process_;
};

} // namespace zarfin::jet::test
