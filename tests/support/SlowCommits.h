// Slows every commit of this process, as a slow shared folder does: the hook
// runs while the write lock is held, so other processes wait the longer too.
#pragma once

namespace zarfin::test {

// From now on each commit of any connection this process opens sleeps for
// a time between `shortest` and `longest` milliseconds. 0 leaves commits alone.
void slowCommits(int shortest, int longest);

} // namespace zarfin::test
