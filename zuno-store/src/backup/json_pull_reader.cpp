/*
 * Reads JSON text on demand through one cursor, pos_, that only moves forward. A caller peeks at
 * the next token, then reads it as the type it needs, steps through a container with begin_object
 * or begin_array and the matching next call, or skips it. The read methods check the token first
 * and leave the bytes to the scan methods, which expect the cursor on the value's first byte.
 * Failures are returned with a line and column, and reading is not meant to go on after one. The
 * begin calls raise depth_ and the next calls lower it at the closing bracket.
 */
#include "json_pull_reader.hpp"

#include <algorithm>
#include <array>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::backup {
namespace {

// The bytes that end a plain run inside a string: the quote, the backslash and the controls.
constexpr std::array<bool, 256> kStringRunStops = [] {
    std::array<bool, 256> stops{};
    // Bytes from 0x80 up are not stops, so a multi-byte UTF-8 character stays within one run.
    // Lookups must cast to unsigned char first, or such bytes could give a negative index.
    for (std::size_t b = 0; b < 0x20; ++b)
        stops[b] = true;
    stops['"'] = true;
    stops['\\'] = true;
    return stops;
}();

constexpr bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Gives -1 for anything that is not a hex digit, in either case of letter. 'B' gives 11 - 10 + 10
// = 11, and hex4 relies on the negative result to stop.
int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// These words fill the "invalid type" message of type_mismatch. The return after the switch covers
// a value outside the listed tokens.
std::string_view json_token_description(JsonToken token) {
    switch (token) {
        case JsonToken::ObjectBegin:
            return "map";
        case JsonToken::ArrayBegin:
            return "sequence";
        case JsonToken::String:
            return "string";
        case JsonToken::Number:
            return "number";
        case JsonToken::True:
        case JsonToken::False:
            return "boolean";
        case JsonToken::Null:
            return "null";
        case JsonToken::End:
            return "end of input";
        case JsonToken::Invalid:
            return "invalid character";
    }
    return "value";
}

// Decides by the first byte alone: "tru" already counts as True, and scan_literal checks the rest
// later. It consumes white space but not the token, so after a call pos_ stands on the token's
// first byte and repeated calls give the same answer.
JsonToken JsonPullReader::peek() noexcept {
    skip_white_space();
    if (pos_ >= text_.size())
        return JsonToken::End;
    switch (text_[pos_]) {
        case '{':
            return JsonToken::ObjectBegin;
        case '[':
            return JsonToken::ArrayBegin;
        case '"':
            return JsonToken::String;
        case 't':
            return JsonToken::True;
        case 'f':
            return JsonToken::False;
        case 'n':
            return JsonToken::Null;
        default:
            break;
    }
    const char c = text_[pos_];
    return (c == '-' || is_digit(c)) ? JsonToken::Number : JsonToken::Invalid;
}

// Works out the line and column from the start of the text, a cost paid only when a failure is
// built. Both count from 1, and columns count bytes, not characters.
std::string JsonPullReader::where(std::size_t pos) const {
    pos = std::min(pos, text_.size());
    const std::string_view before = text_.substr(0, pos);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t last_break = before.rfind('\n');
    const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
    // A position inside the text gets the usual +1, but the end of the text points at the last
    // byte instead. For the four bytes {"a" position 1 is column 2 and position 4 is column 4.
    // Right after a final line break the column is 0.
    const std::size_t column = pos - line_start + (pos < text_.size() ? 1 : 0);
    return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

ReadFailure JsonPullReader::syntax_failure_at(std::size_t pos, std::string_view message) const {
    return {ReadFailureKind::Syntax, std::string(message) + where(pos)};
}

ReadFailure JsonPullReader::syntax_failure(std::string_view message) const {
    return syntax_failure_at(pos_, message);
}

// Shape stands for readable JSON of the wrong kind, while Syntax is for text that breaks the
// grammar.
ReadFailure JsonPullReader::shape_failure(std::string_view message) const {
    return {ReadFailureKind::Shape, std::string(message) + where(pos_)};
}

ReadFailure JsonPullReader::cap_failure() const {
    return {ReadFailureKind::Cap, std::string(kCapFailureMessage) + where(pos_)};
}

ReadFailure JsonPullReader::type_mismatch(JsonToken found, std::string_view expected) const {
    // A missing value or a stray character is broken text and not a wrong type, so both become
    // syntax failures. Only a real token goes on: an object where a list is wanted gives "invalid
    // type: map, expected a list".
    if (found == JsonToken::End)
        return syntax_failure("EOF while parsing a value");
    if (found == JsonToken::Invalid)
        return syntax_failure("expected value");
    std::string message = "invalid type: ";
    message += json_token_description(found);
    message += ", expected ";
    message += expected;
    return shape_failure(message);
}

PullRead<void> JsonPullReader::open_container() {
    // Tested before the increment, so exactly max_depth_ containers may be open at once: with a
    // limit of 2 the third one fails. The opening byte is then stepped over unchecked, so the
    // caller must have peeked at it.
    if (depth_ >= max_depth_)
        return std::unexpected(syntax_failure("recursion limit exceeded"));
    ++depth_;
    ++pos_;
    return {};
}

// After success the caller sets a flag to true and calls next_member with it until that returns
// false. That last call consumes the closing brace and gives the depth level back.
PullRead<void> JsonPullReader::begin_object() {
    const JsonToken token = peek();
    if (token != JsonToken::ObjectBegin)
        return std::unexpected(type_mismatch(token, "a map"));
    return open_container();
}

PullRead<void> JsonPullReader::begin_array() {
    const JsonToken token = peek();
    if (token != JsonToken::ArrayBegin)
        return std::unexpected(type_mismatch(token, "a list"));
    return open_container();
}

PullRead<void> JsonPullReader::expect_colon() {
    skip_white_space();
    if (pos_ >= text_.size())
        return std::unexpected(syntax_failure("EOF while parsing an object"));
    if (text_[pos_] != ':')
        return std::unexpected(syntax_failure("expected `:`"));
    ++pos_;
    return {};
}

// Reads a key together with its colon, leaving the cursor before the value. With keep false
// nothing is decoded and the returned view is empty. Otherwise the view points into the source
// text or into key_scratch_, and the second kind lasts only until the next key with an escape is
// read.
PullRead<std::string_view> JsonPullReader::read_key(bool keep) {
    skip_white_space();
    if (pos_ >= text_.size())
        return std::unexpected(syntax_failure("EOF while parsing an object"));
    if (text_[pos_] != '"')
        return std::unexpected(syntax_failure("key must be a string"));
    if (!keep) {
        if (auto scanned = scan_string(nullptr); !scanned)
            return std::unexpected(scanned.error());
        if (auto colon = expect_colon(); !colon)
            return std::unexpected(colon.error());
        return std::string_view();
    }
    // Most keys hold no escape: hand out the source bytes themselves.
    const std::size_t start = pos_ + 1;
    std::size_t end = start;
    while (end < text_.size() && !kStringRunStops[static_cast<unsigned char>(text_[end])])
        ++end;
    // A run that ends at the quote holds no escape and can be returned in place. In the other
    // cases pos_ has not moved, so scan_string below starts again at the opening quote and decodes
    // the key or reports the fault.
    if (end < text_.size() && text_[end] == '"') {
        const std::string_view key = text_.substr(start, end - start);
        if (!domain::text::is_valid_utf8(key))
            return std::unexpected(syntax_failure_at(start, "invalid UTF-8 in a string"));
        pos_ = end + 1;
        if (auto colon = expect_colon(); !colon)
            return std::unexpected(colon.error());
        return key;
    }
    // The scratch string is reused from key to key, and scan_string appends, so the old key must
    // be cleared first.
    key_scratch_.clear();
    if (auto scanned = scan_string(&key_scratch_); !scanned)
        return std::unexpected(scanned.error());
    if (auto colon = expect_colon(); !colon)
        return std::unexpected(colon.error());
    return std::string_view(key_scratch_);
}

// The caller must read or skip the member's value before calling again, because the next call
// expects a comma or the closing brace. The key is set only when the result is true.
PullRead<bool> JsonPullReader::next_member(bool& first, std::string_view& key) {
    skip_white_space();
    if (pos_ >= text_.size())
        return std::unexpected(syntax_failure("EOF while parsing an object"));
    const char c = text_[pos_];
    // Looked at before the comma, so an empty object and the end of a filled one take the same
    // path.
    if (c == '}') {
        ++pos_;
        --depth_;
        return false;
    }
    if (!first) {
        if (c != ',')
            return std::unexpected(syntax_failure("expected `,` or `}`"));
        ++pos_;
        skip_white_space();
        // Without this look ahead, a brace after the comma would be reported by read_key as a key
        // that is not a string.
        if (pos_ < text_.size() && text_[pos_] == '}')
            return std::unexpected(syntax_failure("trailing comma"));
    }
    first = false;
    auto read = read_key(true);
    if (!read)
        return std::unexpected(read.error());
    key = *read;
    return true;
}

// Follows the same pattern as next_member but reads nothing of the element itself. On true the
// cursor stands before the element, and the caller must consume it before the next call.
PullRead<bool> JsonPullReader::next_element(bool& first) {
    skip_white_space();
    if (pos_ >= text_.size())
        return std::unexpected(syntax_failure("EOF while parsing a list"));
    const char c = text_[pos_];
    if (c == ']') {
        ++pos_;
        --depth_;
        return false;
    }
    if (!first) {
        if (c != ',')
            return std::unexpected(syntax_failure("expected `,` or `]`"));
        ++pos_;
        skip_white_space();
        if (pos_ < text_.size() && text_[pos_] == ']')
            return std::unexpected(syntax_failure("trailing comma"));
    }
    first = false;
    return true;
}

// Expects pos_ on the opening quote and leaves it after the closing one. Each round takes a run of
// plain bytes and then the single byte that stopped it. With a null out the escapes are still
// checked, but nothing is stored and the runs are not tested as UTF-8.
PullRead<void> JsonPullReader::scan_string(std::string* out) {
    ++pos_;  // the opening quote
    const std::size_t size = text_.size();
    while (true) {
        const std::size_t run_start = pos_;
        while (pos_ < size && !kStringRunStops[static_cast<unsigned char>(text_[pos_])])
            ++pos_;
        if (out != nullptr && pos_ > run_start) {
            // Testing run by run is enough, because the stop bytes are all ASCII and never occur
            // within a multi-byte character.
            const std::string_view run = text_.substr(run_start, pos_ - run_start);
            if (!domain::text::is_valid_utf8(run))
                return std::unexpected(syntax_failure_at(run_start, "invalid UTF-8 in a string"));
            out->append(run);
        }
        if (pos_ >= size)
            return std::unexpected(syntax_failure("EOF while parsing a string"));
        const char c = text_[pos_];
        if (c == '"') {
            ++pos_;
            return {};
        }
        // The stop table holds only the quote, the backslash and the controls, so a byte that is
        // neither of the first two is a control.
        if (c != '\\')
            return std::unexpected(
                syntax_failure("control character (\\u0000-\\u001F) found while parsing a string"));
        ++pos_;
        if (pos_ >= size)
            return std::unexpected(syntax_failure("EOF while parsing a string"));
        const char e = text_[pos_];
        char plain = 0;
        switch (e) {
            case '"':
            case '\\':
            case '/':
                plain = e;
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u':
                break;
            default:
                return std::unexpected(syntax_failure("invalid escape"));
        }
        if (plain != 0) {
            ++pos_;
            if (out != nullptr)
                *out += plain;
            continue;
        }
        // Reads four hex digits as one number: "00e9" gives 14 * 16 + 9 = 233. It returns -2 when
        // the text ends too early and -1 on a wrong digit, so the two can be reported differently.
        auto hex4 = [&](std::size_t at) -> int {
            if (at + 4 > size)
                return -2;
            int v = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                const int h = hex_value(text_[at + i]);
                if (h < 0)
                    return -1;
                v = v * 16 + h;
            }
            return v;
        };
        // Remembers the backslash, so that a failure points at the start of the escape although
        // pos_ moves on.
        const std::size_t escape_at = pos_ - 1;
        const int unit = hex4(pos_ + 1);
        if (unit == -2)
            return std::unexpected(syntax_failure_at(size, "EOF while parsing a string"));
        if (unit < 0)
            return std::unexpected(syntax_failure_at(escape_at, "invalid escape"));
        // Steps over the u and its four digits.
        pos_ += 5;
        char32_t code = static_cast<char32_t>(unit);
        // A trailing surrogate has a meaning only after a leading one, and the pair is consumed
        // together below, so one met here stands alone.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return std::unexpected(
                syntax_failure_at(escape_at, "lone trailing surrogate in hex escape"));
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = (pos_ + 1 < size && text_[pos_] == '\\' && text_[pos_ + 1] == 'u')
                                ? hex4(pos_ + 2)
                                : -3;
            if (low < 0xDC00 || low > 0xDFFF)
                return std::unexpected(
                    syntax_failure_at(escape_at, "lone leading surrogate in hex escape"));
            pos_ += 6;
            code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                   (static_cast<char32_t>(low) - 0xDC00);
        }
        if (out != nullptr)
            domain::text::append_utf8(*out, code);
    }
}

