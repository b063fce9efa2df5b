#pragma once
// The readers of the backup document's sections, each given the pull reader at the section's
// value. Entries are built straight from the text; only override values, settings groups and
// themes are held as JSON trees.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "json_pull_reader.hpp"
#include "zuno/store/backup/backup_doc.hpp"
#include "zuno/store/backup/backup_reader.hpp"

namespace zuno::store::backup {

// Collection sections.
PullRead<LikeKind> read_like_kind(JsonPullReader& reader);
PullRead<std::vector<LikeEntry>> read_likes_section(JsonPullReader& reader,
                                                    const BackupReadCaps& caps);
PullRead<std::vector<RatingEntry>> read_ratings_section(JsonPullReader& reader,
                                                        const BackupReadCaps& caps);
PullRead<std::vector<OverrideEntry>> read_overrides_section(JsonPullReader& reader,
                                                            const BackupReadCaps& caps);
PullRead<std::vector<std::uint64_t>> read_index_list(JsonPullReader& reader, std::size_t cap);
PullRead<std::vector<LabelEntry>> read_labels_section(JsonPullReader& reader,
                                                      const BackupReadCaps& caps);

// Structure sections.
PullRead<std::vector<FolderEntry>> read_folders_section(JsonPullReader& reader,
                                                        const BackupReadCaps& caps);
PullRead<std::vector<PlaylistItemEntry>> read_playlist_items(JsonPullReader& reader,
                                                             const BackupReadCaps& caps);
PullRead<std::vector<PlaylistEntry>> read_playlists_section(JsonPullReader& reader,
                                                            const BackupReadCaps& caps);
PullRead<std::vector<HistoryEntry>> read_history_section(JsonPullReader& reader,
                                                         const BackupReadCaps& caps);
PullRead<std::vector<TrackRef>> read_tracks_section(JsonPullReader& reader,
                                                    const BackupReadCaps& caps);
PullRead<std::vector<AlbumRef>> read_albums_section(JsonPullReader& reader,
                                                    const BackupReadCaps& caps);
PullRead<BackupSettings> read_settings_section(JsonPullReader& reader, const BackupReadCaps& caps);
PullRead<std::vector<nlohmann::json>> read_themes_section(JsonPullReader& reader,
                                                          const BackupReadCaps& caps);
// One settings group or theme: its text at most `caps.held_value_bytes`, parsed with a fresh
// nesting limit.
PullRead<nlohmann::json> read_bounded_json_value(JsonPullReader& reader,
                                                 const BackupReadCaps& caps);

}  // namespace zuno::store::backup
