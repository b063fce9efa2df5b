#pragma once
// The download of the offered file: refused unless a download makes sense for this copy, then
// run on the blocking pool, checked against the manifest's size and SHA-256 in memory before a
// byte reaches the disk, and saved in the `updates` folder.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>

#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/online/update/update_offer.hpp"

namespace zuno::core::update {

// The whole request's time limit, and the least time between two progress events.
inline constexpr std::chrono::seconds kDownloadTimeLimit{1'800};
inline constexpr std::chrono::milliseconds kProgressInterval{250};
// The manifest's bound on a file's size.
inline constexpr std::uint64_t kLargestUpdateFile = 67'108'864;
// The folder under the local folder that holds the download until the next start.
inline constexpr std::string_view kUpdatesFolder = "updates";

// The command's part: UPDATE_NOT_READY unless the phase is `available`; UPDATE_NOT_SUPPORTED
// for an install that cannot update itself or an offer without this install's file. Otherwise
// copies the file entry and starts `download_update` on `pool`; never waits for the network.
std::expected<void, domain::AppError> begin_update_download(
    const std::shared_ptr<UpdateService>& service, runtime::BlockingPool& pool);

// The download itself, blocking. Its outcome is only in the status, its events and the log;
// it ends without a trace when another check, download or install holds the check lock.
void download_update(UpdateService& service, const zuno::online::UpdateFile& file);

// The running byte count: kept always, reported at most once every 250 ms.
void report_download_progress(UpdateService& service, std::uint64_t received);

// Whether `path` holds exactly the file `file` describes: its size, then its SHA-256, read in
// pieces. Blocking.
bool file_matches_update(const std::filesystem::path& path, const zuno::online::UpdateFile& file);

}  // namespace zuno::core::update
