// Commits that a slow or failing shared folder would give: the hook runs while
// the write lock is held, so other processes wait the longer too. Both act on
// the connections this process opens after the first call of either.
#pragma once

namespace zarfin::test {

// From now on each commit sleeps for a time between `shortest` and `longest`
// milliseconds. 0 leaves commits alone.
void slowCommits(int shortest, int longest);

// The next `count` commits are refused: the engine rolls the transaction back
// and reports the failure, as when it cannot finish writing the file.
void refuseCommits(int count);

} // namespace zarfin::test
