// Marks a function whose loops the compiler should also build for wider vectors, picking the copy
// the machine supports when the program starts; the baseline copy serves every other machine.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define RZQQV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define RZQQV_VECTOR_CLONES
#endif
