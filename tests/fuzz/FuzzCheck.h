#pragma once
// What the fuzz targets share: a broken invariant stops the run like a crash, so libFuzzer
// keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace fuzzcheck
