// The parsed form of a recording answer, by events. One SAX pass over the text checks that the
// whole body is JSON and builds a value tree of only what the wire records read: the members of
// each record whose keys are listed, in text order with their repeats. Every other member is
// checked by the pass and then dropped, so a large answer costs little more than its lexing. A
// value of the wrong kind is kept as an empty value of its kind, which is all the record readers
// look at.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "musicbrainz/mb_answer_shapes.hpp"
#include "musicbrainz/mb_wire_reading.hpp"

namespace zuno::online::mb_wire {
namespace {

using domain::wire::Value;

class AnswerTreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit AnswerTreeBuilder(Shape top) : top_(top) {}

    bool null() override {
        return put([] { return Value::null(); });
    }
    bool boolean(bool b) override {
        return put([b] { return Value::boolean(b); });
    }
    // Numbers written with a minus sign stay signed, "-0" included, so counts can refuse them.
    bool number_integer(number_integer_t i) override {
        return put([i] { return Value::signed_integer(i); });
    }
    bool number_unsigned(number_unsigned_t u) override {
        return put([u] { return Value::unsigned_integer(u); });
    }
    bool number_float(number_float_t d, const string_t&) override {
        return put([d] { return Value::floating(d); });
    }
    bool string(string_t& s) override {
        return put([&s] { return Value::string(std::move(s)); });
    }
    bool binary(binary_t&) override {
        return put([] { return Value::null(); });
    }

    bool start_object(std::size_t) override { return open(Value::object({})); }
    bool start_array(std::size_t) override { return open(Value::array({})); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        Frame& top = frames_.back();
        top.pending = Shape::Ignored;
        if (top.kept && is_record(top.shape) && top.value.kind() == Value::Kind::Object) {
            for (const auto& listed : listed_keys(top.shape)) {
                if (listed.key == k) {
                    top.pending = listed.shape;
                    top.pending_key = std::move(k);
                    break;
                }
            }
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        failed_ = true;
        return false;
    }

    std::optional<Value> finish() {
        if (failed_ || !root_)
            return std::nullopt;
        return std::move(root_);
    }

  private:
    struct Frame {
        Value value;
        Shape shape;                     // what this container was expected to be
        bool kept;                       // false inside a dropped value: nothing below is built
        Shape pending = Shape::Ignored;  // the shape of the current member's value
        std::string pending_key = {};
    };

    // The shape the next value takes where it stands.
    Shape next_shape() const {
        if (frames_.empty())
            return top_;
        const Frame& top = frames_.back();
        if (!top.kept)
            return Shape::Ignored;
        if (top.value.kind() == Value::Kind::Object)
            return top.pending;
        return is_list(top.shape) ? element_shape(top.shape) : Shape::Ignored;
    }

    template <class MakeValue>
    bool put(MakeValue&& make) {
        if (next_shape() == Shape::Ignored)
            return true;
        return attach(make());
    }

    bool attach(Value value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return true;
        }
        Frame& top = frames_.back();
        if (top.value.kind() == Value::Kind::Object)
            top.value.as_object().emplace_back(std::move(top.pending_key), std::move(value));
        else
            top.value.as_array().push_back(std::move(value));
        return true;
    }

    bool open(Value container) {
        if (frames_.size() >= domain::wire::kAnswerDepthLimit) {
            failed_ = true;
            return false;
        }
        const Shape shape = next_shape();
        // A container where a record or list is expected is built; anywhere else it is only
        // checked, and kept as an empty value of its kind when a reader will look at its kind.
        const bool parent_kept = frames_.empty() || frames_.back().kept;
        const bool kept = shape != Shape::Ignored && shape != Shape::Scalar;
        frames_.push_back(Frame{std::move(container), shape, kept});
        frames_.back().kept = kept && parent_kept;
        return true;
    }

    bool close() {
        Frame done = std::move(frames_.back());
        frames_.pop_back();
        if (done.shape == Shape::Ignored)
            return true;
        return attach(std::move(done.value));
    }

    Shape top_;
    std::vector<Frame> frames_;
    std::optional<Value> root_;
    bool failed_ = false;
};

}  // namespace

std::optional<Value> parse_answer_by_events(std::string_view body, AnswerKind kind) {
    AnswerTreeBuilder builder(kind == AnswerKind::Search ? Shape::Search : Shape::Recording);
    nlohmann::json::sax_parse(body, &builder, nlohmann::json::input_format_t::json, true, false);
    return builder.finish();
}

std::optional<Value> parse_answer(std::string_view body, AnswerKind kind) {
    // The JSON reader passes over a byte-order mark; an answer is JSON text and nothing else.
    if (body.starts_with("\xEF\xBB\xBF") || body.find('\0') != std::string_view::npos)
        return std::nullopt;
    // The document reader decides what it reads the way the event reader would; whatever it
    // refuses, the event reader reads again, so a refusal is always the event reader's.
    auto root = parse_answer_by_document(body, kind);
    if (!root)
        root = parse_answer_by_events(body, kind);
    if (!root || root->kind() != Value::Kind::Object)
        return std::nullopt;
    return root;
}

}  // namespace zuno::online::mb_wire
