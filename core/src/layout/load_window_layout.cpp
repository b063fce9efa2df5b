/*
 * Reads the saved window layout from the config folder and hands back only values the program can
 * use. The text is parsed to an untyped value, checked for repeated keys, converted to a
 * SavedLayout and then cleaned entry by entry. A failure in any of the first steps gives a default
 * layout with no error reported, while a bad entry in the last step costs only that entry.
 */
#include <cstdlib>
#include <set>
#include <string>

#include "zuno/core/layout/layout_state.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::core::layout {
namespace {

// True when an object anywhere in the value gives a key twice: the layout file names each key
// once, in `minis` as in the records.
bool has_repeated_key(const domain::wire::Value& value) {
    using Kind = domain::wire::Value::Kind;
    if (value.kind() == Kind::Array) {
        for (const auto& element : value.as_array()) {
            if (has_repeated_key(element)) {
                return true;
            }
        }
        return false;
    }
    if (value.kind() != Kind::Object) {
        return false;
    }
    std::set<std::string_view> keys;
    for (const auto& [key, member] : value.as_object()) {
        // The insert fails on a second use of a key in this object. The recursion gives each
        // nested object its own set, so {"a":{"x":1},"b":{"x":2}} passes and {"a":{"x":1,"x":2}}
        // does not.
        if (!keys.insert(key).second || has_repeated_key(member)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// All limits are inclusive, coordinates may be negative, and a width or height of 0 is refused.
bool is_valid_placement(const Placement& placement) {
    return std::llabs(placement.x) <= kPlacementCoordLimit &&
           std::llabs(placement.y) <= kPlacementCoordLimit && placement.width >= 1 &&
           placement.width <= kPlacementSizeLimit && placement.height >= 1 &&
           placement.height <= kPlacementSizeLimit;
}

SavedLayout load_window_layout(const std::filesystem::path& config_folder) {
    auto bytes = fs::read_file_capped(config_folder / kLayoutFileName, kLayoutFileMaxBytes);
    if (!bytes) {
        return {};
    }
    auto value = domain::wire::parse_text(*bytes);
    if (!value || has_repeated_key(*value)) {
        return {};
    }
    auto saved = domain::wire::read_value<SavedLayout>(*value);
    if (!saved) {
        return {};
    }
    // A bad placement drops the whole `full` geometry, its maximized flag included, but keeps the
    // minis.
    if (saved->full && !is_valid_placement(saved->full->placement)) {
        saved->full.reset();
    }
    // This runs before the size cap so that invalid entries cannot push out valid ones.
    std::erase_if(saved->minis,
                  [](const auto& entry) { return !is_valid_placement(entry.second); });
    while (saved->minis.size() > kMaxMinis) {
        saved->minis.erase(saved->minis.begin());  // the smallest key in byte order
    }
    // `last_mini` may only name a mini mode, so a file that says Full there counts as having none.
    if (saved->last_mini == LayoutMode::Full) {
        saved->last_mini.reset();
    }
    return std::move(*saved);
}

}  // namespace zuno::core::layout
