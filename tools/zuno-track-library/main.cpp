// Builds the 100,000-track library of the benchmarks once, in the folder named by
// ZUNO_BENCH_DATA (default /tmp), and prints its path. The test suite runs it as the setup of
// the tests that compare statements over that library; a file the same generator built from the
// same migrations is kept.
#include <cstdio>
#include <exception>

#include "zuno/testing/track_library_builder.hpp"

int main() {
    try {
        const auto path = zuno::testing::track_library_path();
        std::printf("%s\n", path.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot build the track library: %s\n", error.what());
        return 1;
    }
}
