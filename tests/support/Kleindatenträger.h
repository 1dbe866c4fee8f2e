// A small file system of the test's own: a tmpfs mounted at a folder while the object
// lives (root only), to be filled or made read-only.
#pragma once

#include <QByteArray>
#include <QString>

namespace zarfin::test {

class Kleindatenträger {
public:
    // Makes the folder `ort` and mounts a tmpfs of `größe` ("4m") there.
    Kleindatenträger(const QString& ort, const char* größe);
    // Unmounts it.
    ~Kleindatenträger();
    Kleindatenträger(const Kleindatenträger&) = delete;
    Kleindatenträger& operator=(const Kleindatenträger&) = delete;

    // Why it could not be mounted (the test is then skipped), else empty.
    const QString& verwehrt() const { return verwehrt_; }
    const QByteArray& einhängepunkt() const { return einhängepunkt_; }

private:
    QByteArray einhängepunkt_;
    QString verwehrt_;
};

} // namespace zarfin::test
