#pragma once
// The tag editor's work on `metadata_overrides`: giving tracks edited values, reverting edits to
// the files' tags, and what a selection shows per field. The music files are never touched: an
// edit is a row beside the file's value, and the catalogue holds the effective value. Blocking
// calls; the writes run in one transaction on the writer.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <utility>

#include "zuno/store/override_value.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// Gives every track of `ids` (repeats dropped, first place kept) the `edits`, which have passed
// `check_override_value`: a value equal to the file's removes that edit, one equal to what the
// track shows only marks the edit as the user's own. Then moves the edited tracks to the albums
// their fields name. Gives how many tracks changed; ids without a track change nothing. All or
// nothing: "DB_OVERRIDES_WRITE_FAILED".
std::expected<std::uint32_t, StoreError> set_metadata_edits(
    const Store& store, std::span<const std::int64_t> ids,
    std::span<const std::pair<OverrideField, OverrideValue>> edits);

// Removes the tracks' edits of `fields` (every field when absent), whoever made them, and puts
// back the files' values kept beside them; an edit whose kept file value cannot be read is
// removed and the track keeps what it shows. Gives how many tracks got a value back. All or
// nothing: "DB_OVERRIDES_WRITE_FAILED".
std::expected<std::uint32_t, StoreError> clear_metadata_edits(
    const Store& store, std::span<const std::int64_t> ids,
    std::optional<std::span<const OverrideField>> fields);

// One field across a selection.
struct MetadataFieldSummary {
    OverrideField field = OverrideField::Title;
    std::optional<OverrideValue> value;  // what every listed track shows; none when they differ
    std::optional<OverrideValue> tag;    // what every file says; none when they differ
    std::uint32_t overridden = 0;        // listed tracks with an edit of the field
};

// The nine fields in their order, over the listed ids that name a track (missing and offline
// tracks included; an id given twice counts twice). Values are shared only when equal exactly:
// texts byte for byte, lists in order. Reads on one reader connection, each statement prepared
// once. "DB_OVERRIDES_READ_FAILED".
std::expected<std::array<MetadataFieldSummary, 9>, StoreError> summarize_metadata_fields(
    const Store& store, std::span<const std::int64_t> ids);

}  // namespace zuno::store
