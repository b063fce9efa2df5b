#pragma once
// Reading the music database's two recording answers: the search (up to ten recordings, one bad
// recording costing only itself) and the lookup of one recording (anything wrong refuses the
// whole answer). Each failure is the one `Unreadable` error; what the JSON reader said about the
// text is dropped, never shown or logged. Plain functions of their input, for any thread.
//
// Both readers take the body whole: one JSON value with only white space around it, its top
// level an object, nested at most `domain::wire::kAnswerDepthLimit` deep. A record given as a
// positional array is not read (nothing sends that form): it is unreadable like any other value
// of the wrong kind.
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "zuno/online/client/online_error.hpp"
#include "zuno/online/musicbrainz/mb_records.hpp"
#include "zuno/online/musicbrainz/mb_wire_records.hpp"

namespace zuno::online {

// The usable recordings of a search answer in answer order, at most ten; an answer without
// "recordings" gives none.
std::expected<std::vector<MbRecording>, OnlineError> read_search_answer(std::string_view body);

// The one recording of a lookup answer.
std::expected<MbRecording, OnlineError> read_recording_answer(std::string_view body);

// The cache's validity checks: the body reads as a search answer (its recordings unread), or
// as one recording whose "id" is an identifier (the rest not converted).
bool is_readable_search_answer(std::string_view body);
bool is_usable_recording_answer(std::string_view body);

// The checked and cleaned recording, or nothing when it has no usable id, title or credit.
std::optional<MbRecording> recording_from_wire(WireRecording wire);

}  // namespace zuno::online
