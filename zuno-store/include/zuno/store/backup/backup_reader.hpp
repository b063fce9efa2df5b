#pragma once
// Reading a backup document: a header pass (format and version alone, everything else only
// syntax-checked), a full pass that builds the document under the caps, then the reference check.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/store/backup/backup_doc.hpp"

namespace zuno::store::backup {

// Every list, map and held value that a document can make the reader keep is bounded. A list of
// exactly its cap is read; one element more is refused, never cut.
struct BackupReadCaps {
    std::size_t tracks = 500'000;
    std::size_t albums = 500'000;
    std::size_t likes = 500'000;
    std::size_t ratings = 500'000;
    std::size_t overrides = 500'000;
    std::size_t labels = 5'000;
    std::size_t label_tracks = 500'000;  // each label's `tracks`
    std::size_t label_albums = 500'000;  // each label's `albums`
    std::size_t folders = 5'000;
    std::size_t playlists = 5'000;
    std::size_t playlist_items = 500'000;  // each playlist's `items`
    std::size_t history = 1'500'000;
    std::size_t settings_groups = 64;
    std::size_t themes = 256;
    std::size_t held_value_bytes = 262'144;  // the text of one settings group or theme
};

// Containers the full pass reads nest at most this deep, the document object being level 1; a
// held value is counted from itself with the same limit. Skipped values are not limited.
inline constexpr std::uint32_t kBackupMaxNesting = 127;

struct BackupImportError {
    enum class Kind : std::uint8_t { NotADocument, NewerFormat, TooLong, Dangling, Json };
    Kind kind = Kind::NotADocument;
    std::uint32_t version = 0;  // NewerFormat
    std::string detail;         // Dangling: what the entry is; Json: the reader's message
    bool operator==(const BackupImportError&) const = default;
};

// The reason shown to the user ("not an zuno-data document", "not valid JSON: ...", ...).
std::string backup_import_error_text(const BackupImportError& error);

std::expected<BackupDoc, BackupImportError> read_backup_document(std::string_view bytes,
                                                                 const BackupReadCaps& caps = {});

// Nothing when every track and album reference points into its table; else what the first
// failing entry is ("liked item", "rated track", ..., "played track").
std::optional<std::string_view> check_backup_references(const BackupDoc& doc);

}  // namespace zuno::store::backup
