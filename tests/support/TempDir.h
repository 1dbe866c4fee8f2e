// A temporary folder per test, removed when the test ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace zarfin::test {

class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    // Absolute path of a file inside the folder.
    QString file(const QString& name) const;
    // Writes raw bytes to a file inside the folder and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// Path of a file under tests/data.
QString testData(const QString& relative);

} // namespace zarfin::test
