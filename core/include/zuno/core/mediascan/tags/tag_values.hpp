#pragma once
// Reading the text values of one key, and splitting multi-valued texts at the user's artist
// separators with de-duplication and caps. Pure; never fails: what cannot be used is left out.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/lib/taglib/tag_view.hpp"

namespace zuno::core::mediascan::tags {

inline constexpr std::size_t kMaxTagTextBytes = 4'096;
inline constexpr std::size_t kMaxValuesPerKey = 64;
inline constexpr std::size_t kMaxListEntries = 32;
inline constexpr std::size_t kMaxPartsBeforeLastPass = 128;

// The text values of every item with `key`, in tag order (locator and binary values skipped);
// empty without a tag. The views point into the tag.
std::vector<std::string_view> tag_text_values(const taglib::Tag* tag, const taglib::ItemKey& key);

// The first item with `key`, or none.
const taglib::TagItem* first_item(const taglib::Tag* tag, const taglib::ItemKey& key);

// The first item's text; none when there is no item or the first one is not text (a later
// text item of the key is not looked at).
std::optional<std::string_view> first_text(const taglib::Tag* tag, const taglib::ItemKey& key);

// The value cut to 4,096 bytes, split at every occurrence of each non-empty separator in turn
// and then at NUL, with no further separator once a pass leaves more than 128 parts; each part
// trimmed and cut to 4,096 bytes, empty parts dropped.
std::vector<std::string> split_tag_value(std::string_view value,
                                         std::span<const std::string> separators);

// The first 64 values split, each part kept unless an ASCII-case-insensitively equal one is
// already held (the first form stays); at most 32 parts.
std::vector<std::string> split_tag_values(std::span<const std::string_view> values,
                                          std::span<const std::string> separators);

// The text trimmed and cut to 4,096 bytes.
std::string trimmed_tag_text(std::string_view text);

}  // namespace zuno::core::mediascan::tags
