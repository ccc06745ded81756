// A fuzz target's invariant: when it fails, the place and the condition, then an abort, which
// libFuzzer takes as a crash and keeps the input for.
#pragma once

#include <cstdio>
#include <cstdlib>

#define CHECK(condition)                                                                           \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "%s:%d: %s fails\n", __FILE__, __LINE__, #condition);                   \
      std::abort();                                                                                \
    }                                                                                              \
  } while (0)
