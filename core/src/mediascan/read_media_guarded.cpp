/*
 * Runs a supplied file reader inside run_contained, so that a panic over one file comes back as a
 * Warning for that file.
 */
#include "zuno/core/mediascan/read_media_guarded.hpp"

#include "zuno/domain/contained.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/file_safety_error.hpp"

namespace zuno::core::mediascan {

MediaResult read_media_file_guarded(const ReadMediaFile& read, const std::filesystem::path& path,
                                    std::span<const std::string> separators,
                                    const lyrics::SidecarIndex* sidecars) {
    auto result = domain::run_contained([&] { return read(path, separators, sidecars); });
    if (result) {
        // The outer result says whether the reader finished; the inner one may still hold an
        // ordinary read error, which passes through unlogged.
        return std::move(*result);
    }
    // The panic text goes to the log only, while the returned error names the path.
    domain::log::warn(kMediaScanTarget, "A file panicked the tag parser and was skipped",
                      {{"panic", result.error().message}});
    return std::unexpected(
        domain::AppError("ERROR_PARSE_METADATA", domain::Severity::Warning,
                         "The tag parser panicked on: " + ::zuno::fs::path_display(path)));
}

}  // namespace zuno::core::mediascan
