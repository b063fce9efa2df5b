#pragma once
// The base addresses of the services, made from the compiled host names for each use.
#include <memory>
#include <string>

#include "zuno/online/client/online_client.hpp"

namespace zuno::online {

struct ServiceEndpoints {
    std::string musicbrainz;
    std::string wikidata;
    // "https://{lang}." and the encyclopedia's domain; the caller puts a language in.
    std::string wikipedia;
    std::string commons;
};

ServiceEndpoints service_endpoints();

// The cover archive's base address with the shared client; made for each use.
struct CoverArtClient {
    std::string base;
    std::shared_ptr<OnlineClient> client;
};

// The lyrics service's base address with the shared client; made for each use.
struct LrclibClient {
    std::string base;
    std::shared_ptr<OnlineClient> client;
};

CoverArtClient cover_art_archive_base(std::shared_ptr<OnlineClient> client);
LrclibClient lrclib_base(std::shared_ptr<OnlineClient> client);

}  // namespace zuno::online
