// Which company database the start-up opens, and the default one made from the template.
#pragma once

#include <QString>
#include <optional>

namespace zarfin {

// The MDB: switch's file when given, else "MDB-Datei" of ZARFIN.INI when that file
// exists, else "ZARFIN.MDB" in the start folder, copied from "ZARF.MDB" there when
// missing. A remembered file that has gone is asked about first; no value when the
// user cancels the start there.
std::optional<QString> DatenbankWählen(const QString& mdbSchalter, const QString& startOrdner);

} // namespace zarfin
