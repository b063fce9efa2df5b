/*
 * Writes exported bytes to an absolute path after a chain of checks. The checks on the text of the
 * path come first and touch no disk; the later ones resolve the parent folder, compare it with the
 * protected folders and look at what stands at the target. A refusal carries the path as given and
 * a reason, while a failed system call becomes an Io error. Nothing is written until the checks
 * have passed.
 */
#include "zuno/fs/export_file.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/fs/atomic_write.hpp"
#include "zuno/fs/relative_path.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::fs {
namespace stdfs = std::filesystem;
namespace {

// Entries must be lowercase and without the dot, since has_audio_extension lowercases the
// extension before comparing: "song.FLAC" is looked up as "flac".
constexpr std::array<std::string_view, 38> kAudioExtensions = {
    "mp3",  "flac", "ogg", "oga", "opus", "wav",  "wave", "m4a", "m4b", "mp4", "aac", "alac", "wma",
    "aif",  "aiff", "ape", "wv",  "mka",  "webm", "mpc",  "dsf", "dff", "caf", "tta", "tak",  "mp2",
    "mpga", "spx",  "ogx", "m4r", "3gp",  "amr",  "au",   "ra",  "ac3", "dts", "mid", "midi"};

}  // namespace

bool has_audio_extension(std::string_view file_name) {
    const std::string extension =
        domain::text::ascii_lowercase(domain::text::file_extension(file_name));
    return std::find(kAudioExtensions.begin(), kAudioExtensions.end(), extension) !=
           kAudioExtensions.end();
}

FsResult<stdfs::path> write_export_file(const ExportDestination& destination,
                                        std::string_view bytes,
                                        std::span<const stdfs::path> protected_folders) {
    const stdfs::path& given = destination.path;
    auto refuse = [&](std::string_view reason) {
        return std::unexpected(FileSafetyError::export_refused(given, reason));
    };
    const stdfs::path name = given.filename();
    if (name.empty() || name == "." || name == "..") {
        return refuse(export_reason::kNoFileName);
    }
    if (!given.is_absolute()) {
        return refuse(export_reason::kNotAbsolute);
    }
    if (!check_safe_relative_path(name.native())) {
        return refuse(export_reason::kNotPortable);
    }
    if (has_audio_extension(name.native())) {
        return refuse(export_reason::kAudioFile);
    }
    const stdfs::path parent = given.parent_path();
    if (parent.empty()) {
        return refuse(export_reason::kNoParent);
    }
    std::error_code ec;
    // canonical fails on a missing folder, so an export never creates one. It also resolves
    // symlinks, so the protected-folder test below compares real locations and a link into such a
    // folder is caught.
    const stdfs::path canonical_parent = stdfs::canonical(parent, ec);
    if (ec) {
        return std::unexpected(FileSafetyError::io(parent, ec));
    }
    const stdfs::path target = canonical_parent / name;
    for (const auto& folder : protected_folders) {
        std::error_code folder_ec;
        const stdfs::path canonical_folder = stdfs::canonical(folder, folder_ec);
        if (folder_ec) {
            continue;  // an offline library folder protects nothing it could hold
        }
        if (lies_inside(target, canonical_folder)) {
            return refuse(export_reason::kProtectedFolder);
        }
    }
    // symlink_status looks at a link itself and not at what it points to. A missing target may
    // also set ec, so that case is told apart by its type and is no error.
    const auto existing = stdfs::symlink_status(target, ec);
    if (ec && existing.type() != stdfs::file_type::not_found) {
        return std::unexpected(FileSafetyError::io(target, ec));
    }
    if (existing.type() != stdfs::file_type::not_found) {
        if (existing.type() == stdfs::file_type::directory ||
            existing.type() == stdfs::file_type::symlink) {
            return refuse(export_reason::kNotRegularFile);
        }
        if (!destination.replace_confirmed) {
            return refuse(export_reason::kNotConfirmed);
        }
    }
    // The bytes reach the target by a rename, so an existing file there keeps its old content when
    // writing them fails.
    if (auto written = write_via_temp_file(target, bytes); !written) {
        return std::unexpected(std::move(written.error()));
    }
    return target;
}

}  // namespace zuno::fs
