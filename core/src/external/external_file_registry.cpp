#include "zuno/core/external/external_file_registry.hpp"

namespace zuno::core::external {

std::optional<std::filesystem::path> ExternalFileRegistry::find_path(std::int64_t id) const {
    return with_entries(
        [id](const auto& by_id, const auto&, std::int64_t) -> std::optional<std::filesystem::path> {
            if (auto found = by_id.find(id); found != by_id.end()) {
                return found->second.path;
            }
            return std::nullopt;
        });
}

std::optional<domain::TrackRowDto> ExternalFileRegistry::find_row(std::int64_t id) const {
    return with_entries(
        [id](const auto& by_id, const auto&, std::int64_t) -> std::optional<domain::TrackRowDto> {
            if (auto found = by_id.find(id); found != by_id.end()) {
                return found->second.row;
            }
            return std::nullopt;
        });
}

std::optional<std::filesystem::path> find_opened_file(const ExternalFileRegistry& registry,
                                                      std::int64_t id) {
    return registry.find_path(id);
}

std::optional<OpenedFileReplayGain> opened_file_replay_gain(const ExternalFileRegistry& registry,
                                                            std::int64_t id) {
    return registry.with_entries(
        [id](const auto& by_id, const auto&, std::int64_t) -> std::optional<OpenedFileReplayGain> {
            if (auto found = by_id.find(id); found != by_id.end()) {
                const OpenedFile& file = found->second;
                return OpenedFileReplayGain{file.track_gain_db, file.track_peak, file.album_gain_db,
                                            file.album_peak};
            }
            return std::nullopt;
        });
}

}  // namespace zuno::core::external