PullRead<std::string> JsonPullReader::read_string() {
    const JsonToken token = peek();
    if (token != JsonToken::String)
        return std::unexpected(type_mismatch(token, "a string"));
    std::string out;
    if (auto scanned = scan_string(&out); !scanned)
        return std::unexpected(scanned.error());
    return out;
}

// Checks the grammar and sorts the number into a form. Whole numbers are converted on the way,
// while for a float only the form is set and no value is computed. The cursor must stand on a
// minus sign or a digit.
PullRead<JsonNumber> JsonPullReader::scan_number() {
    const std::size_t size = text_.size();
    JsonNumber number;
    bool negative = false;
    if (text_[pos_] == '-') {
        negative = true;
        ++pos_;
    }
    if (pos_ >= size)
        return std::unexpected(syntax_failure("EOF while parsing a value"));
    if (!is_digit(text_[pos_]))
        return std::unexpected(syntax_failure("invalid number"));
    std::uint64_t magnitude = 0;
    bool overflow = false;
    // A leading zero ends the whole part at once. In "01" the scan yields 0 and leaves the cursor
    // on the 1, which the next call then meets as an unexpected character.
    if (text_[pos_] == '0') {
        ++pos_;
    } else {
        while (pos_ < size && is_digit(text_[pos_])) {
            const auto digit = static_cast<std::uint64_t>(text_[pos_] - '0');
            // Tests before multiplying, so the sum cannot wrap. At 1844674407370955161 a last
            // digit of 5 still fits and gives the largest unsigned value, while a 6 sets the
            // overflow flag. The loop goes on after that to consume the remaining digits.
            if (magnitude > (UINT64_MAX - digit) / 10)
                overflow = true;
            else
                magnitude = magnitude * 10 + digit;
            ++pos_;
        }
    }
    // A whole number too large for 64 bits is treated as a float from here on, so the partial
    // magnitude is never used.
    bool is_float = overflow;
    if (pos_ < size && text_[pos_] == '.') {
        ++pos_;
        if (pos_ >= size)
            return std::unexpected(syntax_failure("EOF while parsing a value"));
        if (!is_digit(text_[pos_]))
            return std::unexpected(syntax_failure("invalid number"));
        while (pos_ < size && is_digit(text_[pos_]))
            ++pos_;
        // The form follows the spelling and not the value: 1.0 and 1e2 are floats although they
        // are whole.
        is_float = true;
    }
    if (pos_ < size && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < size && (text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        if (pos_ >= size)
            return std::unexpected(syntax_failure("EOF while parsing a value"));
        if (!is_digit(text_[pos_]))
            return std::unexpected(syntax_failure("invalid number"));
        while (pos_ < size && is_digit(text_[pos_]))
            ++pos_;
        is_float = true;
    }
    if (is_float) {
        number.form = JsonNumber::Form::Float;
    } else if (!negative) {
        number.form = JsonNumber::Form::Unsigned;
        number.unsigned_value = magnitude;
    } else if (magnitude <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
        // The bound is one above INT64_MAX because the negative range reaches one further:
        // -9223372036854775808 still fits, and the next lower number becomes a float.
        number.form = JsonNumber::Form::Negative;
        // Subtracting from zero in unsigned arithmetic is well defined and the cast then gives the
        // negative value. Negating a signed number would overflow at the lowest one. The text -0
        // ends up as Negative with value 0.
        number.negative_value =
            magnitude == 0 ? 0 : static_cast<std::int64_t>(0 - magnitude);  // two's complement
    } else {
        number.form = JsonNumber::Form::Float;
    }
    return number;
}

PullRead<JsonNumber> JsonPullReader::read_number() {
    const JsonToken token = peek();
    if (token != JsonToken::Number)
        return std::unexpected(type_mismatch(token, "a number"));
    return scan_number();
}

// Compares the whole word, although peek has only seen its first letter. What follows the word is
// not looked at: in "truex" the x is left for the next call.
PullRead<void> JsonPullReader::scan_literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
        // Report where the word stops matching, as far as the input goes.
        std::size_t i = 0;
        while (pos_ + i < text_.size() && i < word.size() && text_[pos_ + i] == word[i])
            ++i;
        // When the input runs out inside the word, as in "tru", the failure is an early end. In
        // "trup" it points at the p.
        if (pos_ + i >= text_.size())
            return std::unexpected(syntax_failure_at(text_.size(), "EOF while parsing a value"));
        return std::unexpected(syntax_failure_at(pos_ + i, "expected ident"));
    }
    pos_ += word.size();
    return {};
}

