#include "zuno/online/coverart/cover_listing.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <utility>

#include "zuno/domain/wire/value.hpp"
#include "zuno/online/text/online_text.hpp"

namespace zuno::online {
namespace {

using domain::wire::Value;
using Kind = Value::Kind;

constexpr std::size_t kLongestIdText = 18;
constexpr std::size_t kImageFields = 5;  // id, front, back, approved, types

// The image id of a JSON integer or a text of 1 to 18 ASCII digits; nothing for 0 and for
// anything else (signs, fractions, exponents, blanks, other kinds).
std::optional<std::uint64_t> listing_image_id(const Value& value) {
    if (value.kind() == Kind::UInt) {
        return value.as_uint() == 0 ? std::nullopt : std::optional(value.as_uint());
    }
    if (value.kind() != Kind::String) {
        return std::nullopt;
    }
    const std::string& text = value.as_string();
    if (text.empty() || text.size() > kLongestIdText) {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        id = id * 10 + static_cast<std::uint64_t>(c - '0');  // 18 digits cannot overflow
    }
    return id == 0 ? std::nullopt : std::optional(id);
}

// A flag: absent is false, a boolean is itself, anything else fails the image.
bool read_flag(const Value* value, bool& out) {
    if (value == nullptr) {
        return true;
    }
    if (value->kind() != Kind::Bool) {
        return false;
    }
    out = value->as_bool();
    return true;
}

bool read_types(const Value* value, std::vector<std::string>& out) {
    if (value == nullptr) {
        return true;
    }
    if (value->kind() != Kind::Array) {
        return false;
    }
    for (const Value& label : value->as_array()) {
        if (label.kind() != Kind::String) {
            return false;
        }
        std::string cleaned = clean_online_text(label.as_string(), kCoverTypeBudget);
        if (!cleaned.empty()) {
            out.push_back(std::move(cleaned));
        }
    }
    return true;
}

// The fields of one image by name (an object) or by position (an array of 1 to 5); nothing
// when a named key comes twice or the array has the wrong length.
std::optional<std::array<const Value*, kImageFields>> image_fields(const Value& element) {
    static constexpr std::array<std::string_view, kImageFields> kNames{"id", "front", "back",
                                                                       "approved", "types"};
    std::array<const Value*, kImageFields> fields{};
    if (element.kind() == Kind::Array) {
        const auto& items = element.as_array();
        if (items.empty() || items.size() > kImageFields) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            fields[i] = &items[i];
        }
        return fields;
    }
    if (element.kind() != Kind::Object) {
        return std::nullopt;
    }
    for (const auto& [key, value] : element.as_object()) {
        const auto name = std::find(kNames.begin(), kNames.end(), key);
        if (name == kNames.end()) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(name - kNames.begin());
        if (fields[slot] != nullptr) {
            return std::nullopt;
        }
        fields[slot] = &value;
    }
    return fields;
}

std::optional<CoverArtImage> read_image(const Value& element) {
    const auto fields = image_fields(element);
    if (!fields) {
        return std::nullopt;
    }
    const auto& [id_value, front, back, approved, types] = *fields;
    if (id_value == nullptr) {
        return std::nullopt;
    }
    CoverArtImage image;
    const auto id = listing_image_id(*id_value);
    if (!id || !read_flag(front, image.front) || !read_flag(back, image.back) ||
        !read_flag(approved, image.approved) || !read_types(types, image.types)) {
        return std::nullopt;
    }
    image.id = *id;
    return image;
}

// The "images" array of the listing, none when absent; `unreadable` for a key given twice, a
// value that is no array, or a listing that is neither an object nor an array of at most one.
struct ImagesOfListing {
    const Value* images = nullptr;
    bool unreadable = false;
};

ImagesOfListing images_of(const Value& root) {
    if (root.kind() == Kind::Array) {
        const auto& items = root.as_array();
        if (items.size() > 1) {
            return {nullptr, true};
        }
        if (items.empty()) {
            return {};
        }
        return {&items.front(), items.front().kind() != Kind::Array};
    }
    if (root.kind() != Kind::Object) {
        return {nullptr, true};
    }
    const Value* images = nullptr;
    for (const auto& [key, value] : root.as_object()) {
        if (key != "images") {
            continue;
        }
        if (images != nullptr) {
            return {nullptr, true};
        }
        images = &value;
    }
    return {images, images != nullptr && images->kind() != Kind::Array};
}

}  // namespace

std::expected<std::vector<CoverArtImage>, OnlineError> read_cover_listing(std::string_view text) {
    auto root = domain::wire::parse_text(
        text, domain::wire::TextReadOptions{.max_depth = domain::wire::kAnswerDepthLimit});
    if (!root) {
        return std::unexpected(OnlineError::unreadable());
    }
    const auto listing = images_of(*root);
    if (listing.unreadable) {
        return std::unexpected(OnlineError::unreadable());
    }
    std::vector<CoverArtImage> kept;
    if (listing.images != nullptr) {
        for (const Value& element : listing.images->as_array()) {
            if (auto image = read_image(element)) {
                kept.push_back(std::move(*image));
            }
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const CoverArtImage& a, const CoverArtImage& b) {
        return std::tuple(a.front, a.approved, a.back) > std::tuple(b.front, b.approved, b.back);
    });
    if (kept.size() > kMaxListedCovers) {
        kept.resize(kMaxListedCovers);
    }
    return kept;
}

}  // namespace zuno::online
