// The values one tax-audit (GDPdU) run works with: the period, the chosen data
// areas, the export file's name from its template, and the refusals before a run.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace zarfin {

// The period, both dates included.
struct GDPdUZeitraum {
    QDate von;
    QDate bis;
    // "(Vorgangsdatum BETWEEN #01-01-2024# AND #12-31-2024#)"
    QString Bedingung() const;
};

// What the dialog's boxes and option sets ask of the export database; an option
// set's value 1 is its second option ("Nur ...").
struct GDPdUDatenbereiche {
    bool kunden = true;
    bool artikel = true;
    bool rechnungsbuch = true;
    int vorgangsAuswahl = 1;
    int kundenAuswahl = 1;
    int artikelAuswahl = 1;
};

inline const QString GDPdUDateiVorlage = QStringLiteral("{Zarfin-Datenbank}_GDPdU_{Vondatum}_Bis_{Bisdatum}.MDB");

// The export file from the template: "{Zarfin-Datenbank}" becomes the company
// file without ".MDB", as a full path when the template names no folder, else
// its bare name; "{Vondatum}" and "{Bisdatum}" the dates as yyyymmdd.
QString GDPdUZieldateiErmitteln(const QString& vorlage, const QString& datenbankPfad, const GDPdUZeitraum& zeitraum);

// Why a run must not start, as the user reads it; none when it may. Missing
// dates, a from-date after the to-date, and an export file (or its temporary
// name) that is the company file itself.
std::optional<QString> GDPdUAbweisung(const std::optional<QDate>& von, const std::optional<QDate>& bis,
                                      const QString& zieldatei, const QString& datenbankPfad);

// The compaction's temporary file: the export file up to its first ".MDB"
// followed by ".TMP"; without ".MDB" the whole name followed by ".TMP".
QString GDPdUTemporäreDatei(const QString& zieldatei);

// The folder of the description files: the export file without its extension.
QString GDPdUBeschreibungsordner(const QString& zieldatei);

} // namespace zarfin
