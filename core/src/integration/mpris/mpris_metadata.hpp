#pragma once
// The player's `Metadata` property built from a track description, replaced whole each time.
#include <glib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/gtk/gobject_ptr.hpp"
#include "zuno/core/integration/media_controls/media_controls.hpp"

namespace zuno::core::integration::mpris {

// The `mpris:trackid` of a track: an object path, whose elements allow only [A-Za-z0-9_], so an
// opened file's negative id is written with an "n" for the sign: "/app/zuno/track/n5".
std::string track_object_path(std::int64_t track_id);

// A `file://` address of the cover file, percent-encoded; nothing when the path is not absolute.
std::optional<std::string> cover_file_uri(const std::filesystem::path& file);

// `a{sv}` with `mpris:trackid`, `xesam:title`, `xesam:artist` (one text in an array),
// `xesam:album`, `mpris:length` (microseconds) and `mpris:artUrl`, each present only when the
// description has it. Texts that are not valid UTF-8 have their bad bytes replaced.
platform::gtk::GVariantPtr metadata_variant(const media_controls::TrackDescription& description);
// Only `mpris:trackid`, the empty track.
platform::gtk::GVariantPtr empty_metadata_variant();

}  // namespace zuno::core::integration::mpris