PullRead<bool> JsonPullReader::read_bool() {
    const JsonToken token = peek();
    if (token == JsonToken::True) {
        if (auto w = scan_literal("true"); !w)
            return std::unexpected(w.error());
        return true;
    }
    if (token == JsonToken::False) {
        if (auto w = scan_literal("false"); !w)
            return std::unexpected(w.error());
        return false;
    }
    return std::unexpected(type_mismatch(token, "a boolean"));
}

PullRead<void> JsonPullReader::read_null() {
    const JsonToken token = peek();
    if (token != JsonToken::Null)
        return std::unexpected(type_mismatch(token, "null"));
    return scan_literal("null");
}

// Any scalar will do here, so there is no shape failure. Objects and arrays would land in the
// default case, which is why skip_value handles them before calling this.
PullRead<void> JsonPullReader::skip_scalar() {
    switch (peek()) {
        case JsonToken::String:
            return scan_string(nullptr);
        case JsonToken::Number: {
            auto n = scan_number();
            if (!n)
                return std::unexpected(n.error());
            return {};
        }
        case JsonToken::True:
            return scan_literal("true");
        case JsonToken::False:
            return scan_literal("false");
        case JsonToken::Null:
            return scan_literal("null");
        case JsonToken::End:
            return std::unexpected(syntax_failure("EOF while parsing a value"));
        default:
            return std::unexpected(syntax_failure("expected value"));
    }
}

