// While it lives, the user's configuration folder ($XDG_CONFIG_HOME) is `ordner`,
// so that what the program keeps for the user lands in the test's folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace zarfin::test {

class Konfigurationsordner {
public:
    explicit Konfigurationsordner(const QString& ordner)
        : vorher_(qgetenv("XDG_CONFIG_HOME")), gesetzt_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", ordner.toLocal8Bit());
    }
    ~Konfigurationsordner() {
        if (gesetzt_) qputenv("XDG_CONFIG_HOME", vorher_);
        else qunsetenv("XDG_CONFIG_HOME");
    }
    Konfigurationsordner(const Konfigurationsordner&) = delete;
    Konfigurationsordner& operator=(const Konfigurationsordner&) = delete;

private:
    QByteArray vorher_;
    bool gesetzt_;
};

} // namespace zarfin::test
