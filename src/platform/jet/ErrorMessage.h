// The one builder of the engine-error message a user sees: a heading, then
// "Nr: " with the error number and "Beschreibung: " with its text. Every place
// that reports a database (or other) failure this way calls it; none writes
// those lines by hand.
//   errorMessage("Fehler beim Speichern der Daten!", e)
//     -> "Fehler beim Speichern der Daten!\rNr: 3022\rBeschreibung: Die Änderungen ..."
// A JetError gives its number and text; any other failure 0 and its message.
#pragma once

#include <QString>
#include <exception>

namespace zarfin::jet {

// The number and text of a failure as the message shows them.
int errorNumber(const std::exception& error) noexcept;
QString errorDescription(const std::exception& error);

// `heading`, `separator` (only after a non-empty heading), "Nr: <number>", a
// line end, "Beschreibung: <description>". The line end is the separator's last
// character, so "\n\n" gives LF lines and "\r" or "\r\r" CR lines (the texts
// keep the line ends their callers always had); an empty separator gives CR.
// A few messages name the number "Fehler: " instead (`numberLabel`), or set
// the description off by a blank (`descriptionLabel` " Beschreibung: ").
QString errorMessage(const QString& heading, int number, const QString& description,
                     const QString& separator = QStringLiteral("\r"), const QString& numberLabel = QStringLiteral("Nr: "),
                     const QString& descriptionLabel = QStringLiteral("Beschreibung: "));
QString errorMessage(const QString& heading, const std::exception& error,
                     const QString& separator = QStringLiteral("\r"), const QString& numberLabel = QStringLiteral("Nr: "),
                     const QString& descriptionLabel = QStringLiteral("Beschreibung: "));

} // namespace zarfin::jet
