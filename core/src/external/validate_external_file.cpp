#include "zuno/core/external/validate_external_file.hpp"

#include <sys/stat.h>

#include <system_error>

#include "zuno/fs/audio_extension.hpp"

namespace zuno::core::external {

namespace {

domain::AppError external_file_refusal(const char* message) {
    return domain::AppError("EXTERNAL_FILE_REJECTED", domain::Severity::Warning, message);
}

}  // namespace

std::expected<std::filesystem::path, domain::AppError> validate_external_file(
    const std::filesystem::path& path) {
    if (!path.is_absolute()) {
        return std::unexpected(external_file_refusal("The path is not absolute"));
    }
    std::error_code error;
    auto canonical = std::filesystem::canonical(path, error);
    if (error) {
        return std::unexpected(external_file_refusal("The file does not exist or cannot be read"));
    }
    // The canonical path has no link left; lstat only reads the metadata.
    struct stat info {};
    if (::lstat(canonical.c_str(), &info) != 0) {
        return std::unexpected(external_file_refusal("The file cannot be read"));
    }
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(external_file_refusal("It is not a regular file"));
    }
    if (!fs::is_supported_audio_extension(canonical)) {
        return std::unexpected(external_file_refusal("It is not a supported audio file"));
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size < 1 || size > kMaxExternalFileBytes) {
        return std::unexpected(external_file_refusal("The file is empty or too large"));
    }
    return canonical;
}

}  // namespace zuno::core::external
