/*
 * Clears the upper register halves if the processor has AVX, which is asked once and remembered;
 * on other architectures the call does nothing.
 */
#include "platform/jet/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zarfin::jet::detail {

#if defined(__x86_64__) || defined(__i386__)

namespace {

__attribute__((target("avx"))) void zeroUpper() { _mm256_zeroupper(); }

} // namespace

void clearUpperVectorState() {
    static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (avx) zeroUpper();
}

#else

void clearUpperVectorState() {}

#endif

} // namespace zarfin::jet::detail
