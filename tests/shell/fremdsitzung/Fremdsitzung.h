// Another workstation on a company database: the test program starts itself as a
// second process, which opens the file shared through the engine and holds it open
// until the object ends, saving all the while where it is given a statement.
#pragma once

#include <QProcess>
#include <QString>

namespace zarfin::test {

class Fremdsitzung {
public:
    // Returns once the other process has the file open. With `speichern`, an
    // action statement, it runs that in a transaction of its own, one save after
    // the other, until the object ends.
    explicit Fremdsitzung(const QString& datenbank, const QString& speichern = {});
    ~Fremdsitzung();
    Fremdsitzung(const Fremdsitzung&) = delete;
    Fremdsitzung& operator=(const Fremdsitzung&) = delete;

    bool hältOffen() const { return offen_; }
    // The other process's id, as the messages about its session name it.
    qint64 prozess() const { return prozess_.processId(); }

private:
    QProcess prozess_;
    bool offen_ = false;
};

} // namespace zarfin::test
