/*
 * Turns the crash report held in AppState into a redacted DTO and one printable text. The
 * redaction set is built first, from the home folder and the library folders in settings and
 * store; then the fields are cleaned and cut by their own rules, and the text is put together last
 * from the results. The home folder is looked up through the functions in HomeFolderSources, and
 * system_home_sources supplies those that ask the running system. A missing settings or store
 * object shortens the list of folders to redact but does not stop the report.
 */
#include "zuno/core/crash/crash_report_text.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "zuno/core/ipc/build_target.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/strip_invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/library_roots.hpp"

namespace zuno::core::ipc {
namespace {

constexpr std::string_view kCrashTarget = "zuno_lib::ipc::crash";
constexpr std::size_t kFieldChars = 300;
constexpr std::size_t kMessageChars = 2000;
constexpr std::size_t kBacktraceChars = 60'000;

std::optional<std::string> password_database_home() {
    // `sysconf` gives -1 when the system suggests no size, hence the fallback of 16,384 bytes.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16'384);
    passwd entry{};
    passwd* found = nullptr;
    // `getpwuid_r` returns 0 even when the user has no entry and reports that through a null
    // `found`, so both must be tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    // `pw_dir` points into `buffer`, so the text has to be copied out before the function ends.
    return domain::text::utf8_lossy(found->pw_dir);
}

}  // namespace

// Asks the profile folder first, then HOME, then USERPROFILE. A HOME that is not valid UTF-8 is
// passed over, but one set to an empty string ends the search, so USERPROFILE is not tried. An
// empty result therefore means either an empty value or no source with an answer.
std::string home_folder_text(const HomeFolderSources& sources) {
    if (sources.profile_folder) {
        if (auto home = sources.profile_folder()) {
            return *home;
        }
    }
    if (sources.env) {
        for (std::string_view name : {"HOME", "USERPROFILE"}) {
            auto value = sources.env(name);
            if (value && domain::text::is_valid_utf8(*value)) {
                return *value;  // even when empty
            }
        }
    }
    return {};
}

namespace {

template <class Keep>
std::string kept_chars(std::string_view text, Keep keep) {
    std::string out;
    // Bytes from 0x80 up are dropped before `keep` sees them, so a multi-byte character disappears
    // whole and leaves no broken UTF-8 behind.
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [&](char c) { return static_cast<unsigned char>(c) < 0x80 && keep(c); });
    return out;
}

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One line: redacted, control and invisible characters gone, the first 300 characters.
std::string clean_report_field(const redact::RedactionSet& set, std::string_view text) {
    // Redaction comes before the cut, since a path cut in half might no longer match a folder in
    // the set.
    const auto cleaned = domain::strip_invisible_chars(redact::redact_home_and_roots(set, text));
    return std::string(domain::text::first_code_points(cleaned, kFieldChars));
}

// Reads the DTO's fields as they are, so they must be cleaned before this is called.
std::string report_text(const crash::CrashReportDto& report) {
    std::string text = "Zuno crash report\n";
    text += "Version: " + report.version + "\n";
    text += "OS: " + std::string(kBuildOs) + " " + std::string(kBuildArch) + "\n";
    text += "Time: " + report.timestamp + "\n";
    text += "Thread: " + report.thread + "\n";
    text += "Location: " + report.location + "\n";
    text += "Message: " + report.message + "\n";
    text += "\nBacktrace:\n" + report.backtrace + "\n";
    return text;
}

}  // namespace

namespace {

// The profile folder as the desktop sees it: HOME when it is set to an absolute path (the
// program's own folders are made from it), else the password database's entry. A HOME that
// differs from that entry is the folder the user's files and Zuno's logs live in.
std::optional<std::string> system_profile_folder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/' && domain::text::is_valid_utf8(home)) {
        return std::string(home);
    }
    return password_database_home();
}

}  // namespace

HomeFolderSources system_home_sources() {
    return {&system_profile_folder, [](std::string_view name) -> std::optional<std::string> {
                // A string_view need not end in a null byte, which `getenv` requires, so the name
                // is copied into a string.
                const char* value = std::getenv(std::string(name).c_str());
                if (value == nullptr) {
                    return std::nullopt;
                }
                return std::string(value);
            }};
}

// Joins the library path from the settings with the folders listed in the store. A path present in
// both appears twice in the result.
std::vector<std::string> list_redaction_roots(const AppState& state) {
    std::vector<std::string> roots;
    if (state.settings) {
        if (const auto& path = state.settings->snapshot()->library.path) {
            roots.push_back(*path);
        }
    }
    if (!state.store) {
        return roots;
    }
    auto listed = store::select_library_roots(*state.store);
    if (!listed) {
        // A store error is logged and the path from the settings, if there is one, is still
        // returned.
        domain::log::warn(kCrashTarget, "Could not list the library folders to redact",
                          {{"error", listed.error().display()}});
        return roots;
    }
    for (auto& root : *listed) {
        roots.push_back(std::move(root.path));
    }
    return roots;
}

redact::RedactionSet build_redaction_set(const AppState& state, const HomeFolderSources& home) {
    return redact::make_redaction_set(home_folder_text(home), list_redaction_roots(state));
}

// Gives nullopt when there is no crash notice or the notice carries no report; a report with empty
// fields still produces a text.
std::optional<crash::CrashReportDto> build_crash_report_text(const AppState& state,
                                                             const HomeFolderSources& home) {
    if (!state.crash_notice || !state.crash_notice->report) {
        return std::nullopt;
    }
    const crash::CrashReport kept = *state.crash_notice->report;
    const auto set = build_redaction_set(state, home);
    crash::CrashReportDto report;
    // Characters outside the accepted set vanish without a replacement: `1.4.0 (beta)` becomes
    // `1.4.0beta`. When nothing is left, the version reads `unknown`.
    report.version = kept_chars(clean_report_field(set, kept.version), [](char c) {
        return is_ascii_alnum(c) || c == '.' || c == '+' || c == '-';
    });
    if (report.version.empty()) {
        report.version = "unknown";
    }
    // Filters by character and does not check the format: `10:20:30 UTC` comes out as `10:20:30T`.
    // Unlike the version, an empty result stays empty.
    report.timestamp = kept_chars(clean_report_field(set, kept.timestamp), [](char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ':' || c == 'T' ||
               c == 'Z';
    });
    report.message = std::string(domain::text::first_code_points(
        redact::sanitize_report_text(set, kept.message), kMessageChars));
    report.location = clean_report_field(set, kept.location);
    report.thread = clean_report_field(set, kept.thread);
    // The cut is applied last, so the limit counts the text after cleaning and redaction.
    report.backtrace = std::string(domain::text::first_code_points(
        redact::redact_home_and_roots(set, redact::clean_multiline_text(kept.backtrace)),
        kBacktraceChars));
    // Must stay the last assignment, because report_text reads the six fields set above.
    report.diagnostics = report_text(report);
    return report;
}

}  // namespace zuno::core::ipc