// Steps over one value of any kind with a loop instead of recursion, checking the grammar as it
// goes. The budget counts only containers inside the skipped value, and without one there is no
// limit. Budget 0 admits scalars only, and budget 1 admits [1] but not [[1]]. The reader's own
// depth_ is not touched.
PullRead<void> JsonPullReader::skip_value(std::optional<std::uint32_t> depth_budget) {
    // One byte per open container ('{' or '['): a million levels cost a megabyte, not a stack.
    std::string open;
    auto too_deep = [&] { return depth_budget && open.size() > *depth_budget; };
    while (true) {
        // A value starts here.
        const JsonToken token = peek();
        if (token == JsonToken::ObjectBegin || token == JsonToken::ArrayBegin) {
            open += text_[pos_];
            if (too_deep())
                return std::unexpected(syntax_failure("recursion limit exceeded"));
            ++pos_;
            skip_white_space();
            const char close = token == JsonToken::ObjectBegin ? '}' : ']';
            // An empty container is already a complete value, so it is closed here and the code
            // falls through to the part that handles a finished value.
            if (pos_ < text_.size() && text_[pos_] == close) {
                ++pos_;
                open.pop_back();
            } else if (token == JsonToken::ObjectBegin) {
                // The first key and its colon are consumed here, so that the next round starts at
                // the member's value, just as it does for an array element.
                if (auto key = read_key(false); !key)
                    return std::unexpected(key.error());
                continue;
            } else {
                continue;
            }
        } else if (auto scalar = skip_scalar(); !scalar) {
            return scalar;
        }
        // A value has ended: close containers until one goes on with another element.
        bool next_value = false;
        // Closing a container finishes a value of the one around it, so the loop may close several
        // in a row. In [1,{"a":2}] the 2 ends the object, the object ends the array, and the stack
        // is empty.
        while (!open.empty() && !next_value) {
            skip_white_space();
            const bool in_object = open.back() == '{';
            if (pos_ >= text_.size())
                return std::unexpected(syntax_failure(in_object ? "EOF while parsing an object"
                                                                : "EOF while parsing a list"));
            const char c = text_[pos_];
            if (c == (in_object ? '}' : ']')) {
                ++pos_;
                open.pop_back();
            } else if (c == ',') {
                ++pos_;
                skip_white_space();
                if (pos_ < text_.size() && text_[pos_] == (in_object ? '}' : ']'))
                    return std::unexpected(syntax_failure("trailing comma"));
                // In an object the comma must be followed by a key, which is read here so that the
                // outer loop again begins at a value.
                if (in_object) {
                    if (auto key = read_key(false); !key)
                        return std::unexpected(key.error());
                }
                next_value = true;
            } else {
                return std::unexpected(
                    syntax_failure(in_object ? "expected `,` or `}`" : "expected `,` or `]`"));
            }
        }
        // Without a next value the inner loop can only have stopped because no container is open,
        // so the value is complete and the cursor stands right after it.
        if (!next_value)
            return {};
    }
}

// Meant for the point after the outermost value: white space may follow, but any other byte is a
// failure.
PullRead<void> JsonPullReader::expect_end() {
    skip_white_space();
    if (pos_ < text_.size())
        return std::unexpected(syntax_failure("trailing characters"));
    return {};
}

}  // namespace zuno::store::backup
