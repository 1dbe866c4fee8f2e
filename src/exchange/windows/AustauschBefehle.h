// What the import and export windows offer the other areas at start-up.
#pragma once

namespace zarfin {

// Registers the general import "AllgImp" and the Datanorm imports "ImpDatanorm3" and "ImpDatanorm5".
void AustauschBefehleRegistrieren();

} // namespace zarfin
