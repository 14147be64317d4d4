#pragma once
// What a harness checks beyond the sanitizers: a property of the result that
// must hold for every input. A broken one stops the run like a crash, so
// libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace owlet::fuzz {

inline void Require(bool holds, const std::string& property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property.c_str());
  std::abort();
}

// For the checks that say what they found broken, and nothing when all holds.
inline void RequireNothingBroken(const std::string& broken) { Require(broken.empty(), broken); }

}  // namespace owlet::fuzz
