/*
 * Builds the whole diagnostics text in memory before handing it to the export writer along with
 * the folders it must respect, and forms a file name from a version. A failed write comes back as
 * an application error.
 */
#include "zuno/core/diagnostics/write_diagnostics_file.hpp"

namespace zuno::core::diagnostics {

std::expected<void, domain::AppError> write_diagnostics_file(const DiagnosticsJob& job) {
    const std::string text = build_diagnostics_text(job.logs_folder, *job.settings, job.context,
                                                    job.redaction, job.notice, job.created);
    auto written = fs::write_export_file(job.destination, text, job.protected_folders);
    if (!written) {
        return std::unexpected(fs::to_app_error(written.error()));
    }
    return {};
}

std::string diagnostics_file_name(std::string_view version) {
    std::string name = "zuno-diagnostics-";
    // Characters outside this set are dropped, not replaced: "1.2 beta/3" gives
    // "zuno-diagnostics-1.2beta3.txt", so no path separator gets into the name.
    for (const char c : version) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '+' || c == '-' || c == '.') {
            name += c;
        }
    }
    name += ".txt";
    return name;
}

}  // namespace zuno::core::diagnostics
