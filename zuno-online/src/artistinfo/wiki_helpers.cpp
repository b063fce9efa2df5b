/*
 * Turns Wikidata and Wikimedia Commons answers into what the artist lookup needs: the languages to
 * ask for, a claim's picture file, and a photo's licence and credit as plain text. The JSON
 * readers go down one member at a time and answer nothing at the first level that is missing or of
 * the wrong type. Only a body that is not JSON at all counts as an error. HTML fields are first
 * reduced to text and then cut to the budget of their own field.
 */
#include "zuno/online/artistinfo/wiki_helpers.hpp"

#include <array>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/text/online_text.hpp"

namespace zuno::online {
namespace {

// A '|' would split the "titles" parameter of the metadata query into several titles, and '/',
// '?', '#' and '%' have a meaning of their own in an address.
bool is_forbidden_title_char(char32_t c) noexcept {
    switch (c) {
        case U'\\':
        case U'/':
        case U'?':
        case U'#':
        case U'%':
        case U'<':
        case U'|':
        case U'>':
        case U'[':
        case U']':
        case U'{':
        case U'}':
            return true;
        default:
            return domain::text::is_control(c);
    }
}

bool has_picture_ending(std::string_view title) {
    if (title.size() < 4) {
        return false;
    }
    // Only this copy is lowered: "A.JPG" passes, and the title itself keeps its letter case, which
    // matters in Commons names.
    const std::string lowered = domain::text::ascii_lowercase(title);
    constexpr std::array<std::string_view, 4> kEndings = {".jpg", ".jpeg", ".png", ".webp"};
    for (std::string_view ending : kEndings) {
        if (std::string_view(lowered).ends_with(ending)) {
            return true;
        }
    }
    return false;
}

// Every occurrence of `from` in `text` replaced by `to`, left to right, never re-read.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The result is built apart from `text`, so a replacement is never searched again. `from` must
    // not be empty: an empty one is found at every position and `pos` would never advance.
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t found = text.find(from, pos);
        if (found == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        out.append(text, pos, found - pos);
        out.append(to);
        pos = found + from.size();
    }
    text = std::move(out);
}

// The member `key` of an object, or null when the value is not an object or lacks it.
const nlohmann::json* member(const nlohmann::json& value, std::string_view key) {
    if (!value.is_object()) {
        return nullptr;
    }
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

}  // namespace

std::vector<std::string> pick_wiki_language(std::string_view interface_language) {
    const std::string lowered = domain::text::ascii_lowercase(interface_language);
    // Matches by prefix, so "pt-BR" and "PT" both give Portuguese first. biography_step tries the
    // languages in this order, which makes English the fallback.
    if (lowered.size() >= 2 && lowered.starts_with("pt")) {
        return {"pt", "en"};
    }
    return {"en"};
}

bool commons_image_title(std::string_view title) {
    if (title.empty() || title.front() == ':') {
        return false;
    }
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < title.size();) {
        const auto step = domain::text::read_code_point(title, pos);
        if (is_forbidden_title_char(step.code_point)) {
            return false;
        }
        // Counts code points, not bytes, so a two-byte "é" counts once. A title of exactly
        // kCommonsTitleMaxChars still passes.
        if (++chars > kCommonsTitleMaxChars) {
            return false;
        }
        pos += step.length;
    }
    return has_picture_ending(title);
}

// A claim with an unknown value or none carries no "datavalue" and so gives no file, as does a
// name that commons_image_title refuses.
std::optional<std::string> claim_image_file(const nlohmann::json& claim) {
    const nlohmann::json* snak = member(claim, "mainsnak");
    const nlohmann::json* datavalue = snak ? member(*snak, "datavalue") : nullptr;
    const nlohmann::json* value = datavalue ? member(*datavalue, "value") : nullptr;
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    const auto& file = value->get_ref<const std::string&>();
    if (!commons_image_title(file)) {
        return std::nullopt;
    }
    return file;
}

std::optional<std::string> extmetadata_value(const nlohmann::json& extmetadata,
                                             std::string_view name) {
    const nlohmann::json* entry = member(extmetadata, name);
    if (entry == nullptr || !entry->is_object()) {
        return std::nullopt;
    }
    const nlohmann::json* value = member(*entry, "value");
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::string html_to_text(std::string_view html) {
    std::string text;
    text.reserve(html.size());
    bool in_tag = false;
    // Tags go first and entities second, so an escaped '<' ends up as visible text and is not
    // taken for the start of a tag.
    for (char c : html) {
        if (in_tag) {
            if (c == '>') {
                in_tag = false;
                // The space keeps words on both sides of a tag, as around a line break, from
                // running together.
                text.push_back(' ');
            }
            continue;
        }
        if (c == '<') {
            in_tag = true;
            continue;
        }
        text.push_back(c);
    }
    // A tag never closed dropped everything after its '<' above.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kEntities = {{
        {"&nbsp;", " "},
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&quot;", "\""},
        {"&#39;", "'"},
        {"&apos;", "'"},
        {"&amp;", "&"},  // last, so that an escaped entity is decoded once only
    }};
    for (const auto& [from, to] : kEntities) {
        replace_all(text, from, to);
    }
    return clean_online_text(text, kMetadataTextBudget);
}

std::string clean_license_text(std::string_view html) {
    // html_to_text has already cut the text to kMetadataTextBudget; this second pass applies the
    // licence's own limit.
    return clean_online_text(html_to_text(html), kLicenseBudget);
}

std::string clean_credit_text(std::string_view html) {
    return clean_online_text(html_to_text(html), kCreditBudget);
}

std::expected<std::optional<CommonsPhoto>, OnlineError> read_commons_meta(std::string_view body,
                                                                          std::string_view file) {
    const auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        return std::unexpected(OnlineError::unreadable());
    }
    const nlohmann::json* query = member(parsed, "query");
    const nlohmann::json* pages = query ? member(*query, "pages") : nullptr;
    // front() on an empty array is undefined, so emptiness is tested first, here and for
    // "imageinfo" below. The first page is enough because image_step asks for a single title.
    if (pages == nullptr || !pages->is_array() || pages->empty()) {
        return std::nullopt;
    }
    const nlohmann::json* infos = member(pages->front(), "imageinfo");
    if (infos == nullptr || !infos->is_array() || infos->empty()) {
        return std::nullopt;
    }
    const nlohmann::json* extmetadata = member(infos->front(), "extmetadata");
    if (extmetadata == nullptr || !extmetadata->is_object()) {
        return std::nullopt;
    }
    const auto license_html = extmetadata_value(*extmetadata, "LicenseShortName");
    // A photo is never returned without its licence text, while a missing credit is accepted
    // further down.
    if (!license_html) {
        return std::nullopt;
    }
    std::string license = clean_license_text(*license_html);
    if (license.empty()) {
        return std::nullopt;
    }
    CommonsPhoto photo{.file = std::string(file), .license = std::move(license), .credit = {}};
    if (const auto credit_html = extmetadata_value(*extmetadata, "Artist")) {
        std::string credit = clean_credit_text(*credit_html);
        if (!credit.empty()) {
            photo.credit = std::move(credit);
        }
    }
    return photo;
}

}  // namespace zuno::online
