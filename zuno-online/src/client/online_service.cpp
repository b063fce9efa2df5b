/*
 * Holds the fixed table of services a client may be built with, and the usual pace for each, and
 * hands out views of it. The views point into static storage, so they stay valid for the whole
 * run. ClientFactory::build accepts only services that match a row here.
 */
#include "zuno/online/client/online_service.hpp"

#include <algorithm>
#include <array>
#include <chrono>

namespace zuno::online {
namespace {

using namespace std::chrono_literals;

// Order matters: online_client_services takes the first eight rows and update_client_services the
// last one, so a new row means changing the array size and the 8. Too few rows for the size would
// leave a blank row at the end.
constexpr std::array<OnlineService, 9> kServiceTable{{
    {.name = "lrclib", .host = "lrclib.net", .interval = 500ms, .burst = 2},
    {.name = "musicbrainz", .host = "musicbrainz.org", .interval = 1s, .burst = 1},
    {.name = "coverartarchive", .host = "coverartarchive.org", .interval = 500ms, .burst = 2},
    // The cover archive's image addresses redirect to hosts under this domain.
    {.name = "archive", .host = "archive.org", .interval = 500ms, .burst = 2, .subdomains = true},
    {.name = "wikidata", .host = "www.wikidata.org", .interval = 500ms, .burst = 2},
    // Each language of the encyclopedia lives on a subdomain.
    {.name = "wikipedia",
     .host = "wikipedia.org",
     .interval = 500ms,
     .burst = 2,
     .subdomains = true},
    {.name = "wikimedia-commons", .host = "commons.wikimedia.org", .interval = 500ms, .burst = 2},
    // The media repository's file addresses redirect here.
    {.name = "wikimedia-upload", .host = "upload.wikimedia.org", .interval = 500ms, .burst = 2},
    {.name = "pelmark", .host = "pelmark.app", .interval = 1s, .burst = 3},
}};

}  // namespace

std::span<const OnlineService> service_table() noexcept {
    return kServiceTable;
}

std::span<const OnlineService> online_client_services() noexcept {
    return std::span(kServiceTable).first(8);
}

std::span<const OnlineService> update_client_services() noexcept {
    return std::span(kServiceTable).last(1);
}

bool is_compiled_service(const OnlineService& service) noexcept {
    return std::any_of(kServiceTable.begin(), kServiceTable.end(), [&](const OnlineService& row) {
        // interval and burst are left out, so a service with its own pace still counts as
        // compiled.
        return row.name == service.name && row.host == service.host &&
               row.subdomains == service.subdomains;
    });
}

}  // namespace zuno::online
