#pragma once
// Writing a file to a place the user picked. An export never creates or overwrites an audio
// file, never writes into the music library or the program's own folders, and replaces an
// existing file only when the user confirmed it.
#include <filesystem>
#include <span>
#include <string_view>

#include "zuno/fs/file_safety_error.hpp"

namespace zuno::fs {

struct ExportDestination {
    std::filesystem::path path;  // as the user picked it
    bool replace_confirmed = false;
};

// The reason texts of ExportRefused.
namespace export_reason {
inline constexpr std::string_view kNoFileName = "no file name";
inline constexpr std::string_view kNotAbsolute = "the path is not absolute";
inline constexpr std::string_view kNotPortable = "the file name is not portable";
inline constexpr std::string_view kAudioFile = "audio files are never overwritten or created";
inline constexpr std::string_view kNoParent = "no parent directory";
inline constexpr std::string_view kProtectedFolder =
    "the destination is inside the music library or Zuno's own folders";
inline constexpr std::string_view kNotRegularFile = "the destination is not a regular file";
inline constexpr std::string_view kNotConfirmed =
    "the file exists and replacing it was not confirmed";
}  // namespace export_reason

// Whether `file_name` has an extension of the audio list (compared in ASCII lower case). The
// extension follows the last dot, unless that dot starts the name (".mp3" has none).
bool has_audio_extension(std::string_view file_name);

// Writes `bytes` to the destination after the checks above; `protected_folders` are the library
// folders and the program's own (one that cannot be resolved, such as an offline drive, is
// skipped). Returns the path written: the canonical parent joined with the final name.
FsResult<std::filesystem::path> write_export_file(
    const ExportDestination& destination, std::string_view bytes,
    std::span<const std::filesystem::path> protected_folders);

}  // namespace zuno::fs
