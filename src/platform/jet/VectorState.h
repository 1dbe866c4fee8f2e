// Qt's seeded hash of texts, which QHash lookups run, leaves the upper halves of the
// AVX registers in use on processors with vector AES. Until they are cleared,
// each SSE instruction after it waits on those halves: SQLite, built for plain
// SSE, ran its statements a quarter slower in the program than without Qt's hash.
#pragma once

namespace zarfin::jet::detail {

// Clears the upper halves of the vector registers where the processor has them.
// Called before SQLite runs a statement or steps it on: the SQLite code that follows
// uses none.
void clearUpperVectorState();

} // namespace zarfin::jet::detail
