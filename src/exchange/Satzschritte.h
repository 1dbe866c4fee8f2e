// The steps of one imported record that the database may refuse (a look-up, a
// field too small for its value, a save of a duplicate number): a refusal is
// skipped, the record goes on with its next step, and the engine error of the
// last refused step is kept for the caller, whose Importbilanz names and logs
// it with the record (one log line per refusal would flood the log).
#pragma once

#include "platform/jet/JetError.h"

#include <QString>
#include <QVariant>
#include <utility>

namespace zarfin {
namespace jet {
class Recordset;
}

class Satzschritte {
public:
    // 0 while no step was refused.
    int LetzterFehler() const { return letzterFehler_; }
    // The engine's text of the last refused step (for a field with its name and
    // value), its kind (the step or the field, without the value), and how
    // many were refused so far.
    const QString& LetzterFehlertext() const { return letzterFehlertext_; }
    const QString& LetzteFehlerart() const { return letzteFehlerart_; }
    qint64 Verweigert() const { return verweigert_; }
    // How many of them set a value only: the record was stored without it.
    qint64 VerweigerteWerte() const { return verweigerteWerte_; }

    template <class Schritt> bool schritt(const char* name, Schritt&& ausführen) {
        try {
            ausführen();
            return true;
        } catch (const jet::JetError& fehler) {
            letzterFehler_ = fehler.number();
            letzterFehlertext_ = fehler.description();
        } catch (const std::exception& fehler) {
            letzterFehlertext_ = QString::fromUtf8(fehler.what());
        }
        letzteFehlerart_ = QString::fromUtf8(name) + QStringLiteral(": ") + letzterFehlertext_;
        ++verweigert_;
        return false;
    }
    // A step that sets one value of the record.
    template <class Schritt> bool wertSchritt(const char* name, Schritt&& ausführen) {
        if (schritt(name, std::forward<Schritt>(ausführen))) return true;
        ++verweigerteWerte_;
        return false;
    }

    // Seeks the key on the table recordset's current index.
    bool suchen(jet::Recordset& satz, const QString& nummer);
    // Opens the found row for change, else a new one.
    bool öffnen(jet::Recordset& satz, bool gefunden);
    // A value the field cannot take is not set (the field keeps its value) and
    // is named with the field.
    void setzen(jet::Recordset& satz, const QString& feld, const QVariant& wert);
    // Saves; a refused save leaves the recordset out of edit mode and gives false.
    bool speichern(jet::Recordset& satz);

private:
    int letzterFehler_ = 0;
    QString letzterFehlertext_, letzteFehlerart_;
    qint64 verweigert_ = 0;
    qint64 verweigerteWerte_ = 0;
};

// The note of a record stored without a value its field could not take.
inline const QString OhneFeldGespeichert = QStringLiteral("ohne ein Feld gespeichert: ");

} // namespace zarfin
