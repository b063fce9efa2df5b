/*
 * Produces the lyrics text embedded in a file's tags. Timed entries from MPEG synced-lyrics frames
 * are preferred: synced_lyrics_text turns each suitable frame into LRC lines with sylt_to_lrc and
 * returns the first result that lrc_has_words accepts. When there is none, embedded_lyrics_text
 * falls back to the plain lyrics item of the given tag.
 */
#include "zuno/core/mediascan/lyrics/sylt_lyrics.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "zuno/core/mediascan/lyrics/lyrics_log.hpp"
#include "zuno/core/mediascan/tags/tag_values.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/file_safety_error.hpp"

namespace zuno::core::mediascan::lyrics {

using taglib::ContainerKind;
using taglib::SyltContentType;
using taglib::SyltEntry;
using taglib::SyltFrame;
using taglib::SyltTimestampFormat;
using taglib::Tag;
using taglib::TagKey;
using taglib::TagView;

namespace {

namespace text = domain::text;

// The entry's text split at every CR and LF, each piece trimmed, empty pieces dropped, the rest
// joined with single spaces.
std::string joined_entry_text(std::string_view entry) {
    // An LRC line ends at the newline, so a break inside an entry would produce a line without a
    // time stamp. "one\r\n two" becomes "one two"; the empty piece between CR and LF is dropped.
    std::string out;
    while (true) {
        const std::size_t end = entry.find_first_of("\r\n");
        const std::string_view piece = text::trim_white_space(entry.substr(0, end));
        if (!piece.empty()) {
            if (!out.empty()) {
                out.push_back(' ');
            }
            out.append(piece);
        }
        if (end == std::string_view::npos) {
            return out;
        }
        entry.remove_prefix(end + 1);
    }
}

bool frame_carries_words(const SyltFrame& frame) {
    // Times must be in milliseconds, because sylt_to_lrc divides them as such.
    return frame.data_bytes <= kMaxSyltFrameBytes && frame.parsed &&
           frame.format == SyltTimestampFormat::Milliseconds &&
           (frame.content == SyltContentType::Other || frame.content == SyltContentType::Lyrics ||
            frame.content == SyltContentType::TextTranscription);
}

}  // namespace

std::string sylt_to_lrc(std::span<const SyltEntry> entries) {
    std::vector<const SyltEntry*> sorted;
    sorted.reserve(std::min(entries.size(), kMaxSyltEntries));
    // The limit applies in stored order, before sorting, so entries beyond it are dropped even if
    // their times are early.
    for (const SyltEntry& entry : entries.first(std::min(entries.size(), kMaxSyltEntries))) {
        sorted.push_back(&entry);
    }
    // The stable sort keeps entries with equal times in stored order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SyltEntry* a, const SyltEntry* b) { return a->time < b->time; });
    std::string lrc;
    for (const SyltEntry* entry : sorted) {
        // 83,456 ms gives 1 minute, 23 seconds and 45 hundredths, written [01:23.45]; the last
        // digit is cut, not rounded. Minutes stop at 999.
        const std::uint32_t minutes = std::min<std::uint32_t>(entry->time / 60'000, 999);
        const std::uint32_t seconds = (entry->time / 1'000) % 60;
        const std::uint32_t hundredths = (entry->time % 1'000) / 10;
        fmt::format_to(std::back_inserter(lrc), "[{:02}:{:02}.{:02}]{}\n", minutes, seconds,
                       hundredths, joined_entry_text(entry->text));
        // Tested after the append, so the text ends with a whole line and can run past the limit
        // by up to that line.
        if (lrc.size() > kMaxLrcBytes) {
            break;
        }
    }
    return lrc;
}

bool lrc_has_words(std::string_view lrc) {
    while (!lrc.empty()) {
        const std::size_t end = lrc.find('\n');
        const std::string_view line = lrc.substr(0, end);
        // The first bracket closes the time stamp; brackets in the lyrics come later and count as
        // words.
        const std::size_t bracket = line.find(']');
        if (bracket != std::string_view::npos &&
            !text::trim_white_space(line.substr(bracket + 1)).empty()) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        lrc.remove_prefix(end + 1);
    }
    return false;
}

std::optional<std::string> synced_lyrics_text(const TagView& view,
                                              const std::filesystem::path& path) {
    if (view.container() != ContainerKind::Mpeg) {
        return std::nullopt;
    }
    auto found = domain::run_contained([&]() -> std::optional<std::string> {
        for (const SyltFrame& frame : view.mpeg_sylt_frames()) {
            if (!frame_carries_words(frame)) {
                continue;
            }
            std::string lrc = sylt_to_lrc(frame.entries);
            if (lrc_has_words(lrc)) {
                return lrc;
            }
        }
        return std::nullopt;
    });
    // An error here means the walk over the frames itself failed, while a walk that found no words
    // gives a result holding nullopt. Both end as nullopt, but only the failure is logged.
    if (!found) {
        domain::log::warn(
            kLyricsTarget, "A synced-lyrics frame panicked the tag parser",
            {{"panic", found.error().message}, {"path", ::zuno::fs::path_display(path)}});
        return std::nullopt;
    }
    return std::move(*found);
}

std::optional<std::string> embedded_lyrics_text(const TagView& view, const Tag* tag,
                                                const std::filesystem::path& path) {
    if (auto synced = synced_lyrics_text(view, path)) {
        return synced;
    }
    const auto item = tags::first_text(tag, TagKey::Lyrics);
    if (!item) {
        return std::nullopt;
    }
    return std::string(text::cut_to_bytes(*item, kMaxEmbeddedLyricsBytes));
}

}  // namespace zuno::core::mediascan::lyrics
