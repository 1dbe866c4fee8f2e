#include "support/GepflanztesRohr.h"

#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::test {

GepflanztesRohr::GepflanztesRohr(const QString& pfad) : pfad_(pfad) {
    EXPECT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0666), 0) << pfad.toStdString();
    wächter_ = std::thread([this] {
        QElapsedTimer seit;
        seit.start();
        while (!ende_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (seit.elapsed() < kFreigabe) continue;
            // Opening the writing end succeeds only while a reader waits; closing it lets the reader go.
            const int fd = ::open(QFile::encodeName(pfad_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    });
}

GepflanztesRohr::~GepflanztesRohr() {
    ende_ = true;
    wächter_.join();
}

} // namespace zarfin::test
