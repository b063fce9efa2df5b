#pragma once
// The search texts the equivalence tests type beside the benchmark's word lists: accents and
// case, prefixes, misspellings, quoted and repeated words, search terms, a digit, blanks.
#include <string>
#include <vector>

namespace zuno::store::testing {

inline const std::vector<std::string> kEdgeTexts = {
    "e",
    "É",
    "é",
    "EMILE",
    "émile",
    "Emile",
    "emil",
    "Beyonce",
    "BEYONCÉ",
    "beyonc",
    "cafe",
    "Café",
    "ünï",
    "unicode",
    "zzqxzzqxw",
    "Ωμέγα",
    "Emlie",
    "Beyonse",
    "Zephyrine",
    "Zephyrin",
    "Zephyrene",
    "Quixotical",
    "Quixoticul",
    "same words",
    "Same Words Here",
    "words same",
    "here here",
    "e e",
    "e m",
    "Don't",
    "\"same words\"",
    "artist:e",
    "same is:liked",
    "year:2001",
    "x",
    "1",
    "a1",
    "   ",
    "",
};

}  // namespace zuno::store::testing
