// The conversion of a recording as sent into the program's own record: identifiers checked and
// lowered, texts cleaned to their budgets, the credit joined into one text, the year taken from
// a release date and the length rounded to whole milliseconds.
#include <cmath>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/musicbrainz/recording_answers.hpp"
#include "zuno/online/text/mbid.hpp"
#include "zuno/online/text/online_text.hpp"

namespace zuno::online {
namespace {

namespace text = domain::text;

constexpr std::size_t kCreditEntriesRead = 8;
constexpr std::size_t kReleasesKept = 40;
constexpr std::size_t kJoinPhraseChars = 20;
constexpr std::size_t kTrackNumberBudget = 16;
constexpr std::size_t kStatusBudget = 32;
constexpr std::size_t kCreditTextBudget = 400;
constexpr double kLengthBoundMs = 86'400'000.0;  // 24 hours

std::optional<std::string> cleaned_or_absent(const std::optional<std::string>& value,
                                             std::size_t budget) {
    if (!value)
        return std::nullopt;
    auto cleaned = clean_online_text(*value, budget);
    if (cleaned.empty())
        return std::nullopt;
    return cleaned;
}

// The join phrase keeps its spaces as sent: only control characters go, then the first 20 of
// what remains is kept.
void append_join_phrase(std::string& joined, std::string_view phrase) {
    std::size_t kept = 0;
    for (std::size_t offset = 0; offset < phrase.size() && kept < kJoinPhraseChars;) {
        const auto step = text::read_code_point(phrase, offset);
        if (!text::is_control(step.code_point)) {
            joined.append(phrase.substr(offset, step.length));
            ++kept;
        }
        offset += step.length;
    }
}

// The first four characters of the date, when they are ASCII digits of a year 1000 to 2999.
std::optional<std::uint16_t> year_of_date(const std::optional<std::string>& date) {
    if (!date || date->size() < 4)
        return std::nullopt;
    unsigned year = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = (*date)[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        year = year * 10 + static_cast<unsigned>(c - '0');
    }
    if (year < 1000 || year > 2999)
        return std::nullopt;
    return static_cast<std::uint16_t>(year);
}

// Bounded before rounding, so 86,399,999.6 still gives 86,400,000; halves round away from 0.
std::optional<std::uint32_t> length_in_ms(std::optional<double> length) {
    if (!length || !std::isfinite(*length) || *length <= 0.0 || *length >= kLengthBoundMs)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::round(*length));
}

std::optional<MbRelease> release_from_wire(WireRelease& wire) {
    auto id = wire_mbid(std::move(wire.id));
    if (!id)
        return std::nullopt;
    MbRelease release;
    release.id = std::move(*id);
    const WireMedium* first_medium = wire.media.empty() ? nullptr : &wire.media.front();
    if (first_medium != nullptr && !first_medium->track.empty())
        release.track_number =
            cleaned_or_absent(first_medium->track.front().number, kTrackNumberBudget);
    release.title = clean_online_text(wire.title.value_or(std::string()), kNameBudget);
    release.status = cleaned_or_absent(wire.status, kStatusBudget);
    release.year = year_of_date(wire.date);
    if (first_medium != nullptr)
        release.medium_track_count = first_medium->track_count;
    release.track_count = wire.track_count;
    return release;
}

}  // namespace

std::optional<MbRecording> recording_from_wire(WireRecording wire) {
    MbRecording recording;
    auto id = wire_mbid(std::move(wire.id));
    if (!id)
        return std::nullopt;
    recording.id = std::move(*id);
    recording.title = clean_online_text(wire.title.value_or(std::string()), kNameBudget);
    if (recording.title.empty())
        return std::nullopt;

    // Only the first eight entries are looked at, even when some of them are passed over.
    std::string joined;
    const std::size_t entries = std::min(wire.artist_credit.size(), kCreditEntriesRead);
    for (std::size_t i = 0; i < entries; ++i) {
        WireCredit& entry = wire.artist_credit[i];
        const std::string* shown = nullptr;
        if (entry.name)
            shown = &*entry.name;
        else if (entry.artist && entry.artist->name)
            shown = &*entry.artist->name;
        if (shown == nullptr)
            continue;
        auto name = clean_online_text(*shown, kNameBudget);
        if (name.empty())
            continue;  // its join phrase goes with it; no fall-back to the artist's own name
        joined += name;
        if (entry.joinphrase)
            append_join_phrase(joined, *entry.joinphrase);
        MbCredit credit;
        credit.name = std::move(name);
        if (entry.artist)
            credit.artist_id = wire_mbid(std::move(entry.artist->id));
        recording.credits.push_back(std::move(credit));
    }
    if (recording.credits.empty())
        return std::nullopt;

    for (auto& wire_release : wire.releases) {
        if (recording.releases.size() == kReleasesKept)
            break;
        if (auto release = release_from_wire(wire_release))
            recording.releases.push_back(std::move(*release));
    }

    recording.artist = clean_online_text(joined, kCreditTextBudget);
    recording.length_ms = length_in_ms(wire.length);
    return recording;
}

}  // namespace zuno::online
