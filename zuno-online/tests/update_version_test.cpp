/*
 * Checks how versions are read and ranked, and which download an install kind gets. Texts go
 * through a strict parser that gives either parts that write back unchanged or one exact error.
 * The ranking tests parse both sides with the version() helper and ask whether the offered one is
 * newer, by precedence first and by build metadata on a tie. The last test needs no versions and
 * looks up a file entry in a map. The tests share no state, and each loops over its own list of
 * cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "zuno/online/update/semantic_version.hpp"
#include "zuno/online/update/update_is_newer.hpp"
#include "zuno/online/update/update_platform_key.hpp"

namespace zuno::online {
namespace {

// For texts that a test takes to be valid. A bad one marks the test as failed but does not stop
// it: the caller goes on with a default SemanticVersion, so later failures of the same case may
// only follow from this one.
SemanticVersion version(std::string_view text) {
    auto parsed = parse_semantic_version(text);
    if (!parsed) {
        ADD_FAILURE() << "not a version: " << text;
        return {};
    }
    return *parsed;
}

TEST(SemanticVersionParse, AVersionReadsIntoItsPartsAndWritesBackTheSame) {
    // Identifiers are kept as texts, not numbers, so that the build part "001" keeps its zeros.
    // Only the first hyphen opens the pre-release: "1.0.0-x-y-z.--" has the identifiers "x-y-z"
    // and "--". The last row is the largest value that 64 bits hold.
    const struct {
        const char* text;
        std::uint64_t major, minor, patch;
        std::vector<std::string> pre_release;
        std::vector<std::string> build;
    } cases[] = {
        {"0.1.6", 0, 1, 6, {}, {}},
        {"1.4.0-beta.1", 1, 4, 0, {"beta", "1"}, {}},
        {"1.0.0-alpha+001", 1, 0, 0, {"alpha"}, {"001"}},
        {"1.0.0+20130313144700", 1, 0, 0, {}, {"20130313144700"}},
        {"1.0.0-x-y-z.--", 1, 0, 0, {"x-y-z", "--"}, {}},
        {"1.0.0-0.0a.0", 1, 0, 0, {"0", "0a", "0"}, {}},
        {"2.0.0-rc.1+build.7-x", 2, 0, 0, {"rc", "1"}, {"build", "7-x"}},
        {"18446744073709551615.0.0", 18446744073709551615ull, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        const SemanticVersion v = version(c.text);
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        EXPECT_EQ(v.patch, c.patch) << c.text;
        EXPECT_EQ(v.pre_release, c.pre_release) << c.text;
        EXPECT_EQ(v.build, c.build) << c.text;
        // Writing back must give the input character for character, which shows that no zero,
        // hyphen or dot was lost on the way.
        EXPECT_EQ(to_string(v), c.text) << "the canonical form";
    }
}

// Leading zeros are refused in the three numbers and in pre-release identifiers made of digits
// alone. "0a" has a letter and passes in the test above, as does "001" in build metadata. The
// limit on size is exact: 18446744073709551616 is one more than the largest 64-bit number and
// gives TooLarge.
TEST(SemanticVersionParse, TheParserIsStrict) {
    const struct {
        const char* text;
        VersionError error;
        const char* reason;
    } cases[] = {
        {"01.0.0", VersionError::LeadingZero, "leading zero in major"},
        {"1.00.0", VersionError::LeadingZero, "leading zero in minor"},
        {"1.0.07", VersionError::LeadingZero, "leading zero in patch"},
        {"1.0.0-01", VersionError::LeadingZero, "leading zero in a numeric pre-release"},
        {"1.0.0-alpha.00", VersionError::LeadingZero, "two zeros are a leading zero"},
        {"1.0", VersionError::Malformed, "two parts"},
        {"1.0.0.0", VersionError::Malformed, "four parts"},
        {"1..0", VersionError::Malformed, "an empty part"},
        {"1.0.0-", VersionError::Malformed, "an empty pre-release"},
        {"1.0.0+", VersionError::Malformed, "empty build metadata"},
        {"1.0.0-a..b", VersionError::Malformed, "an empty identifier"},
        {"1.0.0+a.", VersionError::Malformed, "a trailing dot"},
        {" 1.0.0", VersionError::Malformed, "a blank before: callers trim"},
        {"1.0.0 ", VersionError::Malformed, "a blank after"},
        {"v1.0.0", VersionError::Malformed, "a prefix"},
        {"1.0.x", VersionError::Malformed, "a letter in the core"},
        {"-1.0.0", VersionError::Malformed, "a sign"},
        {"", VersionError::Malformed, "the empty text"},
        {"1.0.0-\u03B1", VersionError::BadCharacter, "a non-ASCII identifier"},
        {"1.0.0+b_1", VersionError::BadCharacter, "an underscore in build metadata"},
        {"18446744073709551616.0.0", VersionError::TooLarge, "past 64 bits"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_semantic_version(c.text);
        // ASSERT is needed here because error() may be read only when the parse failed.
        ASSERT_FALSE(parsed.has_value()) << c.reason;
        EXPECT_EQ(parsed.error(), c.error) << c.reason;
    }
}

TEST(UpdateIsNewer, PrecedenceFirstThenBuildMetadata) {
    // Build metadata counts only when precedence is equal, so 0.1.6+9 does not beat 0.1.7. Digits
    // compare by value: "010" is 10 and beats 9. On equal values the longer run of leading zeros
    // wins, so "01" beats "1" and no two different builds in these rows tie. The last row has
    // identifiers of 21 and 20 digits, too long for 64 bits, which therefore cannot be compared as
    // integers.
    const struct {
        const char* offered;
        const char* running;
        bool newer;
        const char* reason;
    } cases[] = {
        {"0.1.7", "0.1.6", true, "a higher patch"},
        {"0.1.6", "0.1.6", false, "the same version"},
        {"0.1.7-beta.1", "0.1.6", true, "a pre-release of a later version"},
        {"0.1.7-beta.1", "0.1.7", false, "a pre-release of the running version"},
        {"0.1.6+2", "0.1.6+1", true, "build metadata breaks the tie"},
        {"0.1.6+1", "0.1.6+2", false, "the lower build"},
        {"0.1.6+1", "0.1.6", true, "without build metadata ranks below any"},
        {"0.1.6", "0.1.6+1", false, "the running version has build metadata"},
        {"0.1.6+10", "0.1.6+9", true, "numeric build identifiers by value"},
        {"0.1.6+010", "0.1.6+9", true, "by value after the leading zeros are dropped"},
        {"0.1.6+01", "0.1.6+1", true, "equal values: more leading zeros rank higher"},
        {"0.1.6+1", "0.1.6+01", false, "fewer leading zeros rank lower"},
        {"0.1.6+0", "0.1.6+00", false, "zero against two zeros"},
        {"0.1.6+a", "0.1.6+9", true, "alphanumeric above numeric"},
        {"0.1.6+1.1", "0.1.6+1", true, "more identifiers"},
        {"0.1.6+b", "0.1.6+B", true, "ASCII order: small letters after capitals"},
        {"0.1.6+9", "0.1.7", false, "precedence decides before build metadata"},
        {"0.1.7", "0.1.6+99", true, "a later version whatever the build"},
        {"1.0.0", "0.99.99", true, "major above minor and patch"},
        {"0.2.0", "0.1.99", true, "minor above patch"},
        {"10.0.0", "9.0.0", true, "numbers, not texts"},
        {"1.0.0-100000000000000000000", "1.0.0-99999999999999999999", true,
         "numeric identifiers past 64 bits compare by their digits"},
    };
    for (const auto& c : cases) {
        // The offered version is the first argument and the running one the second. Swapped, the
        // cases with two different versions would turn round.
        EXPECT_EQ(update_is_newer(version(c.offered), version(c.running)), c.newer)
            << c.offered << " over " << c.running << ": " << c.reason;
    }
}

TEST(UpdateIsNewer, PreReleasesRankInSemanticVersionOrder) {
    // Each entry must rank above all those before it. Numbers rank below words (alpha.1 before
    // alpha.beta), 2 comes before 11 by value, and the release itself is last. A new entry has to
    // go in at its rank, as the loops take the position for the order.
    const std::vector<const char*> ascending = {
        "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
        "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",       "1.0.0",
    };
    // Tries all 64 ordered pairs of the eight versions: 28 must be newer and 36 not. The 36
    // include each version against itself, so the order has to be strict.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            EXPECT_EQ(update_is_newer(version(ascending[j]), version(ascending[i])), j > i)
                << ascending[j] << " over " << ascending[i];
        }
    }
}

// A local type is enough here because update_platform_key accepts a map of it, so this test does
// not depend on the entries of the manifest.
struct FileEntry {
    std::string name;
    std::uint64_t size = 0;
    // EXPECT_EQ compares std::optional<FileEntry> values, which needs this operator.
    friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

TEST(UpdatePlatformKey, TheExactKeyOfTheInstallKind) {
    const FileEntry deb{"Zuno_0.1.7_amd64.deb", 10};
    const FileEntry windows{"Zuno_0.1.7_x64-setup.exe", 20};
    // The two real entries differ in name and size, so a lookup that took the wrong platform would
    // show. The third key belongs to no install kind.
    const std::map<std::string, FileEntry> both = {
        {"linux-x86_64-deb", deb}, {"windows-x86_64-nsis", windows}, {"other", {"x", 1}}};
    const std::map<std::string, FileEntry> other_case = {{"Linux-x86_64-DEB", deb},
                                                         {"WINDOWS-x86_64-nsis", windows}};
    const std::map<std::string, FileEntry> none;
    const struct {
        // A pointer lets several cases use one map without a copy. The maps are declared above the
        // table and so outlive it.
        const std::map<std::string, FileEntry>* files;
        bool debian;
        std::optional<FileEntry> expected;
        const char* reason;
    } cases[] = {
        {&both, true, deb, "the Debian package kind"},
        {&both, false, windows, "every other kind takes the Windows installer"},
        {&other_case, true, std::nullopt, "a key in another letter case is not found"},
        {&other_case, false, std::nullopt, "nor for Windows"},
        {&none, true, std::nullopt, "a map without the key"},
    };
    for (const auto& c : cases) {
        // The result is an optional entry: a key that is not in the map gives std::nullopt and not
        // an empty FileEntry.
        EXPECT_EQ(update_platform_key(*c.files, c.debian), c.expected) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::online
