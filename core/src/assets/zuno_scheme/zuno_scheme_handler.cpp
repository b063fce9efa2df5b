/*
 * Turns one scheme request into one response. Method and path are checked first, then a slot is
 * taken, and only then is an image loaded from the folders in the shared state. Covers try the
 * thumbnail source before the cover file, while backgrounds are read directly. Refusals carry a
 * status and nothing else: 405 for the method, 404 for a path, size or image that gives nothing,
 * 503 when no slot is had.
 */
#include "assets/zuno_scheme/zuno_scheme_handler.hpp"

#include <optional>

#include "assets/zuno_scheme/asset_file.hpp"
#include "assets/zuno_scheme/asset_names.hpp"

namespace zuno::core::assets {
namespace {

constexpr std::string_view immutable_policy = "public, max-age=31536000, immutable";
// One day (86400 s) instead of the 365 days above: the cover file stands in under a URL that a
// thumbnail may answer later.
constexpr std::string_view fallback_cover_policy = "public, max-age=86400";

SchemeResponse status_only(int status) {
    return SchemeResponse{status, {}, {}};
}

SchemeResponse image(std::string_view name, std::string_view policy, std::string body) {
    return SchemeResponse{200,
                          {{"content-type", std::string(image_content_type(name))},
                           {"cache-control", std::string(policy)},
                           {"x-content-type-options", "nosniff"},
                           {"access-control-allow-origin", "*"}},
                          std::move(body)};
}

struct Target {
    AssetKind kind;
    std::string_view name;
};

// Accepts exactly two segments, so "/cover/a/b.jpg" fails on its second slash and an empty path,
// read as "/", fails for having none after the first. The returned name is a view into `path`,
// whose text must outlive it.
std::optional<Target> parse_path(std::string_view path) {
    if (path.empty())
        path = "/";
    if (path.front() != '/')
        return std::nullopt;
    path.remove_prefix(1);
    auto slash = path.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    auto kind = path.substr(0, slash);
    auto name = path.substr(slash + 1);
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    if (kind == "cover" && is_cover_asset_name(name))
        return Target{AssetKind::Cover, name};
    if (kind == "background" && is_background_asset_name(name)) {
        return Target{AssetKind::Background, name};
    }
    return std::nullopt;
}

SchemeResponse serve_cover(const ZunoSchemeState& state, std::string_view name,
                           std::string_view query, bool head) {
    auto size = cover_size_from_query(query);
    if (!size)
        return status_only(404);
    // The name has passed the cover name check, so the last four characters are the ".jpg" ending.
    auto hash = name.substr(0, name.size() - 4);
    // HEAD loads the thumbnail too, so its status and headers are those of GET; just the body is
    // dropped.
    if (auto thumbnail = state.covers->load_cover_thumbnail(state.folders, hash, *size)) {
        return image(name, immutable_policy, head ? std::string() : std::move(*thumbnail));
    }
    if (auto file = read_asset_file(state.folders, AssetKind::Cover, name, head)) {
        return image(name, fallback_cover_policy, std::move(*file));
    }
    return status_only(404);
}

}  // namespace

SchemeResponse handle_asset_request(const ZunoSchemeState& state, const SchemeRequest& request) {
    if (request.method != "GET" && request.method != "HEAD")
        return status_only(405);
    auto target = parse_path(request.path);
    if (!target)
        return status_only(404);
    const bool head = request.method == "HEAD";

    // Held until the response is built, on every path, unwinding included.
    auto slot = state.slots->acquire();
    if (!slot)
        return status_only(503);

    if (target->kind == AssetKind::Background) {
        auto file = read_asset_file(state.folders, AssetKind::Background, target->name, head);
        if (!file)
            return status_only(404);
        return image(target->name, immutable_policy, std::move(*file));
    }
    return serve_cover(state, target->name, request.query, head);
}

}  // namespace zuno::core::assets
