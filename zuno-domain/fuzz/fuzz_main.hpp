#pragma once
// The driver shared by the harnesses: AFL++ persistent mode when built with its GCC plugin
// (ZUNO_FUZZ_PERSISTENT), otherwise one input read from stdin per run. Each harness defines
// `check_input`, which aborts when an invariant of the parser's result does not hold.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

void check_input(std::string_view bytes);

#define FUZZ_REQUIRE(condition)                                                             \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "invariant failed: %s (line %d)\n", #condition, __LINE__); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

#if defined(ZUNO_FUZZ_PERSISTENT) && defined(__AFL_FUZZ_TESTCASE_LEN)
__AFL_FUZZ_INIT();
int main() {
    __AFL_INIT();
    const unsigned char* buffer = __AFL_FUZZ_TESTCASE_BUF;
    while (__AFL_LOOP(10000)) {
        const auto length = static_cast<std::size_t>(__AFL_FUZZ_TESTCASE_LEN);
        check_input(std::string_view(reinterpret_cast<const char*>(buffer), length));
    }
    return 0;
}
#else
int main() {
    const std::string bytes((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    check_input(bytes);
    return 0;
}
#endif
