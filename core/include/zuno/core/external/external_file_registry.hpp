#pragma once
// The files opened from outside the library during this run, under negative track ids (-1, -2, …
// in the order they were admitted). One registry per process, made empty at start-up and held
// by `AppState::external_files`; it only grows and is never saved. Every member sits behind one
// mutex, held only for a look-up or an insertion, never across file-system work.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "zuno/domain/track_row.hpp"

namespace zuno::core::external {

// One admitted file: its canonical path, the row the lists and the queue show for it, and the
// ReplayGain values read from its tags (each absent when the file has none).
struct OpenedFile {
    std::filesystem::path path;
    domain::TrackRowDto row;
    std::optional<double> track_gain_db;
    std::optional<double> track_peak;
    std::optional<double> album_gain_db;
    std::optional<double> album_peak;
};

class ExternalFileRegistry {
  public:
    // A copy of the canonical path registered under `id`, or nothing for an unknown id.
    std::optional<std::filesystem::path> find_path(std::int64_t id) const;
    // A copy of the row registered under `id`, or nothing for an unknown id.
    std::optional<domain::TrackRowDto> find_row(std::int64_t id) const;

    // Runs `use` on the maps and the last id handed out, under the lock. Admission uses it to
    // look up and insert in one step; readers that need more than one value copy them in it.
    template <class F>
    auto with_entries(F&& use) {
        const std::lock_guard lock(mutex_);
        return use(by_id_, by_path_, next_id_);
    }
    template <class F>
    auto with_entries(F&& use) const {
        const std::lock_guard lock(mutex_);
        return use(by_id_, by_path_, next_id_);
    }

  private:
    mutable std::mutex mutex_;
    std::map<std::int64_t, OpenedFile> by_id_;
    std::map<std::filesystem::path, std::int64_t> by_path_;  // compared component by component
    std::int64_t next_id_ = 0;                               // the last id handed out
};

// The path of an opened file's id, copied under the registry's lock.
std::optional<std::filesystem::path> find_opened_file(const ExternalFileRegistry& registry,
                                                      std::int64_t id);

// The four ReplayGain values stored with an opened file (each optional), copied under the
// registry's lock; nothing for an unknown id.
struct OpenedFileReplayGain {
    std::optional<double> track_gain_db;
    std::optional<double> track_peak;
    std::optional<double> album_gain_db;
    std::optional<double> album_peak;
    bool operator==(const OpenedFileReplayGain&) const = default;
};
std::optional<OpenedFileReplayGain> opened_file_replay_gain(const ExternalFileRegistry& registry,
                                                            std::int64_t id);

}  // namespace zuno::core::external
