/*
 * Wraps QTemporaryDir for tests; a folder or file that cannot be made is reported as a test
 * failure and the test runs on.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace zarfin::test {

TempDir::TempDir() : dir_(QDir::tempPath() + "/zarfin-test-XXXXXX") {
    if (!dir_.isValid()) ADD_FAILURE() << "cannot create a temporary folder";
}

QString TempDir::file(const QString& name) const { return dir_.filePath(name); }

QString TempDir::write(const QString& name, const QByteArray& bytes) const {
    QString path = file(name);
    // `name` may hold subfolders, as in "a/b.txt", and open() makes none.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray TempDir::read(const QString& name) const {
    QFile f(file(name));
    // A missing file and an empty one both read as empty.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString testData(const QString& relative) {
    return QString::fromLocal8Bit(qgetenv("ZARFIN_TEST_DATA")) + "/" + relative;
}

} // namespace zarfin::test
