#pragma once
// What a harness checks beyond the sanitizers: a property of the result that
// must hold for every input. A broken one stops the run like a crash, so
// libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

namespace owlet::fuzz {

inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace owlet::fuzz
