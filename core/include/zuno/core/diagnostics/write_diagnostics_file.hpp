#pragma once
// Rendering the diagnostics text and writing it where the user chose, through the export
// checks: never into the library or the program's own folders, never as an audio file.
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/diagnostics/diagnostics_text.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/fs/export_file.hpp"

namespace zuno::core::diagnostics {

// Everything one export's blocking job needs, owned by the job.
struct DiagnosticsJob {
    std::filesystem::path logs_folder;
    DiagnosticsContext context;
    redact::RedactionSet redaction;
    std::string notice;
    std::string created;
    fs::ExportDestination destination;
    std::vector<std::filesystem::path> protected_folders;
    std::shared_ptr<const domain::Settings> settings;  // the snapshot, shared read-only
};

// Blocking. A refused destination or a failed write is the file-safety error's AppError.
std::expected<void, domain::AppError> write_diagnostics_file(const DiagnosticsJob& job);

// "zuno-diagnostics-" + the version keeping ASCII letters, digits, "+", "-" and "." + ".txt".
std::string diagnostics_file_name(std::string_view version);

}  // namespace zuno::core::diagnostics
