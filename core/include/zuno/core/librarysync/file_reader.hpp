#pragma once
// Reading one library file (`read_library_file`): a plain audio file, or one CUE track of one,
// becomes the track the sync code saves, or the reason it cannot. Blocking; it never touches
// the database and has no failure of its own: every failure ends in a log line and an outcome.
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/core/librarysync/cover_stage.hpp"
#include "zuno/core/librarysync/scanned_file.hpp"
#include "zuno/core/mediascan/scanned_media.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/issue_reason.hpp"
#include "zuno/domain/track.hpp"
#include "zuno/fs/file_safety_error.hpp"

namespace zuno::core::librarysync {

inline constexpr std::string_view kLibrarySyncTarget = "zuno_lib::librarysync";

struct FileReadRequest {
    ScannedFile item;
    // The program's folders; covers are stored in `covers`.
    std::shared_ptr<const ipc::AppFolders> folders;
    // The artist separators handed to the tag mapping (the context's list, as the caller read
    // it).
    std::vector<std::string> separators;
    // The sidecar lyrics files a scan's walk found in the whole root; none outside a scan or
    // when the walk's index is incomplete: the file's folder is listed instead.
    std::shared_ptr<const mediascan::lyrics::SidecarIndex> sidecars;
    // The pictures a scan's readers are storing; none outside a scan: the reader then waits
    // for a picture another reader is storing.
    std::shared_ptr<CoverStage> cover_stage = nullptr;
};

struct Skipped {
    domain::IssueReason reason;

    bool operator==(const Skipped&) const = default;
};

// A track ready to save, or the reason the item was skipped.
using ReadOutcome = std::variant<domain::Track, Skipped>;

// The cover store as the reader uses it, so that tests can make it fail or throw.
class CoverArtStore {
  public:
    virtual ~CoverArtStore() = default;
    // An embedded picture stored: a cover, no cover, or an error.
    virtual std::expected<std::optional<domain::CoverInfo>, domain::AppError> store_embedded(
        const ipc::AppFolders& folders, std::string_view bytes) = 0;
    // The cover made from an image in the audio file's folder, or none; never fails.
    virtual std::optional<domain::CoverInfo> folder_image(const ipc::AppFolders& folders,
                                                          const std::filesystem::path& folder) = 0;
};

// What the reader calls: the tag reader, the cover store and the file key (none: the
// file's own, `compute_file_key`).
struct FileReaderParts {
    mediascan::ReadMediaFile read_media;
    std::shared_ptr<CoverArtStore> covers;
    std::function<::zuno::fs::FsResult<std::string>(const std::filesystem::path&)> file_key;
};

// The reason for a failed tag read: ERROR_OPEN_FILE is unreadable, ERROR_PARSE_METADATA
// unsupported, any other code failed.
domain::IssueReason issue_reason_for(const domain::AppError& error);

ReadOutcome read_library_file(const FileReadRequest& request, const FileReaderParts& parts);

}  // namespace zuno::core::librarysync
