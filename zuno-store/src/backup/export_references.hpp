#pragma once
// The working state of a backup's row export: the library's tracks and albums by id, and the
// references made from them so far. A reference is made on first use and then found by id.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/backup/backup_doc.hpp"

namespace zuno::store::backup {

class ExportReferences {
  public:
    // Reads every track and every album with its album artist's name.
    std::expected<void, sqlite::Error> load(sqlite::Connection& connection);

    // The position of the track's reference, made on first use; none for an unknown id.
    std::optional<std::uint64_t> track_ref_index(std::int64_t id);
    std::optional<std::uint64_t> album_ref_index(std::int64_t id);

    // Moves the references into the document's `tracks` and `albums`.
    void move_into(BackupDoc& doc);

  private:
    std::unordered_map<std::int64_t, TrackRef> track_rows_;
    std::unordered_map<std::int64_t, AlbumRef> album_rows_;
    std::unordered_map<std::int64_t, std::uint64_t> track_positions_;
    std::unordered_map<std::int64_t, std::uint64_t> album_positions_;
    std::vector<TrackRef> tracks_;
    std::vector<AlbumRef> albums_;
};

// The export's steps after the reference tables, in their order; each reads its statements
// completely before it maps a row.
std::expected<void, sqlite::Error> export_like_rows(sqlite::Connection& connection,
                                                    ExportReferences& refs, BackupDoc& doc);
std::expected<void, sqlite::Error> export_rating_rows(sqlite::Connection& connection,
                                                      ExportReferences& refs, BackupDoc& doc);
std::expected<void, sqlite::Error> export_override_rows(sqlite::Connection& connection,
                                                        ExportReferences& refs, BackupDoc& doc);
std::expected<void, sqlite::Error> export_label_rows(sqlite::Connection& connection,
                                                     ExportReferences& refs, BackupDoc& doc);
std::expected<void, sqlite::Error> export_folder_rows(sqlite::Connection& connection,
                                                      BackupDoc& doc);
std::expected<void, sqlite::Error> export_playlist_rows(sqlite::Connection& connection,
                                                        ExportReferences& refs, BackupDoc& doc);
std::expected<void, sqlite::Error> export_history_rows(sqlite::Connection& connection,
                                                       ExportReferences& refs, BackupDoc& doc);

// A folder id as the document's unsigned 32-bit number; none outside that range.
std::optional<std::uint32_t> folder_number(std::int64_t id);

}  // namespace zuno::store::backup
