#pragma once
// The settings the enrichment benchmarks start from: online access on, with every feature and
// the background lookups allowed.
#include "zuno/domain/settings/settings.hpp"

namespace zuno::bench {

inline domain::Settings every_enrichment_on() {
    domain::Settings settings;
    settings.online.enabled = true;
    settings.online.tag_matching = true;
    settings.online.lyrics = true;
    settings.online.covers = true;
    settings.online.artist_info = true;
    settings.online.background = true;
    return settings;
}

}  // namespace zuno::bench
