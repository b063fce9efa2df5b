#pragma once
// The `zuno` scheme: cover thumbnails at zuno://localhost/cover/<hash>.jpg[?s=N] and custom
// backgrounds at zuno://localhost/background/<id>.<ext>, GET and HEAD only.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/zuno_scheme/asset_folders.hpp"
#include "assets/zuno_scheme/cover_thumbnails.hpp"
#include "assets/zuno_scheme/request_slots.hpp"

namespace zuno::core::assets {

inline constexpr std::string_view zuno_scheme = "zuno";

struct SchemeRequest {
    std::string method;
    std::string path;   // the URI path, "/cover/<hash>.jpg"
    std::string query;  // without "?"
};

struct SchemeResponse {
    int status = 500;
    std::vector<std::pair<std::string, std::string>> headers;  // in sending order
    std::string body;
};

// What every request shares: the folders captured at registration, the slot counter and the
// thumbnail source.
struct ZunoSchemeState {
    AssetFolders folders;
    std::shared_ptr<CoverThumbnails> covers = std::make_shared<NoCoverThumbnails>();
    std::shared_ptr<RequestSlots> slots =
        std::make_shared<RequestSlots>(16, std::chrono::milliseconds(10'000));
};

// Builds the one response for `request`. Blocks on file reads, thumbnails and slots: call it
// on a worker thread.
SchemeResponse handle_asset_request(const ZunoSchemeState& state, const SchemeRequest& request);

}  // namespace zuno::core::assets
