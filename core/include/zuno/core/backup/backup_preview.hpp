#pragma once
// What an opened backup holds and how much of it fits this library: per section the entries
// found in the document and those whose track, album or artist the library has, the distinct
// track references the entries use, and the settings groups present by their exact names.
#include <cstdint>
#include <string_view>

#include "zuno/domain/backup_ipc_types.hpp"
#include "zuno/store/backup/backup_doc.hpp"
#include "zuno/store/backup/backup_matches.hpp"

namespace zuno::core::backup {

// The budget of the preview's `appVersion`, in bytes.
inline constexpr std::size_t kPreviewAppVersionBytes = 32;

// How many of the nine settings group names ("general" ... "advanced") are keys of the
// document's settings, compared exactly.
std::uint64_t count_settings_groups(const store::backup::BackupSettings& settings);

// The preview of `doc` against `matches`, every count saturating at 4,294,967,295; the token is
// left at 0 for the caller to set. Never fails.
domain::BackupPreviewDto count_backup_preview(const store::backup::BackupDoc& doc,
                                              const store::backup::BackupMatches& matches);

}  // namespace zuno::core::backup
