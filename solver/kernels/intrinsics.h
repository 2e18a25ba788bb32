// The x86 intrinsics, for the kernel files' wider forms. GCC 12 warns of the
// header's own undefined-value helpers ("__Y may be used uninitialized")
// where an intrinsic that uses one is inlined; those values are undefined
// by design, so the warnings are off for the header's lines.
#pragma once

#if defined(__x86_64__)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
