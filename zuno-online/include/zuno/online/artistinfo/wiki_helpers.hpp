#pragma once
// The small readers and checks of the wiki answers: the encyclopedia languages of an interface
// language, the Commons file title check, one image claim, the licence and credit of a file's
// extended metadata, and the HTML of a metadata value turned into plain text. Pure functions:
// no request, no log.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/online/client/online_error.hpp"

namespace zuno::online {

// A photo named on Wikidata, with what must be shown beside it.
struct CommonsPhoto {
    std::string file;                   // the Commons file title without "File:"
    std::string license;                // the short licence name, 1 to 80 characters
    std::optional<std::string> credit;  // the author credit, 1 to 200 characters
    bool operator==(const CommonsPhoto&) const = default;
};

inline constexpr std::size_t kCommonsTitleMaxChars = 240;
inline constexpr std::size_t kMetadataTextBudget = 400;
inline constexpr std::size_t kLicenseBudget = 80;
inline constexpr std::size_t kCreditBudget = 200;

// ["pt", "en"] when the language, ASCII letters lowered, has two characters or more and begins
// with "pt"; ["en"] otherwise (an empty text and a single character included).
std::vector<std::string> pick_wiki_language(std::string_view interface_language);

// Whether a Commons file title may go into an address: 1 to 240 characters (not bytes), not
// beginning with ':', none of \ / ? # % < | > [ ] { }, no control character (below U+0020, or
// U+007F to U+009F), and, ASCII letters lowered, ending in ".jpg", ".jpeg", ".png" or ".webp".
bool commons_image_title(std::string_view title);

// The file of one P18 claim: `mainsnak` . `datavalue` . `value` as a text that passes
// `commons_image_title`; nothing otherwise.
std::optional<std::string> claim_image_file(const nlohmann::json& claim);

// The text of `extmetadata` . `name` . `value`, when the member is an object and its value a
// text.
std::optional<std::string> extmetadata_value(const nlohmann::json& extmetadata,
                                             std::string_view name);

// A metadata value's HTML as plain text: tags dropped (each closing '>' written as one space, an
// unclosed tag drops the rest), a lone '>' kept, then &nbsp; &lt; &gt; &quot; &#39; &apos; and
// last &amp; replaced (so "&amp;lt;" gives "&lt;"), cleaned to 400 characters.
std::string html_to_text(std::string_view html);
// `html_to_text`, then cleaned to 80 characters.
std::string clean_license_text(std::string_view html);
// `html_to_text`, then cleaned to 200 characters.
std::string clean_credit_text(std::string_view html);

// The licence and credit of the Commons answer, from its first page and first image
// information only. `Unreadable` for text that is not JSON; nothing when the shape breaks or
// the licence is missing or empty after cleaning; an empty credit leaves `credit` absent.
std::expected<std::optional<CommonsPhoto>, OnlineError> read_commons_meta(std::string_view body,
                                                                          std::string_view file);

}  // namespace zuno::online
