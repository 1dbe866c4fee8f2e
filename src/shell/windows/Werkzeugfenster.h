// Connects the pick list of field values (F6) and the picture viewer to the
// core helpers that open them. The main window calls it when it is built.
#pragma once

namespace zarfin {

void WerkzeugfensterEinrichten();

} // namespace zarfin
