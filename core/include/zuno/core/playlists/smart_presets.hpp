#pragma once
// The ready-made smart playlists the rule editor offers, in their fixed order: recently added,
// most played, never played, forgotten favourites, top rated and lossless. Each `key` names its
// translated title in the page; every document is live and only the most played one has a limit.
#include <vector>

#include "zuno/domain/smart_rules.hpp"

namespace zuno::core::playlists {

// Built anew on every call.
std::vector<domain::Preset> smart_playlist_presets();

}  // namespace zuno::core::playlists
