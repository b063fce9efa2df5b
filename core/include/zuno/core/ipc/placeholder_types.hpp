#pragma once
// Every wire type the commands refer to that is not written yet, in one list: each is a
// placeholder under the type's name and module path (see placeholder_type.hpp). Landing a type
// means replacing its line here with an alias of the real type; nothing else changes.
#include "zuno/core/ipc/placeholder_type.hpp"
#include "zuno/domain/theme/theme_catalog.hpp"

namespace zuno::core::ipc::placeholder {

// Catalogue, folders and lyrics.
using FolderTreeArgs = Placeholder<"FolderTreeArgs", "zuno_lib::ipc::folders">;
using FolderLevelDto = Placeholder<"FolderLevelDto", "zuno_lib::ipc::folders">;
using LyricsSearchDto = Placeholder<"LyricsSearchDto", "zuno_lib::ipc::catalog">;
using OnlineLyricsOutcome = Placeholder<"OnlineLyricsOutcome", "zuno_lib::lyrics_online">;
using OnlineLyricsCandidate = Placeholder<"OnlineLyricsCandidate", "zuno_lib::lyrics_online">;

// Desktop integration.
using GlobalShortcutsDto = Placeholder<"GlobalShortcutsDto", "zuno_lib::integration::shortcuts">;

// Collections and history.
using HistoryPageArgs = Placeholder<"HistoryPageArgs", "zuno_lib::history">;
using HistoryPageDto = Placeholder<"HistoryPageDto", "zuno_lib::history">;
using TimeMachineArgs = Placeholder<"TimeMachineArgs", "zuno_lib::time_machine">;
using TimeMachineReportDto = Placeholder<"TimeMachineReportDto", "zuno_lib::time_machine">;
using MetadataFieldStateDto = Placeholder<"MetadataFieldStateDto", "zuno_lib::ipc::metadata">;
using MetadataEditDto = Placeholder<"MetadataEditDto", "zuno_lib::ipc::metadata">;
using MetadataFieldDto = Placeholder<"MetadataFieldDto", "zuno_lib::ipc::metadata">;
using LabelTargetDto = Placeholder<"LabelTargetDto", "zuno_lib::labels">;
using LabelUsageDto = Placeholder<"LabelUsageDto", "zuno_lib::labels">;

// Playlists.
using OnDuplicateDto = Placeholder<"OnDuplicateDto", "zuno_lib::playlists">;
using AddResultDto = Placeholder<"AddResultDto", "zuno_lib::playlists">;
using PlaylistItemsPageDto = Placeholder<"PlaylistItemsPageDto", "zuno_lib::playlists">;
using SmartPreviewDto = Placeholder<"SmartPreviewDto", "zuno_lib::playlists">;
using PlaylistFolderDto = Placeholder<"PlaylistFolderDto", "zuno_lib::playlists">;
using PlaylistImportPreviewDto = Placeholder<"PlaylistImportPreviewDto", "zuno_lib::ipc::m3u">;
using PlaylistImportResultDto = Placeholder<"PlaylistImportResultDto", "zuno_lib::ipc::m3u">;

// Library health.
using RelinkResultDto = Placeholder<"RelinkResultDto", "zuno_lib::ipc::health">;

// Backups.
using BackupInfoDto = Placeholder<"BackupInfoDto", "zuno_lib::ipc::backup">;
using BackupPreviewDto = Placeholder<"BackupPreviewDto", "zuno_lib::ipc::backup">;
using RestoreChoiceDto = Placeholder<"RestoreChoiceDto", "zuno_lib::ipc::backup">;
using RestoreReportDto = Placeholder<"RestoreReportDto", "zuno_lib::ipc::backup">;

// Themes.
using ThemeCatalog = domain::ThemeCatalog;
using ThemeImportPreview = Placeholder<"ThemeImportPreview", "zuno_lib::theme">;

// Contact.
using ContactRequest = Placeholder<"ContactRequest", "zuno_lib::contact">;
using ContactDraft = Placeholder<"ContactDraft", "zuno_lib::contact">;

// Online features, updates, matching, enrichment, artist information and covers.
using OnlineStatusDto = Placeholder<"OnlineStatusDto", "zuno_lib::online">;
using EnableOutcome = Placeholder<"EnableOutcome", "zuno_lib::ipc::update">;
using MatchStatusDto = Placeholder<"MatchStatusDto", "zuno_lib::mb_match">;
using MatchReviewKind = Placeholder<"MatchReviewKind", "zuno_lib::mb_match">;
using MatchReviewDto = Placeholder<"MatchReviewDto", "zuno_lib::mb_match">;
using EnrichStatusDto = Placeholder<"EnrichStatusDto", "zuno_lib::enrich">;
using ArtistInfoDto = Placeholder<"ArtistInfoDto", "zuno_lib::artist_info">;
using CoverOptionsDto = Placeholder<"CoverOptionsDto", "zuno_lib::cover_online">;
using CoverFindDto = Placeholder<"CoverFindDto", "zuno_lib::cover_online">;

}  // namespace zuno::core::ipc::placeholder
