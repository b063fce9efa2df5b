#pragma once
// The one test of whether a file's name marks a playable audio format: the library walk and its
// watcher, the health report and files opened from outside the library all use it. (The export
// check's own, longer list of audio names is a separate rule.)
#include <filesystem>
#include <string_view>

namespace zuno::fs {

// The 17 extensions, lower case.
inline constexpr std::string_view kSupportedAudioExtensions[] = {
    "mp3", "wav", "m4a", "aac", "ogg",  "oga",  "aif",  "ape", "mka",
    "tta", "tak", "dsf", "dff", "flac", "opus", "aiff", "wv",
};

// True when the text after the last dot of the path's last component, lower-cased with the full
// Unicode mapping, is one of the supported extensions. A path without a last component, a last
// component "..", a name whose only dot is its first character and an extension that is not
// valid UTF-8 have none.
bool is_supported_audio_extension(const std::filesystem::path& path);

}  // namespace zuno::fs
