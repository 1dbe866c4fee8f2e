// The export database described for audit software in the public GDPdU
// description standard: index.xml (valid against the standard's DTD, which is
// written beside it) and one CSV per table in the standard's defaults: code page
// 1252 (UTF-8, declared so, for a table whose texts hold a character 1252
// lacks), ";" between columns, CR LF after each row, texts in double quotes with
// quotes doubled, numbers with a decimal comma and no grouping, dates
// DD.MM.YYYY. Picture columns are left out.
#pragma once

#include "admin/GDPdUAufbereitung.h"
#include "platform/log/Ergebnis.h"

#include <QByteArray>
#include <QString>

namespace zarfin {

class Fortschritt;

inline const QString GDPdUDtdName = QStringLiteral("gdpdu-01-09-2004.dtd");

// The standard's DTD (version 1.5) as published.
QByteArray GDPdUDtd();

// Writes the description of the database file `datenbank` into `ordner`, made
// when missing; files of an earlier run there are replaced. `Vorgang` and
// `Rechnungsbuch` carry the period as their validity.
Ergebnis GDPdUBeschreibungSchreiben(const QString& datenbank, const QString& ordner, const GDPdUZeitraum& zeitraum,
                                    Fortschritt& fortschritt);

} // namespace zarfin
