#pragma once
// Reading the wire records of the recording answers from a parsed JSON value. Two rules for a
// listed key met twice in one object: the lookup answer, read from its text, refuses it; the
// search answer's recordings behave as generic documents, where the later value wins.
#include <optional>
#include <string_view>

#include "zuno/domain/wire/value.hpp"
#include "zuno/online/musicbrainz/mb_wire_records.hpp"

namespace zuno::online::mb_wire {

enum class RepeatedKeys { Refuse, LaterWins };

enum class AnswerKind { Search, Recording };

// The body as one JSON value whose top level is an object: nothing but JSON white space
// around it (no byte-order mark), nested at most `kAnswerDepthLimit` deep. The tree holds only
// what the readers of that answer look at; numbers written with a minus sign stay signed.
std::optional<domain::wire::Value> parse_answer(std::string_view body, AnswerKind kind);

// The two readers parse_answer runs. The event reader (one SAX pass) decides every body. The
// document reader (a whole-document parse, several times as fast on large answers) gives the
// same tree wherever it gives one, and nothing for a body it refuses or cannot tell apart the
// same way: a number written "-0" (which it reads as 0) and every refusal.
std::optional<domain::wire::Value> parse_answer_by_events(std::string_view body, AnswerKind kind);
std::optional<domain::wire::Value> parse_answer_by_document(std::string_view body, AnswerKind kind);

// One recording from its value; nothing when any value in it has the wrong kind.
std::optional<WireRecording> read_recording(const domain::wire::Value& value,
                                            RepeatedKeys repeated);

// The search answer's top level: "recordings" missing (none), or an array taken whole; null,
// another kind or the key twice make it unreadable. The array's elements are moved out.
std::optional<WireSearch> read_search(domain::wire::Value& root);

}  // namespace zuno::online::mb_wire
