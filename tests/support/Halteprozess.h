// A process of its own that takes something (a lock) and holds it until it is
// killed, as another workstation or a run that dies would.
#pragma once

#include <functional>
#include <sys/types.h>

namespace zarfin::test {

// Forks; the child runs `nehmen` and, where it returns true, holds on. The child's
// id once it holds, -1 where `nehmen` failed (that child has ended).
pid_t Halteprozess(const std::function<bool()>& nehmen);

// Kills the process and waits for its end.
void ProzessBeenden(pid_t prozess);

} // namespace zarfin::test
