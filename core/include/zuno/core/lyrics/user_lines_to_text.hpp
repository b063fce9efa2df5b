#pragma once
// The editor's rows as one stored text: plain when no row has a start, line-synced LRC when all
// have one. The text is parsed back and must give the very rows that were meant, so that
// nothing the user typed turns into a tag or disappears. Pure; the caller runs it on the
// blocking pool.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "zuno/lyrics/user_lyrics_line.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::core::lyrics {

enum class UserLyricsError : std::uint8_t { Empty, TooLarge, PartlySynced, LooksLikeTag };

// "lyrics are empty", "lyrics are too large", "lyrics are partly synced", "a line looks like a
// lyrics tag".
std::string_view user_lyrics_error_text(UserLyricsError error);

inline constexpr std::size_t kMaxUserRows = 20'000;
inline constexpr std::size_t kMaxUserBytes = 4'194'304;       // all texts as sent
inline constexpr std::size_t kMaxUserRowBytes = 8'000;        // one text as sent
inline constexpr std::size_t kMaxUserLineBytes = 2'000;       // one normalised text
inline constexpr std::uint32_t kMaxUserStartMs = 59'999'990;  // 999:59.99
inline constexpr std::size_t kMaxUserTextBytes = 1'048'576;   // the generated text

struct UserLyricsText {
    std::string text;
    store::StoredLyricsKind kind = store::StoredLyricsKind::Plain;  // plain or synced
};

std::expected<UserLyricsText, UserLyricsError> user_lines_to_text(
    std::span<const zuno::lyrics::UserLyricsLine> rows);

}  // namespace zuno::core::lyrics
