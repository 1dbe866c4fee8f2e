// A read that fails part way, as a busy file during another workstation's
// write or a damaged page would fail it: one statement run that names a table
// is refused after a given number of them went through.
#pragma once

#include <QString>

namespace zarfin::test {

// Acts on the connections this process opens while the object lives: make it
// before the company is opened. One at a time.
class Lesefehler {
public:
    Lesefehler();
    ~Lesefehler();
    Lesefehler(const Lesefehler&) = delete;
    Lesefehler& operator=(const Lesefehler&) = delete;

    // From now on `gelungen` statement runs that name `tabelle` succeed and the
    // next one fails, once; a row read of a cursor is one such run.
    void scheitertNach(const QString& tabelle, int gelungen);
    // Whether the failure asked for has happened.
    bool eingetreten() const;
};

} // namespace zarfin::test
