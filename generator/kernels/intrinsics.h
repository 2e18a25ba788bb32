// The vector intrinsics, for the kernel files built for wider instruction
// sets. GCC 12 warns of the header's own undefined-value helpers ("__Y is
// used uninitialized") wherever an intrinsic that uses one is inlined
// without link-time optimisation; those values are undefined by design, so
// the warnings are off for the header's lines only.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
