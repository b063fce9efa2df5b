#pragma once
// A lyrics file the user picked, checked before its text becomes the user's own lyrics: a name
// ending in ".lrc" or ".txt" (any case), a regular file of at most 1 MiB (never a folder or a
// link), UTF-8 text, and lyrics in it. The text is kept exactly as read, without a leading byte
// order mark. No encoding is guessed: anything that is not UTF-8 is refused.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>

#include "zuno/core/lyrics/track_lyrics.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::core::lyrics {

inline constexpr std::uint64_t kLyricsFileByteLimit = 1'048'576;

// Why a file was refused, in the words the user is shown after "Not a lyrics file: ".
namespace lyrics_file_refusal {
inline constexpr std::string_view kWrongExtension = "not a .lrc or .txt file";
inline constexpr std::string_view kUnreadable = "could not read the file";
inline constexpr std::string_view kNotUtf8 = "the file is not UTF-8 text";
inline constexpr std::string_view kNoLyrics = "the file holds no lyrics";
}  // namespace lyrics_file_refusal

// The user row, or one of the refusal texts above.
using LyricsFileResult = std::expected<store::LyricsRecord, std::string_view>;

// The extension follows the last "." of the path's last component; a name without one, or whose
// only "." starts it (".lrc"), has none, and so has a path ending in "..". It must be valid
// UTF-8 and "lrc" or "txt" with ASCII letters compared without case.
bool has_lyrics_file_extension(const std::filesystem::path& path);

// The file's bytes as the user row: a leading UTF-8 byte order mark removed, the rest parsed
// only to learn its kind (none is refused) and stored as it stands. `parse` may throw; the
// caller contains it.
LyricsFileResult lyrics_row_from_file_text(std::string_view bytes, LyricsParser parse);
LyricsFileResult lyrics_row_from_file_text(std::string_view bytes);

// The extension, then the capped read, then UTF-8 (byte order mark included), then the text.
// Blocking: runs on the blocking pool.
LyricsFileResult read_lyrics_file(const std::filesystem::path& path, LyricsParser parse);
LyricsFileResult read_lyrics_file(const std::filesystem::path& path);

}  // namespace zuno::core::lyrics
