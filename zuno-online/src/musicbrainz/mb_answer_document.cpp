// The parsed form of a recording answer, from a whole-document parse (simdjson): the parse
// checks the whole body at some gigabytes a second, then one walk builds the same pruned tree
// the event reader builds, touching only the listed members. What the document cannot tell
// apart the way the event reader does is left to that reader: every refusal (so a refusal is
// always decided one way) and a number written "-0", which the document holds as 0.
#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "musicbrainz/mb_answer_shapes.hpp"
#include "musicbrainz/mb_wire_reading.hpp"

namespace zuno::online::mb_wire {
namespace {

using domain::wire::Value;
namespace dom = simdjson::dom;

// Whether the text holds a number written "-0": a minus, a zero, then neither a digit, a
// fraction nor an exponent. A text inside a string can match too; that only sends the body to
// the event reader.
bool writes_negative_zero(std::string_view body) {
    for (auto at = body.find("-0"); at != std::string_view::npos; at = body.find("-0", at + 1)) {
        if (at + 2 == body.size())
            return true;
        const char next = body[at + 2];
        if ((next < '0' || next > '9') && next != '.' && next != 'e' && next != 'E')
            return true;
    }
    return false;
}

class DocumentTree {
  public:
    explicit DocumentTree(std::string_view body) : body_(body) {}

    // The value of `element` where it stands as `shape` (never Ignored).
    Value build(dom::element element, Shape shape) {
        switch (element.type()) {
            case dom::element_type::ARRAY:
                return build_array(dom::array(element), shape);
            case dom::element_type::OBJECT:
                return build_object(dom::object(element), shape);
            case dom::element_type::STRING:
                return Value::string(std::string(std::string_view(element)));
            case dom::element_type::INT64:
                return integer(std::int64_t(element));
            case dom::element_type::UINT64:
                return Value::unsigned_integer(std::uint64_t(element));
            case dom::element_type::DOUBLE:
                return Value::floating(double(element));
            case dom::element_type::BOOL:
                return Value::boolean(bool(element));
            case dom::element_type::NULL_VALUE:
                return Value::null();
        }
        return Value::null();
    }

    // Whether a value built cannot be told from the event reader's.
    bool undecided() const { return undecided_; }

  private:
    // A container where a scalar is read is kept as an empty one of its kind; a record's
    // listed members and a list's elements are built, anything else is passed over.
    Value build_array(dom::array array, Shape shape) {
        domain::wire::Array out;
        const Shape child = is_list(shape) ? element_shape(shape) : Shape::Ignored;
        if (child != Shape::Ignored) {
            out.reserve(array.size());
            for (const dom::element item : array)
                out.push_back(build(item, child));
        }
        return Value::array(std::move(out));
    }

    Value build_object(dom::object object, Shape shape) {
        domain::wire::Object out;
        if (shape != Shape::Scalar && is_record(shape)) {
            const auto listed = listed_keys(shape);
            for (const dom::key_value_pair member : object) {
                for (const auto& key : listed) {
                    if (key.key == member.key) {
                        out.emplace_back(std::string(member.key), build(member.value, key.shape));
                        break;
                    }
                }
            }
        }
        return Value::object(std::move(out));
    }

    // Numbers written with a minus sign stay signed; the document holds "-0" and "0" alike.
    Value integer(std::int64_t i) {
        if (i < 0)
            return Value::signed_integer(i);
        if (i == 0) {
            if (!negative_zero_)
                negative_zero_ = writes_negative_zero(body_);
            if (*negative_zero_)
                undecided_ = true;
        }
        return Value::unsigned_integer(static_cast<std::uint64_t>(i));
    }

    std::string_view body_;
    std::optional<bool> negative_zero_;
    bool undecided_ = false;
};

}  // namespace

std::optional<Value> parse_answer_by_document(std::string_view body, AnswerKind kind) {
    dom::parser parser;
    if (parser.allocate(body.size(), domain::wire::kAnswerDepthLimit) != simdjson::SUCCESS)
        return std::nullopt;
    dom::element root;
    if (parser.parse(body.data(), body.size(), true).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    DocumentTree tree(body);
    auto value = tree.build(root, kind == AnswerKind::Search ? Shape::Search : Shape::Recording);
    if (tree.undecided())
        return std::nullopt;
    return value;
}

}  // namespace zuno::online::mb_wire
