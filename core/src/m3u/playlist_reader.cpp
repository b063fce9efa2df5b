/*
 * Reads a playlist file under a size cap, parses its bytes and turns each of the three ways this
 * can fail into one warning with the code PLAYLIST_FILE_INVALID. The message tells the stages
 * apart, and the attached cause keeps the detail of what went wrong.
 */
#include "zuno/core/m3u/playlist_reader.hpp"

#include <memory>
#include <string>

#include "m3u/playlist_reader_seam.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/m3u/contained_panic.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::core::m3u {
namespace {

constexpr std::string_view kInvalid = "PLAYLIST_FILE_INVALID";

domain::AppError invalid(std::string message, std::shared_ptr<const domain::ErrorCause> cause) {
    return domain::attach_error_source(
        domain::AppError(kInvalid, domain::Severity::Warning, std::move(message)),
        std::move(cause));
}

}  // namespace

std::expected<domain::m3u::M3uPlaylist, domain::AppError> read_playlist_file_with(
    const std::filesystem::path& path, const PlaylistParser& parse) {
    auto bytes = ::zuno::fs::read_file_capped(path, kMaxPlaylistFileBytes);
    if (!bytes) {
        return std::unexpected(invalid("Could not read the playlist file",
                                       ::zuno::fs::to_app_error(bytes.error()).source()));
    }
    // The result is nested: the outer error is a failure of the call itself as run_contained
    // reports it, the inner one is the parser's own verdict on the bytes. Both must be tested
    // before the double dereference at the end.
    auto parsed = domain::run_contained([&] { return parse(*bytes); });
    if (!parsed) {
        return std::unexpected(
            invalid("The playlist parser failed",
                    domain::m3u::ContainedPanic{std::move(parsed.error().message)}.as_cause()));
    }
    if (!*parsed) {
        return std::unexpected(invalid("The file is not a usable playlist",
                                       std::make_shared<const domain::ErrorCause>(std::string(
                                           domain::m3u::m3u_error_text(parsed->error())))));
    }
    return std::move(**parsed);
}

std::expected<domain::m3u::M3uPlaylist, domain::AppError> read_playlist_file(
    const std::filesystem::path& path) {
    return read_playlist_file_with(path, &domain::m3u::parse_m3u);
}

}  // namespace zuno::core::m3u
