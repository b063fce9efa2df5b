// The wire declarations of the backup commands' records.
#include "zuno/domain/backup_ipc_types.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

namespace {
// Passed to each record below, so the five declarations name the same module and cannot drift
// apart.
constexpr std::string_view kBackupModule = "zuno_lib::ipc::backup";
}

// Each field is named by hand next to its member pointer. The compiler checks the pointer but not
// the string, so renaming a member means changing both.
template <>
struct Declare<BackupInfoDto> {
    // The return type is deduced from d, so this body has to be seen before any code that calls
    // get().
    static const auto& get() {
        using T = BackupInfoDto;
        // Built on the first call and kept for the rest of the run. The language makes that build
        // happen once even when several threads arrive together, and the returned reference stays
        // valid afterwards.
        static const auto d =
            record<T>("BackupInfoDto", kBackupModule)
                .rename_all(Rename::CamelCase)
                .fields(field(&T::auto_count, "auto_count"),
                        field(&T::last_auto_at_ms, "last_auto_at_ms")
                            .doc({"The day of the newest automatic backup, ms since the epoch."}),
                        field(&T::keep, "keep"), field(&T::every_days, "every_days"));
        return d;
    }
};

template <>
struct Declare<BackupCountsDto> {
    static const auto& get() {
        using T = BackupCountsDto;
        static const auto d = record<T>("BackupCountsDto", kBackupModule)
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&T::found, "found"), field(&T::matched, "matched"));
        return d;
    }
};

template <>
struct Declare<BackupPreviewDto> {
    static const auto& get() {
        using T = BackupPreviewDto;
        // A doc call inside fields belongs to the one field it is chained to, while the doc call
        // on the record describes the whole type; moving a parenthesis moves the text.
        static const auto d =
            record<T>("BackupPreviewDto", kBackupModule)
                .doc({"What a backup file holds and how much of it fits this library."})
                .rename_all(Rename::CamelCase)
                .fields(field(&T::token, "token").doc({"Names this backup in `backup_restore`."}),
                        field(&T::created_at_ms, "created_at_ms"),
                        field(&T::app_version, "app_version"), field(&T::tracks, "tracks"),
                        field(&T::likes, "likes"), field(&T::ratings, "ratings"),
                        field(&T::overrides, "overrides"), field(&T::label_count, "label_count"),
                        field(&T::label_assignments, "label_assignments"),
                        field(&T::folder_count, "folder_count"),
                        field(&T::playlist_count, "playlist_count"),
                        field(&T::playlist_items, "playlist_items"), field(&T::history, "history"),
                        field(&T::settings_groups, "settings_groups"), field(&T::themes, "themes"));
        return d;
    }
};

// Coarser than the preview: one `labels` entry stands against the preview's label_count and
// label_assignments, and one `playlists` entry against its folder, playlist and item fields.
template <>
struct Declare<RestoreChoiceDto> {
    static const auto& get() {
        using T = RestoreChoiceDto;
        static const auto d =
            record<T>("RestoreChoiceDto", kBackupModule)
                .doc({"Which parts to restore."})
                .rename_all(Rename::CamelCase)
                .fields(field(&T::likes, "likes"), field(&T::ratings, "ratings"),
                        field(&T::overrides, "overrides"), field(&T::labels, "labels"),
                        field(&T::playlists, "playlists"), field(&T::history, "history"),
                        field(&T::settings, "settings"), field(&T::themes, "themes"));
        return d;
    }
};

// Created, merged and added are separate fields, so a playlist joined to an existing one is not
// reported as new. Entries that found no match are likewise kept apart from those skipped for
// other reasons.
template <>
struct Declare<RestoreReportDto> {
    static const auto& get() {
        using T = RestoreReportDto;
        static const auto d =
            record<T>("RestoreReportDto", kBackupModule)
                .doc({"What a restore added; the rest was already there or could not be matched."})
                .rename_all(Rename::CamelCase)
                .fields(field(&T::likes_added, "likes_added"),
                        field(&T::ratings_added, "ratings_added"),
                        field(&T::overrides_added, "overrides_added"),
                        field(&T::labels_created, "labels_created"),
                        field(&T::label_assignments_added, "label_assignments_added"),
                        field(&T::folders_created, "folders_created"),
                        field(&T::playlists_created, "playlists_created"),
                        field(&T::playlists_merged, "playlists_merged"),
                        field(&T::playlist_items_added, "playlist_items_added"),
                        field(&T::history_added, "history_added"),
                        field(&T::settings_groups_applied, "settings_groups_applied"),
                        field(&T::themes_added, "themes_added"),
                        field(&T::skipped_unmatched, "skipped_unmatched"),
                        field(&T::skipped_other, "skipped_other"));
        return d;
    }
};

// A specialization must be declared before the first use that would instantiate it, so these lines
// stay below the Declare blocks. A new record needs both a Declare and a line here.
ZUNO_WIRE_DEFINE_RECORD_CODEC(BackupInfoDto)
ZUNO_WIRE_DEFINE_RECORD_CODEC(BackupCountsDto)
ZUNO_WIRE_DEFINE_RECORD_CODEC(BackupPreviewDto)
ZUNO_WIRE_DEFINE_RECORD_CODEC(RestoreChoiceDto)
ZUNO_WIRE_DEFINE_RECORD_CODEC(RestoreReportDto)

}  // namespace zuno::domain::wire
