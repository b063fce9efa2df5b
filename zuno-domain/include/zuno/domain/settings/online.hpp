#pragma once
// The online settings group: the consent switches of everything that may reach the internet.
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct OnlineSettings {
    bool enabled = false;
    bool lyrics = false;
    bool covers = false;
    bool artist_info = false;
    bool tag_matching = false;
    bool auto_accept_matches = false;
    bool background = false;
    bool background_idle_only = true;
    bool check_updates = false;
    bool updates_prompted = false;
    bool operator==(const OnlineSettings&) const = default;
};

inline OnlineSettings online_settings_default() {
    return OnlineSettings{};
}

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(OnlineSettings);

}  // namespace zuno::domain::wire
