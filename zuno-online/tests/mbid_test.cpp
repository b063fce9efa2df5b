/*
 * Runs one table of identifier texts through the five functions that recognise or convert an MBID,
 * so that a change to the shape rule in one of them shows against the others. Each row holds the
 * input and the expected answer of each function. The shape is 36 characters, hexadecimal digits
 * of either case with hyphens at fixed places; the functions differ in trimming, lowering and what
 * they return.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zuno/online/text/mbid.hpp"

namespace zuno::online {
namespace {

constexpr const char* kLower = "0f3b2c6e-8a4d-4b1e-9c7f-5d2a1e3b4c6f";
constexpr const char* kUpper = "0F3B2C6E-8A4D-4B1E-9C7F-5D2A1E3B4C6F";

using Id = std::optional<std::string>;

// Every entry point on the same inputs: only the trim and what is answered differ.
TEST(MbidShape, EveryEntryPointAgreesOnTheShape) {
    const std::string lower = kLower;
    const std::string upper = kUpper;
    // `normalized` and `wire` expect small letters, `kept` the input unchanged. `is` serves both
    // yes-or-no functions, which must agree.
    const struct {
        std::string input;
        Id normalized;
        Id wire;
        bool is;
        Id kept;
        const char* reason;
    } cases[] = {
        {lower, lower, lower, true, lower, "small letters"},
        {upper, lower, lower, true, upper, "capitals: lowered, or kept as they are"},
        {"0f3B2c6E-8a4d-4B1e-9c7f-5d2A1e3b4c6F", lower, lower, true,
         "0f3B2c6E-8a4d-4B1e-9c7f-5d2A1e3b4c6F", "mixed case"},
        {" " + upper + "\n", lower, std::nullopt, false, std::nullopt,
         "a space before and a line feed after: only the normaliser trims"},
        {"\u00A0" + lower + "\u3000", lower, std::nullopt, false, std::nullopt,
         "Unicode white space is trimmed too"},
        {lower.substr(0, 35), std::nullopt, std::nullopt, false, std::nullopt, "35 characters"},
        {lower + "0", std::nullopt, std::nullopt, false, std::nullopt, "37 characters"},
        {"{" + lower + "}", std::nullopt, std::nullopt, false, std::nullopt, "braces"},
        {"\u00E9" + lower.substr(2), std::nullopt, std::nullopt, false, std::nullopt,
         "a non-ASCII letter in 36 bytes"},
        {"0f3b2c6e8-a4d-4b1e-9c7f-5d2a1e3b4c6f", std::nullopt, std::nullopt, false, std::nullopt,
         "a hyphen moved one place"},
        {"0f3b2c6e08a4d-4b1e-9c7f-5d2a1e3b4c6f", std::nullopt, std::nullopt, false, std::nullopt,
         "a digit in place of a hyphen"},
        {"0f3b2c6g-8a4d-4b1e-9c7f-5d2a1e3b4c6f", std::nullopt, std::nullopt, false, std::nullopt,
         "a 'g' in it"},
        {"0F3B2C6G-8A4D-4B1E-9C7F-5D2A1E3B4C6F", std::nullopt, std::nullopt, false, std::nullopt,
         "a capital 'G' is no digit once lowered either"},
        {"0f3b2c6e-8a4d-4b1e-9c7f-5d2a1e3b4c6\uFF46", std::nullopt, std::nullopt, false,
         std::nullopt, "a fullwidth letter is no hexadecimal digit"},
        {"", std::nullopt, std::nullopt, false, std::nullopt, "the empty text"},
    };
    // The checks don't stop the test, so one run reports all the functions that disagree on a row.
    for (const auto& c : cases) {
        EXPECT_EQ(has_mbid_shape(c.input), c.is) << c.reason;
        EXPECT_EQ(normalize_mbid(c.input), c.normalized) << c.reason;
        EXPECT_EQ(wire_mbid(c.input), c.wire) << c.reason;
        EXPECT_EQ(is_mbid(c.input), c.is) << c.reason;
        EXPECT_EQ(keep_if_mbid(c.input), c.kept) << c.reason;
    }
    // An absent id passes through as absent, the same answer as for a malformed one.
    EXPECT_EQ(wire_mbid(std::nullopt), std::nullopt) << "an absent id";
    EXPECT_EQ(keep_if_mbid(std::nullopt), std::nullopt) << "an absent id";
}

}  // namespace
}  // namespace zuno::online
