#pragma once
// A pull reader over JSON text, made for the backup document: the caller asks for one token at a
// time, so that it can skip a value without building it, keep the exact source span of a value,
// tell integers from floats (and 64-bit overflow) and test a cap after each array element.
// Nothing recurses: containers that are read count against `max_depth`; skipped containers are
// tracked on a byte stack and limited only by the budget the caller gives.
//
// Failures carry a kind and a message that ends with " at line L column C" (1-based; at the end
// of input the column is the length of the last line).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::store::backup {

enum class ReadFailureKind : std::uint8_t {
    Syntax,  // the text is not JSON, or is nested too deep, or a read string is not UTF-8
    Shape,   // well-formed JSON of the wrong kind, range, or keys
    Cap,     // a list or a held value over its cap
};

struct ReadFailure {
    ReadFailureKind kind = ReadFailureKind::Syntax;
    std::string message;
};

template <class T>
using PullRead = std::expected<T, ReadFailure>;

enum class JsonToken : std::uint8_t {
    ObjectBegin,
    ArrayBegin,
    String,
    Number,
    True,
    False,
    Null,
    End,      // no more input
    Invalid,  // a byte that starts no value
};

struct JsonNumber {
    enum class Form : std::uint8_t { Unsigned, Negative, Float };
    Form form = Form::Unsigned;
    std::uint64_t unsigned_value = 0;  // Unsigned
    std::int64_t negative_value = 0;   // Negative (-0 is 0)
};

// What a message calls a token's kind ("string", "map", "sequence", ...).
std::string_view json_token_description(JsonToken token);

inline constexpr std::string_view kCapFailureMessage = "list longer than Zuno reads";

class JsonPullReader {
  public:
    JsonPullReader(std::string_view text, std::uint32_t max_depth) noexcept
        : text_(text), max_depth_(max_depth) {}

    // The kind of the next token, after white space.
    JsonToken peek() noexcept;
    std::size_t position() const noexcept { return pos_; }
    std::uint32_t depth() const noexcept { return depth_; }
    std::uint32_t max_depth() const noexcept { return max_depth_; }
    std::string_view text() const noexcept { return text_; }

    PullRead<void> begin_object();
    PullRead<void> begin_array();
    // Inside an object: true with the member's key (valid until the next read) when a member
    // follows, false once the closing brace is consumed. `first` is set by the first call.
    PullRead<bool> next_member(bool& first, std::string_view& key);
    // Inside an array: true when an element follows, false once the closing bracket is consumed.
    PullRead<bool> next_element(bool& first);

    PullRead<std::string> read_string();  // escapes resolved, UTF-8 checked
    PullRead<JsonNumber> read_number();
    PullRead<bool> read_bool();
    PullRead<void> read_null();

    // Scans one value, checking its syntax; `depth_budget` is how many levels of containers it
    // may hold (the value itself counting as one), none for no limit. Strings are not checked
    // for UTF-8.
    PullRead<void> skip_value(std::optional<std::uint32_t> depth_budget);
    // Only white space may follow.
    PullRead<void> expect_end();

    ReadFailure syntax_failure(std::string_view message) const;
    ReadFailure syntax_failure_at(std::size_t pos, std::string_view message) const;
    ReadFailure shape_failure(std::string_view message) const;
    ReadFailure cap_failure() const;
    // The failure for a token that is not the kind expected: a syntax failure at the end of input
    // or at a byte that starts no value, else a shape failure naming `expected`.
    ReadFailure type_mismatch(JsonToken found, std::string_view expected) const;

  private:
    // Inline: called before nearly every token, and most often with nothing to skip.
    void skip_white_space() noexcept {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
                return;
            ++pos_;
        }
    }
    std::string where(std::size_t pos) const;
    PullRead<void> open_container();
    // A string at pos_ ('"'): into `out` when given (UTF-8 checked), else only scanned.
    PullRead<void> scan_string(std::string* out);
    // A member's key and its colon; the key is decoded and UTF-8 checked only when `keep`.
    PullRead<std::string_view> read_key(bool keep);
    PullRead<JsonNumber> scan_number();
    PullRead<void> scan_literal(std::string_view word);
    PullRead<void> skip_scalar();
    PullRead<void> expect_colon();

    std::string_view text_;
    std::size_t pos_ = 0;
    std::uint32_t depth_ = 0;
    std::uint32_t max_depth_;
    std::string key_scratch_;
};

}  // namespace zuno::store::backup
