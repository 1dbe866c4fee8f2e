// The commands whose windows the admin area owns; main registers them at start-up.
#pragma once

namespace zarfin {

void AdminBefehleRegistrieren();

} // namespace zarfin
