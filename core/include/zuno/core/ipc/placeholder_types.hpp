#pragma once
// Every wire type the commands refer to that is not written yet, in one list: each is a
// placeholder under the type's name and module path (see placeholder_type.hpp). Landing a type
// means replacing its line here with an alias of the real type; nothing else changes.
#include "zuno/core/ipc/placeholder_type.hpp"
#include "zuno/core/ipc/update/enable_outcome.hpp"
#include "zuno/domain/artist_info.hpp"
#include "zuno/domain/backup_ipc_types.hpp"
#include "zuno/domain/contact.hpp"
#include "zuno/domain/cover_online.hpp"
#include "zuno/domain/enrich.hpp"
#include "zuno/domain/folder_tree.hpp"
#include "zuno/domain/global_shortcuts.hpp"
#include "zuno/domain/history.hpp"
#include "zuno/domain/labels.hpp"
#include "zuno/domain/lyrics_online.hpp"
#include "zuno/domain/lyrics_search.hpp"
#include "zuno/domain/m3u/playlist_import_dto.hpp"
#include "zuno/domain/mb_match.hpp"
#include "zuno/domain/metadata_edit.hpp"
#include "zuno/domain/online_status.hpp"
#include "zuno/domain/playlist_add.hpp"
#include "zuno/domain/playlist_folder_dto.hpp"
#include "zuno/domain/playlist_items.hpp"
#include "zuno/domain/relink_result.hpp"
#include "zuno/domain/smart_preview.hpp"
#include "zuno/domain/theme/theme_catalog.hpp"
#include "zuno/domain/theme/theme_import_preview.hpp"
#include "zuno/domain/time_machine.hpp"

namespace zuno::core::ipc::placeholder {

// Catalogue, folders and lyrics.
using FolderTreeArgs = domain::FolderTreeArgs;
using FolderLevelDto = domain::FolderLevelDto;
using LyricsSearchDto = domain::LyricsSearchDto;
using OnlineLyricsOutcome = domain::OnlineLyricsOutcome;
using OnlineLyricsCandidate = domain::OnlineLyricsCandidate;

// Desktop integration.
using GlobalShortcutsDto = domain::GlobalShortcutsDto;

// Collections and history.
using HistoryPageArgs = domain::HistoryPageArgs;
using HistoryPageDto = domain::HistoryPageDto;
using TimeMachineArgs = domain::TimeMachineArgs;
using TimeMachineReportDto = domain::TimeMachineReportDto;
using MetadataFieldStateDto = domain::MetadataFieldStateDto;
using MetadataEditDto = domain::MetadataEditDto;
using MetadataFieldDto = domain::MetadataFieldDto;
using LabelTargetDto = domain::LabelTargetDto;
using LabelUsageDto = domain::LabelUsageDto;

// Playlists.
using OnDuplicateDto = domain::OnDuplicateDto;
using AddResultDto = domain::AddResultDto;
using PlaylistItemsPageDto = domain::PlaylistItemsPageDto;
using SmartPreviewDto = domain::SmartPreviewDto;
using PlaylistFolderDto = domain::PlaylistFolderDto;
using PlaylistImportPreviewDto = domain::PlaylistImportPreviewDto;
using PlaylistImportResultDto = domain::PlaylistImportResultDto;

// Library health.
using RelinkResultDto = domain::RelinkResultDto;

// Backups.
using BackupInfoDto = domain::BackupInfoDto;
using BackupPreviewDto = domain::BackupPreviewDto;
using RestoreChoiceDto = domain::RestoreChoiceDto;
using RestoreReportDto = domain::RestoreReportDto;

// Themes.
using ThemeCatalog = domain::ThemeCatalog;
using ThemeImportPreview = domain::ThemeImportPreview;

// Contact.
using ContactRequest = domain::ContactRequest;
using ContactDraft = domain::ContactDraft;

// Online features, updates, matching, enrichment, artist information and covers.
using OnlineStatusDto = domain::OnlineStatusDto;
using EnableOutcome = ::zuno::core::update::EnableOutcome;
using MatchStatusDto = domain::MatchStatusDto;
using MatchReviewKind = domain::MatchReviewKind;
using MatchReviewDto = domain::MatchReviewDto;
using EnrichStatusDto = domain::EnrichStatusDto;
using ArtistInfoDto = domain::ArtistInfoDto;
using CoverOptionsDto = domain::CoverOptionsDto;
using CoverFindDto = domain::CoverFindDto;

}  // namespace zuno::core::ipc::placeholder
