/*
 * Reads a backup file picked by the user into a document. The file is opened, read up to a size
 * cap, parsed, and its names cleaned, in that order. A failure at any step gives
 * BACKUP_FILE_INVALID as a warning, with a message for the step and, where there is one, the
 * cause. Callers therefore handle one code and never see a document with raw names.
 */
#include "zuno/core/backup/backup_file.hpp"

#include <string>
#include <utility>

#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/fs/checked_read.hpp"
#include "zuno/fs/no_follow_open.hpp"
#include "zuno/store/backup/backup_reader.hpp"

namespace zuno::core::backup {
namespace {

constexpr std::string_view kBackupFileInvalid = "BACKUP_FILE_INVALID";

domain::AppError backup_file_invalid(std::string message) {
    return domain::AppError(kBackupFileInvalid, domain::Severity::Warning, std::move(message));
}

// Keeps the source of the converted file error but not its code, so the caller still sees
// BACKUP_FILE_INVALID.
domain::AppError backup_file_invalid(std::string message, const fs::FileSafetyError& failure) {
    return attach_error_source(backup_file_invalid(std::move(message)),
                               fs::to_app_error(failure).source());
}

}  // namespace

// Cleans label, folder and playlist names and playlist descriptions in place, since they come from
// a file anyone could have edited. A playlist without a description keeps none.
void clean_backup_names(store::backup::BackupDoc& doc) {
    for (auto& label : doc.labels) {
        domain::clean_single_line_text(label.name);
    }
    for (auto& folder : doc.folders) {
        domain::clean_single_line_text(folder.name);
    }
    for (auto& playlist : doc.playlists) {
        domain::clean_single_line_text(playlist.name);
        if (playlist.description) {
            domain::clean_single_line_text(*playlist.description);
        }
    }
}

std::expected<store::backup::BackupDoc, domain::AppError> read_backup_file(
    const std::filesystem::path& path, const BackupBytesRead& read) {
    auto opened = fs::open_regular_no_follow(path);
    if (!opened) {
        return std::unexpected(
            backup_file_invalid("Could not open the backup file", opened.error()));
    }
    // An empty `read` means the normal capped read. Either way the reader receives the file
    // already opened above, along with the same cap, and a replacement has to respect it.
    auto bytes =
        read ? read(std::move(opened->file), path, kBackupFileMaxBytes)
             : fs::read_open_file_capped(std::move(opened->file), path, kBackupFileMaxBytes);
    if (!bytes) {
        // Too large gets its own message, as the user can tell it from a damaged or unreadable
        // file.
        if (bytes.error().kind() == fs::FileSafetyErrorKind::TooLarge) {
            return std::unexpected(
                backup_file_invalid("The backup file is larger than Zuno reads"));
        }
        return std::unexpected(
            backup_file_invalid("Could not read the backup file", bytes.error()));
    }
    auto doc = store::backup::read_backup_document(*bytes);
    // The bytes are let go before the names are cleaned: the document is all that is kept.
    std::string().swap(*bytes);
    if (!doc) {
        // The parser's reason travels as context, next to the general message.
        return std::unexpected(
            backup_file_invalid("The file is not a readable backup")
                .with_context(nlohmann::json{
                    {"reason", store::backup::backup_import_error_text(doc.error())}}));
    }
    clean_backup_names(*doc);
    return std::move(*doc);
}

}  // namespace zuno::core::backup
