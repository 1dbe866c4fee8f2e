// Installs what the opening of the company database calls in core services:
// settings access, the shipping-cost and exchange-rate tables, the number
// formats and the list of recently opened databases; and the error log's file
// in the workstation's folder. Start-up calls it once.
#pragma once

namespace zarfin {

void KernDiensteEinrichten();

} // namespace zarfin
