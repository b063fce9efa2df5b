/*
 * Turns the value at the pull reader's position into a C++ integer, text, flag or JSON tree, or
 * into a failure that says what was expected. The integer overloads of `read_into` share two
 * range-checked readers, one unsigned with a caller's maximum and one signed, and then narrow the
 * result. The overloads write to `out` only after a successful read, so a failed one leaves the
 * target unchanged. Held JSON takes another path: the reader skips over the value to find its
 * extent, and that stretch of text is then checked and parsed separately.
 */
#include "value_reads.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::backup {
namespace {

// For integer forms only, as the form decides which field of `n` holds the value. With -5 and "u8"
// the message is: invalid value: integer `-5`, expected u8.
ReadFailure out_of_range(const JsonPullReader& reader, const JsonNumber& n,
                         std::string_view expected) {
    std::string message = "invalid value: integer `";
    message += n.form == JsonNumber::Form::Negative ? std::to_string(n.negative_value)
                                                    : std::to_string(n.unsigned_value);
    message += "`, expected ";
    message += expected;
    return reader.shape_failure(message);
}

ReadFailure float_given(const JsonPullReader& reader, std::string_view expected) {
    return reader.shape_failure("invalid type: floating point, expected " + std::string(expected));
}

}  // namespace

// `max` is inclusive: with 255, the number 255 is returned and 256 is refused. `expected` serves
// only the failure messages.
PullRead<std::uint64_t> read_unsigned_value(JsonPullReader& reader, std::uint64_t max,
                                            std::string_view expected) {
    const JsonToken token = reader.peek();
    if (token != JsonToken::Number)
        return std::unexpected(reader.type_mismatch(token, expected));
    auto n = reader.read_number();
    if (!n)
        return std::unexpected(n.error());
    switch (n->form) {
        case JsonNumber::Form::Float:
            return std::unexpected(float_given(reader, expected));
        case JsonNumber::Form::Negative:
            // Zero in the negative form is accepted as plain 0; any other negative number is out
            // of range for every unsigned width.
            if (n->negative_value != 0)
                return std::unexpected(out_of_range(reader, *n, expected));
            return 0;
        case JsonNumber::Form::Unsigned:
            break;
    }
    if (n->unsigned_value > max)
        return std::unexpected(out_of_range(reader, *n, expected));
    return n->unsigned_value;
}

PullRead<std::int64_t> read_signed_value(JsonPullReader& reader) {
    const JsonToken token = reader.peek();
    if (token != JsonToken::Number)
        return std::unexpected(reader.type_mismatch(token, "i64"));
    auto n = reader.read_number();
    if (!n)
        return std::unexpected(n.error());
    switch (n->form) {
        case JsonNumber::Form::Float:
            return std::unexpected(float_given(reader, "i64"));
        case JsonNumber::Form::Negative:
            // No lower check is needed, as the negative form already holds a signed 64-bit value.
            return n->negative_value;
        case JsonNumber::Form::Unsigned:
            break;
    }
    // Compared while still unsigned, because a cast first would turn 9223372036854775808 into a
    // negative number and hide the overflow.
    if (n->unsigned_value > static_cast<std::uint64_t>(INT64_MAX))
        return std::unexpected(out_of_range(reader, *n, "i64"));
    return static_cast<std::int64_t>(n->unsigned_value);
}

PullRead<void> read_into(JsonPullReader& reader, std::uint64_t& out) {
    auto v = read_unsigned_value(reader, UINT64_MAX, "u64");
    if (!v)
        return std::unexpected(v.error());
    out = *v;
    return {};
}

PullRead<void> read_into(JsonPullReader& reader, std::uint32_t& out) {
    auto v = read_unsigned_value(reader, UINT32_MAX, "u32");
    if (!v)
        return std::unexpected(v.error());
    // The cast loses nothing, since the read above refused values beyond `UINT32_MAX`.
    out = static_cast<std::uint32_t>(*v);
    return {};
}

PullRead<void> read_into(JsonPullReader& reader, std::uint8_t& out) {
    auto v = read_unsigned_value(reader, UINT8_MAX, "u8");
    if (!v)
        return std::unexpected(v.error());
    out = static_cast<std::uint8_t>(*v);
    return {};
}

PullRead<void> read_into(JsonPullReader& reader, std::int64_t& out) {
    auto v = read_signed_value(reader);
    if (!v)
        return std::unexpected(v.error());
    out = *v;
    return {};
}

PullRead<void> read_into(JsonPullReader& reader, std::string& out) {
    auto v = reader.read_string();
    if (!v)
        return std::unexpected(v.error());
    out = std::move(*v);
    return {};
}

PullRead<void> read_into(JsonPullReader& reader, bool& out) {
    auto v = reader.read_bool();
    if (!v)
        return std::unexpected(v.error());
    out = *v;
    return {};
}

PullRead<nlohmann::json> read_held_json(JsonPullReader& reader, std::uint32_t depth_budget,
                                        std::optional<std::size_t> max_bytes) {
    reader.peek();  // past white space: the span starts at the value's first character
    const std::size_t start = reader.position();
    // After this the reader stands behind the value, so the UTF-8, length and parse failures below
    // are found with the value already consumed. The depth budget is enforced here, before the
    // parser sees the text.
    if (auto skipped = reader.skip_value(depth_budget); !skipped)
        return std::unexpected(skipped.error());
    const std::string_view span = reader.text().substr(start, reader.position() - start);
    if (!domain::text::is_valid_utf8(span))
        return std::unexpected(reader.syntax_failure_at(start, "invalid UTF-8 in a JSON value"));
    // Counts source bytes, inner white space included, and a value of exactly `max_bytes` passes.
    // It comes after the scan, so it bounds what is copied and parsed, not what is scanned.
    if (max_bytes && span.size() > *max_bytes)
        return std::unexpected(reader.cap_failure());
    const std::string copy(span);
    try {
        // `parse` reports errors by throwing; the catch turns them into the failure result used
        // elsewhere here, placed at the value's start.
        return nlohmann::json::parse(copy);
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(reader.syntax_failure_at(start, e.what()));
    }
}

}  // namespace zuno::store::backup
