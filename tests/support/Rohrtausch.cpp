/*
 * Forks a child that, as another user, keeps replacing a file with a named pipe and putting it
 * back, until the destructor kills it and tidies the folder. Each round leaves the pipe under the
 * file's name for about 300 microseconds, then gives it a numbered name and restores the file.
 * Retired pipes queue for two seconds before they are removed.
 */
#include "support/Rohrtausch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace zarfin::test {

Rohrtausch::Rohrtausch(const Unixbenutzer& wer, const QString& pfad) : pfad_(pfad) {
    const QByteArray name = QFile::encodeName(pfad);
    const QByteArray beiseite = name + ".beiseite";
    prozess_ = ::fork();
    EXPECT_GE(prozess_, 0);
    // The parent leaves here; the child stays in the endless loop below.
    if (prozess_ != 0) return;
    BenutzerWerden(wer, 0);
    std::deque<std::pair<QByteArray, std::chrono::steady_clock::time_point>> rohre;
    for (int n = 0;; ++n) {
        ::rename(name.constData(), beiseite.constData());
        ::mkfifo(name.constData(), 0666);
        ::usleep(300);
        const QByteArray weg = name + ".rohr" + QByteArray::number(n);
        ::rename(name.constData(), weg.constData());
        ::rename(beiseite.constData(), name.constData());
        // Appended in order of age, so only the front needs checking.
        rohre.emplace_back(weg, std::chrono::steady_clock::now());
        ::usleep(300);
        while (!rohre.empty() && std::chrono::steady_clock::now() - rohre.front().second > std::chrono::seconds(2)) {
            // Opening the writing end lets a reader that waits on the pipe go.
            const int schreiber = ::open(rohre.front().first.constData(), O_WRONLY | O_NONBLOCK);
            // With O_NONBLOCK the open fails at once if nobody is reading, and the child does not
            // block.
            if (schreiber >= 0) ::close(schreiber);
            ::unlink(rohre.front().first.constData());
            rohre.pop_front();
        }
    }
}

Rohrtausch::~Rohrtausch() {
    if (prozess_ <= 0) return;
    ::kill(prozess_, SIGKILL);
    ::waitpid(prozess_, nullptr, 0);
    // The file comes back where the colleague was stopped in the middle; his pipes go.
    const QFileInfo info(pfad_);
    const QString beiseite = pfad_ + ".beiseite";
    if (QFile::exists(beiseite)) {
        // The name may hold the pipe at this moment, and QFile::rename does not overwrite.
        QFile::remove(pfad_);
        QFile::rename(beiseite, pfad_);
    }
    QDir ordner = info.dir();
    // QDir::System is the filter that lists pipes.
    for (const QString& rohr : ordner.entryList({info.fileName() + ".rohr*"}, QDir::System))
        QFile::remove(ordner.filePath(rohr));
}

} // namespace zarfin::test
