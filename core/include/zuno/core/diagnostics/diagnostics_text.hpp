#pragma once
// The diagnostics file's text: a header (build, system, install, runtime, language, audio), the
// settings with every personal value hidden, and the most recent part of the three newest log
// files, each line redacted. Plain UTF-8 with line feeds. Never fails: what cannot be produced
// is a fixed marker in the text.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "zuno/core/redact/redact.hpp"
#include "zuno/domain/settings/settings.hpp"

namespace zuno::core::diagnostics {

// The header's facts that come from the running program.
struct DiagnosticsContext {
    std::string language;  // the general settings' language, raw
    std::string version;
    std::string install;  // the install kind's wire name
    bool audio_output = false;
    std::string runtime;  // the web view library's name and version
};

// Reads the logs folder and the newest log files; call it on the blocking pool only.
std::string build_diagnostics_text(const std::filesystem::path& logs_folder,
                                   const domain::Settings& settings,
                                   const DiagnosticsContext& context,
                                   const redact::RedactionSet& set, std::string_view notice,
                                   std::string_view created);

// Every string in `value`, depth first: sanitize_report_text, then the one-line cleaning, then
// its first 500 characters. Keys, numbers, booleans and nulls stay.
void sanitize_settings_value(nlohmann::json& value, const redact::RedactionSet& set);

// The settings section's text: the report value with the personal places hidden and every
// string cleaned, pretty-printed with two spaces.
std::string settings_report_text(const domain::Settings& settings, const redact::RedactionSet& set);

// One log line as the file shows it: a JSON object as timestamp, level, target and its fields,
// anything else as redacted text; not yet cut.
std::string render_log_line(std::string_view line, const redact::RedactionSet& set);

}  // namespace zuno::core::diagnostics
