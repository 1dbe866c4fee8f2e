// The tax-audit export database: a copy of the company file reduced to one
// period and the chosen data areas, its journal key renumbered, the tables the
// auditor does not receive dropped, compacted, and described for audit software
// in a folder beside it (index.xml and one CSV per table).
#pragma once

#include "admin/GDPdUAufbereitung.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zarfin {

class Fortschritt;

// The tables the export database does not hold, in the order they are dropped.
extern const QStringList GDPdUWegfallendeTabellen;

// Closes the company database, builds `zieldatei` from a copy of `DatenbankPfad`
// and reopens the company database interactively, whatever happened. Shows the
// success message or what failed; true when the export file and its
// description were made. The company file itself is only read. `sanduhr` shows
// the busy pointer (true) and takes it back before any message.
bool GDPdUDatenbankErzeugen(const QString& zieldatei, const GDPdUZeitraum& zeitraum,
                            const GDPdUDatenbereiche& bereiche, Fortschritt& fortschritt,
                            const std::function<void(bool)>& sanduhr = {});

} // namespace zarfin
