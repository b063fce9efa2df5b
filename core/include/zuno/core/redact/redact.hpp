#pragma once
// Hiding personal paths in texts the user passes on (the crash report, the contact draft, the
// diagnostics file): library roots become "<library>", the home folder "~", other file paths
// and the paths and queries of web addresses "<hidden>". Pure text functions; none fails.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::core::redact {

struct RedactionSet {
    std::string home;                // possibly empty; never ends with a separator
    std::vector<std::string> roots;  // longest first, each over 2 characters, no trailing separator
    // What make_redaction_set works out once for redacting quickly: each path's longest part
    // between separators, in ASCII lower case (every spelling of the path holds it). A set
    // without them works them out on each call.
    std::string home_probe = {};
    std::vector<std::string> root_probes = {};
};

// The set from the home folder and the raw root texts: trailing separators removed (a home made
// only of them becomes empty), roots of 2 characters or fewer dropped, roots sorted by byte
// length, longest first (stable), a root equal to the one before it dropped.
RedactionSet make_redaction_set(std::string_view home, const std::vector<std::string>& raw_roots);

// The spellings of a path: backslashes doubled, as given, backslashes as slashes, slashes as
// backslashes; repeats dropped, order kept.
std::vector<std::string> path_spellings(std::string_view path);

// Every non-overlapping occurrence of `needle`, ASCII letters compared without case, replaced.
std::string replace_ascii_ci(std::string_view text, std::string_view needle,
                             std::string_view replacement);

// Each root's spellings become "<library>" (longest root first), then the home's become "~".
std::string redact_home_and_roots(const RedactionSet& set, std::string_view text);

// The text without control and invisible characters, its tabs and lines kept.
std::string clean_multiline_text(std::string_view text);

// Bytes up to the first white space or one of " ' ) < > ] ` }.
std::size_t url_tail_len(std::string_view text);

// The placeholder of one path token: its "<library>" or "~" prefix, "<hidden>", and a short
// extension of 1 to 5 ASCII letters or digits, lower-cased.
std::string summarize_path_token(std::string_view token);

// clean_multiline_text, redact_home_and_roots, web addresses, then path tokens.
std::string sanitize_report_text(const RedactionSet& set, std::string_view text);

}  // namespace zuno::core::redact
