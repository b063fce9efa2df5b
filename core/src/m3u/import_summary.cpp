/*
 * Turns the outcomes of playlist matching into an import summary: track ids in playlist order,
 * counts for the ways of matching, and a capped list of lines that found no track. Entry i and
 * outcome i belong together, so both lists must come in the same order. The counts are kept wide
 * while they grow and narrowed by saturate_u32 only when they go into the preview.
 */
#include "zuno/core/m3u/import_summary.hpp"

#include <variant>

#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::m3u {
namespace {

// What an unmatched line shows: "Artist - Title", the title alone, or else (an artist alone,
// or neither) the entry's text as the file gives it.
std::string unmatched_text(const domain::m3u::M3uEntry& entry) {
    if (entry.title) {
        return entry.artist ? *entry.artist + " - " + *entry.title : *entry.title;
    }
    return entry.target.text;
}

}  // namespace

std::string suggested_playlist_name(const std::optional<std::string>& own_name,
                                    std::string_view fallback_name) {
    // A playlist name of white space alone counts as missing, so the fallback name is used.
    const bool own = own_name && !domain::text::trim_white_space(*own_name).empty();
    const std::string cleaned = domain::clean_display_text(
        own ? *own_name : std::string(fallback_name), kSuggestedNameBytes);
    // The byte bound goes into the cleaning, and the character bound is applied to its result by
    // code points, so this cut does not split a character.
    return std::string(domain::text::first_code_points(cleaned, kSuggestedNameChars));
}

ImportSummary summarize_playlist_import(const domain::m3u::M3uPlaylist& parsed,
                                        std::span<const EntryMatch> outcomes,
                                        std::string_view fallback_name) {
    ImportSummary summary;
    std::uint64_t by_path = 0;
    std::uint64_t by_key = 0;
    std::uint64_t by_tail = 0;
    std::uint64_t by_tags = 0;
    auto& preview = summary.preview;
    // Stops at the end of the shorter list, so neither index can run past its end.
    for (std::size_t i = 0; i < outcomes.size() && i < parsed.entries.size(); ++i) {
        const auto& entry = parsed.entries[i];
        if (const auto* matched = std::get_if<MatchedTrack>(&outcomes[i])) {
            // A track matched by several entries is added once for each of them, so repeats in the
            // playlist are kept.
            summary.track_ids.push_back(matched->track_id);
            switch (matched->kind) {
                case MatchKind::ByPath:
                    ++by_path;
                    break;
                case MatchKind::ByKey:
                    ++by_key;
                    break;
                case MatchKind::ByTail:
                    ++by_tail;
                    break;
                case MatchKind::ByTags:
                    ++by_tags;
                    break;
            }
            continue;
        }
        ++summary.unmatched_total;
        // The total above goes on counting once the list is full: with room for 2 lines and 5
        // misses, 2 are listed and the total says 5. The outcome is not a MatchedTrack here, so
        // the variant holds the reason.
        if (preview.unmatched.size() < kListedUnmatchedLines) {
            preview.unmatched.push_back(
                {domain::saturate_u32(entry.line),
                 domain::clean_display_text(unmatched_text(entry), kUnmatchedLineBytes),
                 std::get<domain::UnmatchedReasonDto>(outcomes[i])});
        }
    }
    preview.suggested_name = suggested_playlist_name(parsed.name, fallback_name);
    preview.legacy_encoding = parsed.legacy_encoding;
    preview.total = domain::saturate_u32(parsed.entries.size());
    preview.by_path = domain::saturate_u32(by_path);
    preview.by_key = domain::saturate_u32(by_key);
    preview.by_tail = domain::saturate_u32(by_tail);
    preview.by_tags = domain::saturate_u32(by_tags);
    preview.unmatched_total = domain::saturate_u32(summary.unmatched_total);
    preview.skipped_lines = domain::saturate_u32(parsed.skipped_long_lines);
    preview.truncated = domain::saturate_u32(parsed.dropped_entries);
    return summary;
}

}  // namespace zuno::core::m3u
