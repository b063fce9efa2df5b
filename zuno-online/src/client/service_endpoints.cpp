/*
 * Builds the https base addresses of the online services from the hosts in the service table,
 * which `host_of` searches by name. Two of the functions also pair such an address with the client
 * the caller hands over, moving in its shared ownership.
 */
#include "zuno/online/client/service_endpoints.hpp"

#include <utility>

namespace zuno::online {
namespace {

std::string_view host_of(std::string_view name) {
    for (const OnlineService& service : service_table()) {
        if (service.name == name) {
            return service.host;
        }
    }
    return {};
}

std::string https_base(std::string_view name) {
    return "https://" + std::string(host_of(name));
}

}  // namespace

ServiceEndpoints service_endpoints() {
    // The text "{lang}" stays literally in the Wikipedia address; nothing here replaces it.
    return ServiceEndpoints{.musicbrainz = https_base("musicbrainz"),
                            .wikidata = https_base("wikidata"),
                            .wikipedia = "https://{lang}." + std::string(host_of("wikipedia")),
                            .commons = https_base("wikimedia-commons")};
}

CoverArtClient cover_art_archive_base(std::shared_ptr<OnlineClient> client) {
    return CoverArtClient{.base = https_base("coverartarchive"), .client = std::move(client)};
}

LrclibClient lrclib_base(std::shared_ptr<OnlineClient> client) {
    return LrclibClient{.base = https_base("lrclib"), .client = std::move(client)};
}

}  // namespace zuno::online
