/*
 * Builds the metadata dictionary by adding entries to a GVariant builder and ending it once. The
 * values made on the way are floating and are taken over by the builder; only the finished
 * dictionary is turned into an owned reference. The track path helper is also used by the controls
 * to recognise the current track.
 */
#include "integration/mpris/mpris_metadata.hpp"

#include <fmt/format.h>

#include "integration/mpris/mpris_names.hpp"

namespace zuno::core::integration::mpris {
namespace {

using platform::gtk::GCharPtr;
using platform::gtk::GVariantPtr;

// `g_variant_new_string` requires valid UTF-8, so the text is repaired first. The result is
// floating.
GVariant* text_variant(const std::string& text) {
    GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return g_variant_new_string(valid.get());
}

// Turns the floating reference into an owned one, which the smart pointer can later release.
GVariantPtr sunk(GVariant* value) {
    return GVariantPtr(g_variant_ref_sink(value));
}

}  // namespace

std::string track_object_path(std::int64_t track_id) {
    // The "n" also keeps ids 5 and -5 on different paths.
    if (track_id < 0) {
        // The magnitude of the most negative id still fits the unsigned type.
        return fmt::format("/app/zuno/track/n{}",
                           std::uint64_t{0} - static_cast<std::uint64_t>(track_id));
    }
    return fmt::format("/app/zuno/track/{}", track_id);
}

std::optional<std::string> cover_file_uri(const std::filesystem::path& file) {
    GCharPtr uri(g_filename_to_uri(file.c_str(), nullptr, nullptr));
    if (!uri) {
        return std::nullopt;
    }
    return std::string(uri.get());
}

GVariantPtr metadata_variant(const media_controls::TrackDescription& description) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    const auto path = track_object_path(description.track_id);
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid",
                          g_variant_new_object_path(path.c_str()));
    if (description.title) {
        g_variant_builder_add(&builder, "{sv}", "xesam:title", text_variant(*description.title));
    }
    if (description.artist) {
        // The array takes over the floating text, so `one` is not released here.
        GVariant* one = text_variant(*description.artist);
        g_variant_builder_add(&builder, "{sv}", "xesam:artist",
                              g_variant_new_array(G_VARIANT_TYPE_STRING, &one, 1));
    }
    if (description.album) {
        g_variant_builder_add(&builder, "{sv}", "xesam:album", text_variant(*description.album));
    }
    if (description.duration_ms) {
        // 215000 ms is written as 215000000.
        g_variant_builder_add(
            &builder, "{sv}", "mpris:length",
            g_variant_new_int64(static_cast<gint64>(*description.duration_ms) * 1000));
    }
    if (description.cover) {
        // A cover without a usable address is left out, and the other entries stay.
        if (auto uri = cover_file_uri(*description.cover)) {
            g_variant_builder_add(&builder, "{sv}", "mpris:artUrl",
                                  g_variant_new_string(uri->c_str()));
        }
    }
    return sunk(g_variant_builder_end(&builder));
}

GVariantPtr empty_metadata_variant() {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid",
                          g_variant_new_object_path(kNoTrackPath));
    return sunk(g_variant_builder_end(&builder));
}

}  // namespace zuno::core::integration::mpris
