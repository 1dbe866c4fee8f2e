// The steps of one imported record that the database may refuse (a look-up, a
// field too small for its value, a save of a duplicate number): a refusal is
// logged and skipped, the record goes on with its next step, and the engine
// error of the last refused step is kept for the caller.
#pragma once

#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

#include <QString>
#include <QVariant>

namespace zarfin {
namespace jet {
class Recordset;
}

class Satzschritte {
public:
    explicit Satzschritte(QString bereich) : bereich_(std::move(bereich)) {}

    // 0 while no step was refused.
    int LetzterFehler() const { return letzterFehler_; }

    template <class Schritt> bool schritt(const char* name, Schritt&& ausführen) {
        try {
            ausführen();
            return true;
        } catch (const jet::JetError& fehler) {
            letzterFehler_ = fehler.number();
            jet::logIgnored(bereich_ + u'.' + QString::fromUtf8(name), fehler);
        } catch (const std::exception& fehler) {
            jet::logIgnored(bereich_ + u'.' + QString::fromUtf8(name), fehler);
        }
        return false;
    }

    // Seeks the key on the table recordset's current index.
    bool suchen(jet::Recordset& satz, const QString& nummer);
    // Opens the found row for change, else a new one.
    bool öffnen(jet::Recordset& satz, bool gefunden);
    void setzen(jet::Recordset& satz, const QString& feld, const QVariant& wert);
    // Saves; a refused save leaves the recordset out of edit mode.
    void speichern(jet::Recordset& satz);

private:
    QString bereich_;
    int letzterFehler_ = 0;
};

} // namespace zarfin
