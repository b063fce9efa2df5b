#pragma once
// Reading a backup file the user chose: opened without following a link, read whole under a cap
// of 256 MiB (one byte more is read to tell), checked and read as a backup document, and its
// label, folder and playlist names and playlist descriptions made one clean line each. It writes
// nothing anywhere.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>

#include "zuno/domain/app_error.hpp"
#include "zuno/fs/file_safety_error.hpp"
#include "zuno/fs/open_file.hpp"
#include "zuno/store/backup/backup_doc.hpp"

namespace zuno::core::backup {

// The largest backup file read; a larger one is refused, never cut.
inline constexpr std::uint64_t kBackupFileMaxBytes = 268'435'456;

// How the opened file's bytes are read (the file taken over, its path for errors, the cap).
// The program reads with `fs::read_open_file_capped`; tests put a failing read in its place.
using BackupBytesRead = std::function<fs::FsResult<std::string>(
    fs::OpenFile file, const std::filesystem::path& path, std::uint64_t limit)>;

// BACKUP_FILE_INVALID, warning: "Could not open the backup file" (the open failure as source),
// "Could not read the backup file" (the I/O error as source), "The backup file is larger than
// Zuno reads" (no source), "The file is not a readable backup" (context {"reason": ...}).
// Blocking: run it on the blocking pool.
std::expected<store::backup::BackupDoc, domain::AppError> read_backup_file(
    const std::filesystem::path& path, const BackupBytesRead& read = {});

// The names of a read document made one clean line each, in place (`clean_single_line_text`).
void clean_backup_names(store::backup::BackupDoc& doc);

}  // namespace zuno::core::backup
