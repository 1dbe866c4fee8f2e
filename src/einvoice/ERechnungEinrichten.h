// Start-up of the e-invoice area: installs its writer as the print routine's
// hook, so that every document of an export with the e-invoice option gets
// its XML (and the copy beside the PDF the print settings ask for), or, while
// its profile's required data are missing, none and a word of what to enter.
#pragma once

namespace zarfin {

void ERechnungEinrichten();

} // namespace zarfin
