// File operations of the database commands with the error numbers and German
// texts the program's file messages have always shown.
#pragma once

#include <QString>
#include <optional>
#include <system_error>

namespace zarfin {

struct Dateifehler {
    int nummer;
    QString text;
};

Dateifehler DateifehlerVon(const std::error_code& fehler);

// The first line, the path, then "Fehler: " with the number and "Beschreibung: " with the text.
void DateifehlerMelden(const QString& erste, const QString& pfad, const Dateifehler& fehler);

// Moves a file; never onto an existing one.
std::optional<Dateifehler> DateiUmbenennen(const QString& von, const QString& nach);

// Copies under a temporary name first, so a failed copy leaves no half file;
// an existing target is replaced.
std::optional<Dateifehler> DateiKopieren(const QString& quelle, const QString& ziel);

} // namespace zarfin
