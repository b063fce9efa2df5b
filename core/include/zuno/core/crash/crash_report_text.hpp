#pragma once
// The redaction set of a report (the home folder and the library folders of the running
// program, built anew for each report) and the crash prompt's report built from the kept crash.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/crash/crash_report_dto.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/redact/redact.hpp"

namespace zuno::core::ipc {

// Where the home folder comes from, in this order: the user's profile folder (on this system
// HOME when it holds an absolute path, else the password-database entry), then the
// environment's HOME, then USERPROFILE.
struct HomeFolderSources {
    std::function<std::optional<std::string>()> profile_folder;
    std::function<std::optional<std::string>(std::string_view name)> env;
};
HomeFolderSources system_home_sources();

// The home folder the sources give, as text (invalid sequences replaced); empty when none does.
std::string home_folder_text(const HomeFolderSources& sources);

// The settings' library path when set, then the path of every root not removed (oldest
// first); a listing failure is logged at WARN and leaves the settings path alone.
std::vector<std::string> list_redaction_roots(const AppState& state);

// Blocking: waits on the store for the roots.
redact::RedactionSet build_redaction_set(const AppState& state, const HomeFolderSources& home);

// The kept crash report, redacted and capped, with its text; none without a report. Does not
// look at whether the prompt is still offered. Blocking.
std::optional<crash::CrashReportDto> build_crash_report_text(const AppState& state,
                                                             const HomeFolderSources& home);

}  // namespace zuno::core::ipc
