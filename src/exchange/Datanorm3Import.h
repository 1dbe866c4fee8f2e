// The Datanorm 3 import: one file DATANORM (main records A and B) or DATPREIS
// (price records P) of 128-character OEM records in a folder, each ending in
// CR LF (or LF or CR, read alike), written into `Artikel`
// in one transaction that is committed also when the run stops early (Escape,
// a wrong customer number, a failed read). Each entry updates the article of
// its number or adds it; a step the database refuses is logged and skipped,
// and the run's result names each refused entry by its record.
#pragma once

#include "core/Importbilanz.h"

#include <QString>
#include <functional>
#include <optional>

namespace zarfin {

class Fortschritt;

inline const QString kImportDatanorm = QStringLiteral("ImportDatanorm");

struct Datanorm3Einstellung {
    QString Ordner;
    bool Datanorm = true; // DATANORM, else DATPREIS
    bool PreisAlsEK = false;
};
// None when the setting is empty or holds fewer than two parts.
std::optional<Datanorm3Einstellung> Datanorm3EinstellungLesen();
void Datanorm3EinstellungSchreiben(const Datanorm3Einstellung& einstellung);

// What the window shows of the file before a run.
struct Datanorm3Datei {
    QString Pfad;   // "" when the file is missing
    QString Label1; // the path or "Keine Datanorm-Datei vorhanden"
    QString Label2; // the first record's date and texts, or the path looked for
};
// Looks for DATANORM or DATPREIS (any letter case, no extension) in the folder.
Datanorm3Datei DatanormDateiPrüfen(const QString& ordner, bool datanorm);

// The header lines of a record (its columns 3-8, 9-48, 49-88, 89-128).
QString Datanorm3Kopf(const QString& satz);

// Where the run shows its state; each may stay empty.
struct Datanorm3Anzeige {
    std::function<void(const QString&)> Status;    // the status panel's text
    std::function<void(const QString&)> Label1;    // "Kunden-Nr: ..."
    std::function<void(const QString&)> Label2;    // the header of a V record
    std::function<void(qint64)> Verarbeitet;       // entries processed so far
};

struct Datanorm3Ergebnis {
    qint64 Datensätze = -1; // records in the file; -1 when it could not be opened
    qint64 Neue = 0;        // stored entries
    qint64 Geänderte = 0;
    qint64 Verarbeitet = 0;
    // The record after which Escape stopped the run; 0 when it read the file to its end.
    qint64 AbgebrochenNachSatz = 0;
    // Entries taken and refused, by record number; empty after a failed commit.
    Importbilanz Bilanz{QStringLiteral("Datanorm3")};
    // Why nothing was stored: the run's engine error; "" when it committed.
    QString Fehlermeldung{};
};
// The message that ends a run: the failure, or what was taken and refused,
// after a stop with the record it came after and how many were not read.
QString Datanorm3Meldung(const Datanorm3Ergebnis& ergebnis);

// Reads the file and writes its entries; prices of P records go to `EK`
// with `preisAlsEK`. The share of the file read goes to the Fortschritt after
// each record; Escape (its stop) ends after the record in hand.
Datanorm3Ergebnis Datanorm3Importieren(const QString& pfad, bool preisAlsEK, const Datanorm3Anzeige& anzeige,
                                       Fortschritt& fortschritt);

// "Neue Artikel: n   Geänderte Artikel: m".
QString Datanorm3Zählung(const Datanorm3Ergebnis& ergebnis);

} // namespace zarfin
