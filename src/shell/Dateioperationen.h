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
// an existing target is replaced. The copy takes the access of `wie` (by default
// that of the file it replaces, a new one its folder's; FileAccess.h).
std::optional<Dateifehler> DateiKopieren(const QString& quelle, const QString& ziel, const QString& wie = {});

// Copies the database `quelle` as the engine copies it, one moment of the file
// whatever colleagues save meanwhile (DatenbankKopie.h), replacing `ziel`; the copy
// takes the access of `quelle`. A company file is copied only so.
std::optional<Dateifehler> DatenbankUmkopieren(const QString& quelle, const QString& ziel);

} // namespace zarfin
