#pragma once
// The names the program is known by on the session bus as a media player.
#include <string_view>

namespace zuno::core::integration::mpris {

inline constexpr std::string_view kMprisBusName = "org.mpris.MediaPlayer2.zuno";
inline constexpr const char* kMprisObjectPath = "/org/mpris/MediaPlayer2";
inline constexpr const char* kMprisRootInterface = "org.mpris.MediaPlayer2";
inline constexpr const char* kMprisPlayerInterface = "org.mpris.MediaPlayer2.Player";
inline constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
// The track id of an empty display.
inline constexpr const char* kNoTrackPath = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
inline constexpr const char* kIdentity = "Zuno";

}  // namespace zuno::core::integration::mpris
