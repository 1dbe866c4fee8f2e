// While it lives, the environment variable `name` holds `wert`; afterwards what it
// held before, or nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace zarfin::test {

class Umgebungswert {
public:
    Umgebungswert(const char* name, const QString& wert)
        : name_(name), vorher_(qgetenv(name)), gesetzt_(qEnvironmentVariableIsSet(name)) {
        qputenv(name_, wert.toLocal8Bit());
    }
    ~Umgebungswert() {
        if (gesetzt_) qputenv(name_, vorher_);
        else qunsetenv(name_);
    }
    Umgebungswert(const Umgebungswert&) = delete;
    Umgebungswert& operator=(const Umgebungswert&) = delete;

private:
    const char* name_;
    QByteArray vorher_;
    bool gesetzt_;
};

// The user's configuration folder ($XDG_CONFIG_HOME) is `ordner`, so that what the
// program keeps for the user lands in the test's folder.
struct Konfigurationsordner : Umgebungswert {
    explicit Konfigurationsordner(const QString& ordner) : Umgebungswert("XDG_CONFIG_HOME", ordner) {}
};

// The temporary folder ($TMPDIR, which QDir::tempPath() reads at each call, and the
// helper processes inherit) is `ordner`, so that what other tests of the same user
// leave or make there at the same time is not seen.
struct Temporärordner : Umgebungswert {
    explicit Temporärordner(const QString& ordner) : Umgebungswert("TMPDIR", ordner) {}
};

} // namespace zarfin::test
