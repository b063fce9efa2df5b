#pragma once
// The title under which tracks are grouped into an album, the disc-marker test it applies, and
// the album-artist names that mean "various artists".
#include <string>
#include <string_view>

namespace zuno::store::catalog {

inline constexpr std::string_view kVariousArtists = "Various Artists";

// White space collapsed and trailing disc markers ("(Disc 1)", " - CD 2") removed; case kept.
std::string album_group_key(std::string_view title);

// "disc"/"disk"/"cd", separators " #.", one to three digits, optionally "of" or "/" and one to
// three digits.
bool is_disc_marker(std::string_view text);

bool is_various_artists(std::string_view name);

}  // namespace zuno::store::catalog
