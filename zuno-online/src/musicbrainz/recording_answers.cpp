/*
 * Turns the body of a search or lookup answer into recordings, or tells whether it can be read.
 * The body is parsed into a tree, wire records are read from it, and recording_from_wire converts
 * them. A search passes over a bad recording and fails only on its top level, while a lookup fails
 * at any step. The two checks stop before the conversion, so true from them does not promise a
 * recording.
 */
#include "zuno/online/musicbrainz/recording_answers.hpp"

#include "musicbrainz/mb_wire_reading.hpp"
#include "zuno/online/musicbrainz/mb_requests.hpp"
#include "zuno/online/text/mbid.hpp"

namespace zuno::online {

using mb_wire::RepeatedKeys;

std::expected<std::vector<MbRecording>, OnlineError> read_search_answer(std::string_view body) {
    auto root = mb_wire::parse_answer(body, mb_wire::AnswerKind::Search);
    if (!root)
        return std::unexpected(OnlineError::unreadable());
    auto search = mb_wire::read_search(*root);
    if (!search)
        return std::unexpected(OnlineError::unreadable());
    std::vector<MbRecording> recordings;
    // Elements that are passed over do not count; after the tenth usable one nothing is read.
    for (const auto& element : search->recordings) {
        if (recordings.size() == mb_search::kMaxRecordings)
            break;
        auto wire = mb_wire::read_recording(element, RepeatedKeys::LaterWins);
        if (!wire)
            continue;
        if (auto recording = recording_from_wire(std::move(*wire)))
            recordings.push_back(std::move(*recording));
    }
    // May be empty: a readable answer without usable recordings is a success, not an error.
    return recordings;
}

std::expected<MbRecording, OnlineError> read_recording_answer(std::string_view body) {
    const auto root = mb_wire::parse_answer(body, mb_wire::AnswerKind::Recording);
    if (!root)
        return std::unexpected(OnlineError::unreadable());
    auto wire = mb_wire::read_recording(*root, RepeatedKeys::Refuse);
    if (!wire)
        return std::unexpected(OnlineError::unreadable());
    auto recording = recording_from_wire(std::move(*wire));
    if (!recording)
        return std::unexpected(OnlineError::unreadable());
    return std::move(*recording);
}

bool is_readable_search_answer(std::string_view body) {
    auto root = mb_wire::parse_answer(body, mb_wire::AnswerKind::Search);
    // The elements are not looked at, so an answer whose recordings are all unusable still gives
    // true.
    return root && mb_wire::read_search(*root).has_value();
}

bool is_usable_recording_answer(std::string_view body) {
    const auto root = mb_wire::parse_answer(body, mb_wire::AnswerKind::Recording);
    if (!root)
        return false;
    auto wire = mb_wire::read_recording(*root, RepeatedKeys::Refuse);
    // Only the identifier is checked: a recording with a valid one but no title passes here, yet
    // read_recording_answer refuses it.
    return wire && wire_mbid(std::move(wire->id)).has_value();
}

}  // namespace zuno::online
