/*
 * Looks up texts in a tag by key and splits them into clean lists. The lookups return views or
 * pointers into the tag, which has to outlive them, while the splitting functions return strings
 * of their own. split_tag_values runs split_tag_value on each value and merges the parts into one
 * list without duplicates, with limits on the values, bytes, parts and entries handled.
 */
#include "zuno/core/mediascan/tags/tag_values.hpp"

#include <algorithm>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::mediascan::tags {

using taglib::ItemKey;
using taglib::Tag;
using taglib::TagItem;
using taglib::TagValueKind;

namespace {

namespace text = domain::text;

// The length is given because a plain literal would end at its NUL and make an empty view.
constexpr std::string_view kNul("\0", 1);

// Every part of `parts` split at every occurrence of `separator`; adjacent separators give an
// empty part.
std::vector<std::string_view> split_parts_at(const std::vector<std::string_view>& parts,
                                             std::string_view separator) {
    std::vector<std::string_view> out;
    out.reserve(parts.size());
    for (std::string_view part : parts) {
        for (std::size_t found = part.find(separator); found != std::string_view::npos;
             found = part.find(separator)) {
            out.push_back(part.substr(0, found));
            part.remove_prefix(found + separator.size());
        }
        // What remains after the last separator, or the whole part when none was found; it may be
        // empty.
        out.push_back(part);
    }
    return out;
}

}  // namespace

std::vector<std::string_view> tag_text_values(const Tag* tag, const ItemKey& key) {
    std::vector<std::string_view> values;
    if (tag == nullptr) {
        return values;
    }
    for (const TagItem& item : tag->items) {
        // Items of the key that hold something other than text are passed over, so later texts
        // still count.
        if (item.key == key && item.kind == TagValueKind::Text) {
            values.push_back(item.value);
        }
    }
    return values;
}

const TagItem* first_item(const Tag* tag, const ItemKey& key) {
    if (tag == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(tag->items.begin(), tag->items.end(),
                                    [&](const TagItem& item) { return item.key == key; });
    return found == tag->items.end() ? nullptr : &*found;
}

// Looks at the first item of the key alone: if that is not text the answer is nullopt, even when a
// text item follows.
std::optional<std::string_view> first_text(const Tag* tag, const ItemKey& key) {
    const TagItem* item = first_item(tag, key);
    if (item == nullptr || item->kind != TagValueKind::Text) {
        return std::nullopt;
    }
    return std::string_view(item->value);
}

std::vector<std::string> split_tag_value(std::string_view value,
                                         std::span<const std::string> separators) {
    std::vector<std::string_view> parts{text::cut_to_bytes(value, kMaxTagTextBytes)};
    auto apply = [&](std::string_view separator) {
        // Tested before a pass, not during it, so one pass may exceed the limit; the passes after
        // it, including the one for NUL, then do nothing.
        if (parts.size() > kMaxPartsBeforeLastPass) {
            return;
        }
        parts = split_parts_at(parts, separator);
    };
    for (const std::string& separator : separators) {
        // An empty separator would match at offset 0 and remove nothing, so the loop in
        // split_parts_at would never end.
        if (!separator.empty()) {
            apply(separator);
        }
    }
    // Splits at NUL even when the caller gave no separators.
    apply(kNul);
    std::vector<std::string> out;
    out.reserve(parts.size());
    for (std::string_view part : parts) {
        std::string kept = trimmed_tag_text(part);
        // Drops parts that trim to nothing: "A; ;B" split at ";" gives "A" and "B".
        if (!kept.empty()) {
            out.push_back(std::move(kept));
        }
    }
    return out;
}

std::vector<std::string> split_tag_values(std::span<const std::string_view> values,
                                          std::span<const std::string> separators) {
    std::vector<std::string> out;
    for (std::string_view value : values.first(std::min(values.size(), kMaxValuesPerKey))) {
        for (std::string& part : split_tag_value(value, separators)) {
            // The first spelling wins: "Rock" followed by "rock" leaves "Rock". Only ASCII letters
            // are compared without case.
            const bool held = std::any_of(out.begin(), out.end(), [&](const std::string& kept) {
                return text::equals_ascii_ci(kept, part);
            });
            if (held) {
                continue;
            }
            // A new entry beyond the limit ends the whole call, so the remaining values are not
            // split.
            if (out.size() == kMaxListEntries) {
                return out;
            }
            out.push_back(std::move(part));
        }
    }
    return out;
}

// Trims before cutting, so that leading blanks do not use up the byte limit.
std::string trimmed_tag_text(std::string_view value) {
    return std::string(text::cut_to_bytes(text::trim_white_space(value), kMaxTagTextBytes));
}

}  // namespace zuno::core::mediascan::tags
