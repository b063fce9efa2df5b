/*
 * Tells whether a path ends in one of the supported audio extensions, going by the name alone and
 * never opening the file.
 */
#include "zuno/fs/audio_extension.hpp"

#include <algorithm>

#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::fs {

bool is_supported_audio_extension(const std::filesystem::path& path) {
    const std::string_view text = path.native();
    // Only the part after the last slash counts, so a dot in a folder name is not taken for the
    // start of an extension.
    const auto slash = text.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? text : text.substr(slash + 1);
    const std::string_view extension = domain::text::file_extension(name);
    if (extension.empty() || !domain::text::is_valid_utf8(extension)) {
        return false;
    }
    const std::string lowered = domain::text::lowercase_full(extension);
    return std::ranges::find(kSupportedAudioExtensions, lowered) !=
           std::end(kSupportedAudioExtensions);
}

}  // namespace zuno::fs
