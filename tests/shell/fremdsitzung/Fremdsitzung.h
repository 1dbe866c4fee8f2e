// Another workstation on a company database: the test program starts itself as a
// second process, which opens the file shared through the engine and holds it open
// until the object ends.
#pragma once

#include <QProcess>
#include <QString>

namespace zarfin::test {

class Fremdsitzung {
public:
    // Returns once the other process has the file open.
    explicit Fremdsitzung(const QString& datenbank);
    ~Fremdsitzung();
    Fremdsitzung(const Fremdsitzung&) = delete;
    Fremdsitzung& operator=(const Fremdsitzung&) = delete;

    bool hältOffen() const { return offen_; }

private:
    QProcess prozess_;
    bool offen_ = false;
};

} // namespace zarfin::test
