// What the import and export windows offer the other areas at start-up.
#pragma once

namespace zarfin {

// Registers the general import "AllgImp", the Datanorm imports "ImpDatanorm3" and
// "ImpDatanorm5", and the typed commands "Datenexport" and "ArtikelzugangImport".
void AustauschBefehleRegistrieren();

} // namespace zarfin
