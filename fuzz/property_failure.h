#pragma once
// A broken property is a finding: print what broke and abort, so libFuzzer
// keeps the input as a crash artifact.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace fuzzing {

inline void AbortOnFailure(const std::optional<std::string>& failure) {
  if (!failure) return;
  std::fprintf(stderr, "property broken: %s\n", failure->c_str());
  std::abort();
}

}  // namespace fuzzing
