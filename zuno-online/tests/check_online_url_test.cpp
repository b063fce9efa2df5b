/*
 * Checks how a request address is put together from a base, path segments and query pairs, and
 * which bytes get encoded on the way. The first test compares whole addresses or the exact
 * refusal. The second goes below it and runs all 256 byte values through the path encoder and the
 * form encoder, which keep different sets of bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/online/client/check_online_url.hpp"
#include "zuno/online/client/url_encoding.hpp"

namespace zuno::online {
namespace {

// Segments and values are given raw and encoded during the build, so "a/b" stays one segment as
// a%2Fb instead of becoming two. Empty and dot segments are refused, since they could change which
// path the address means.
TEST(CheckOnlineUrl, BuildsPathAndQueryFromEncodedParts) {
    const struct {
        const char* base;
        std::vector<std::string> segments;
        std::vector<QueryPair> query;
        const char* url;  // nullptr: refused with `refusal`
        // Compared only when url is null; the rows that build leave it value-initialised.
        UrlRefusal refusal;
        const char* reason;
    } cases[] = {
        {"https://musicbrainz.org/ws/2/",
         {"recording", "a", "b"},
         {},
         "https://musicbrainz.org/ws/2/recording/a/b",
         {},
         "one trailing slash of the base goes"},
        {"https://musicbrainz.org",
         {"ws"},
         {},
         "https://musicbrainz.org/ws",
         {},
         "a bare host takes segments after its root"},
        {"https://musicbrainz.org/",
         {},
         {},
         "https://musicbrainz.org/",
         {},
         "no segments keep the root"},
        {"https://lrclib.net/api",
         {"a/b", "50%"},
         {},
         "https://lrclib.net/api/a%2Fb/50%25",
         {},
         "a slash and a percent inside a segment are encoded"},
        {"https://lrclib.net/api",
         {"get"},
         {{"q", "a b&c"}},
         "https://lrclib.net/api/get?q=a+b%26c",
         {},
         "a space is + and an ampersand %26"},
        {"https://lrclib.net/api?fmt=json",
         {},
         {{"x", "1"}, {"y", "\xc3\xa9"}},
         "https://lrclib.net/api?fmt=json&x=1&y=%C3%A9",
         {},
         "pairs follow an existing query after &, UTF-8 bytes encoded"},
        {"https://lrclib.net/api#top",
         {"get"},
         {{"q", "1"}},
         "https://lrclib.net/api/get?q=1#top",
         {},
         "the fragment stays last"},
        {"https://lrclib.net/api",
         {"get"},
         {},
         "https://lrclib.net/api/get",
         {},
         "no pairs, no question mark"},
        {"https://lrclib.net/api",
         {"a", ""},
         {},
         nullptr,
         UrlRefusal::PathSegment,
         "an empty segment"},
        {"https://lrclib.net/api", {"."}, {}, nullptr, UrlRefusal::PathSegment, "a dot"},
        {"https://lrclib.net/api", {".."}, {}, nullptr, UrlRefusal::PathSegment, "two dots"},
        {"lrclib.net/api", {"a"}, {}, nullptr, UrlRefusal::InvalidAddress, "not absolute"},
        {"mailto:someone@example.com",
         {"a"},
         {},
         nullptr,
         UrlRefusal::InvalidAddress,
         "an address without a path of segments"},
    };
    for (const auto& row : cases) {
        const auto built = check_online_url(row.base, row.segments, row.query);
        if (row.url != nullptr) {
            ASSERT_TRUE(built.has_value()) << row.reason;
            EXPECT_EQ(built->url, row.url) << row.reason;
            // A built request starts with a limit of 1 MiB and no timeout or accept value of its
            // own.
            EXPECT_EQ(built->max_bytes, 1'048'576u);
            EXPECT_FALSE(built->timeout.has_value());
            EXPECT_FALSE(built->accept.has_value());
        } else {
            ASSERT_FALSE(built.has_value()) << row.reason;
            EXPECT_EQ(built.error(), OnlineError::url_rejected(row.refusal)) << row.reason;
        }
    }
}

// Every byte through both encoders: the bytes each keeps are listed here in full.
TEST(UrlEncoding, PinsEveryByteOfBothEncoders) {
    // The two sets differ on purpose: a path keeps + and ~ as they are, while a form value turns
    // them into %2B and %7E, because a bare + there means a space.
    const std::string path_kept =
        "!$&'()*+,-.0123456789:;=@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_abcdefghijklmnopqrstuvwxyz|~";
    const std::string form_kept =
        "*-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    // The counter is an int because an 8-bit unsigned one would wrap from 255 to 0 and never end
    // the loop.
    for (int value = 0; value <= 0xFF; ++value) {
        // Built with a count, so the zero byte gives a string of length one and is expected as
        // %00.
        const std::string byte(1, static_cast<char>(value));
        const std::string percent = fmt::format("%{:02X}", value);
        std::string path;
        append_path_segment_encoded(path, byte);
        EXPECT_EQ(path, path_kept.find(byte) != std::string::npos ? byte : percent)
            << "path byte " << value;
        std::string form;
        append_form_encoded(form, byte);
        // The space is handled first: it is in neither set, and the form encoder writes it as +
        // where the path encoder writes %20.
        const std::string want_form =
            value == ' ' ? "+" : (form_kept.find(byte) != std::string::npos ? byte : percent);
        EXPECT_EQ(form, want_form) << "form byte " << value;
    }
}

}  // namespace
}  // namespace zuno::online
