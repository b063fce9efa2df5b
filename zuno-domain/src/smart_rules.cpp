/*
 * Checks a smart-rule document against limits on version, size, operators, values and result
 * count, and turns a failure into a readable sentence. validate_rules walks the entries and passes
 * each rule, nested or not, to check_rule, which first asks whether the field takes the operator
 * and then whether the value fits both. Those two questions rest on kind_of, which sorts the
 * fields into five kinds. Nothing is changed or stored along the way, and the first failure found
 * ends the check.
 */
#include "zuno/domain/smart_rules.hpp"

#include <algorithm>
#include <initializer_list>

#include <fmt/format.h>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain {

namespace {

// Counted in code points, not bytes, so 200 accented letters still fit.
constexpr std::size_t kMaxTextChars = 200;
constexpr std::int64_t kMaxDays = 36'500;
constexpr std::int64_t kMaxLarge = 100'000'000'000'000;  // 10^14

// The version slot is filled with 0 because display() prints it for the Version kind only; that
// error is built directly in validate_rules.
SmartRulesStatus fail(SmartRulesError::Kind kind) {
    return std::unexpected(SmartRulesError{kind, 0});
}

bool among(Op op, std::initializer_list<Op> ops) {
    return std::find(ops.begin(), ops.end(), op) != ops.end();
}

enum class Kind { Text, Boolean, Number, Date, Id };

// The kind decides both the operators a field takes and the shape and range of its value, so a new
// field needs a case here. One without a case would fall through to Id and accept only a positive
// integer.
Kind kind_of(Field field) {
    switch (field) {
        case Field::Title:
        case Field::Artist:
        case Field::Album:
        case Field::AlbumArtist:
        case Field::Genre:
        case Field::Path:
        case Field::Format:
            return Kind::Text;
        case Field::Lossless:
        case Field::Liked:
            return Kind::Boolean;
        case Field::Year:
        case Field::Duration:
        case Field::Bitrate:
        case Field::SampleRate:
        case Field::Rating:
        case Field::PlayCount:
        case Field::SkipCount:
            return Kind::Number;
        case Field::Added:
        case Field::LastPlayed:
            return Kind::Date;
        case Field::Label:
        case Field::Root:
            return Kind::Id;
    }
    return Kind::Id;
}

// The nine fields that also take "is set" and "not set".
bool takes_set_ops(Field field) {
    switch (field) {
        case Field::Album:
        case Field::AlbumArtist:
        case Field::Genre:
        case Field::Format:
        case Field::Year:
        case Field::Bitrate:
        case Field::SampleRate:
        case Field::Rating:
        case Field::LastPlayed:
            return true;
        // A field that is not listed refuses both operators, so a new field must be added above
        // before it can be tested for presence.
        default:
            return false;
    }
}

// The two presence operators are settled first because they depend on the single field and not on
// its kind: Year and Duration are both numbers, yet only Year takes them.
bool op_allowed(Field field, Op op) {
    if (op == Op::IsSet || op == Op::NotSet) {
        return takes_set_ops(field);
    }
    switch (kind_of(field)) {
        case Kind::Text:
            return among(op, {Op::Is, Op::IsNot, Op::Contains, Op::NotContains, Op::StartsWith});
        case Kind::Boolean:
            return op == Op::Is;
        case Kind::Number:
            return among(op, {Op::Is, Op::IsNot, Op::Gt, Op::Gte, Op::Lt, Op::Lte, Op::Between});
        case Kind::Date:
            return among(op,
                         {Op::InLastDays, Op::NotInLastDays, Op::Before, Op::After, Op::Between});
        case Kind::Id:
            return among(op, {Op::Is, Op::IsNot});
    }
    return false;
}

// The largest number a rule may compare with, inclusive; the smallest is 0 for every number field.
// Dates and ids do not come through here.
std::int64_t upper_bound(Field field) {
    switch (field) {
        case Field::Year:
            return 9999;
        case Field::Rating:
            return 10;
        default:
            return kMaxLarge;
    }
}

// Both ends are inclusive. A value holding another alternative, such as text or a range, gives a
// null pointer and so does not fit.
bool int_within(const RuleValue& value, std::int64_t low, std::int64_t high) {
    const auto* i = std::get_if<std::int64_t>(&value);
    return i != nullptr && *i >= low && *i <= high;
}

// Needs 0 <= low <= high <= the bound. For a rating (bound 10), [3, 3] and [0, 10] fit, while [5,
// 3] and [8, 11] do not.
bool range_within(const RuleValue& value, std::int64_t high) {
    const auto* r = std::get_if<std::array<std::int64_t, 2>>(&value);
    return r != nullptr && (*r)[0] >= 0 && (*r)[0] <= (*r)[1] && (*r)[1] <= high;
}

bool value_fits(Field field, Op op, const RuleValue& value) {
    switch (kind_of(field)) {
        case Kind::Text: {
            const auto* text = std::get_if<std::string>(&value);
            // Text with an embedded NUL is refused whatever its length.
            if (text == nullptr || text->find('\0') != std::string::npos) {
                return false;
            }
            std::size_t chars = text::count_code_points(*text);
            return chars >= 1 && chars <= kMaxTextChars;
        }
        case Kind::Boolean:
            return std::holds_alternative<bool>(value);
        case Kind::Number:
            return op == Op::Between ? range_within(value, upper_bound(field))
                                     : int_within(value, 0, upper_bound(field));
        case Kind::Date:
            // With these two operators the value is a number of days, from 1 up; with the others
            // it is a point in time, where 0 is allowed.
            if (op == Op::InLastDays || op == Op::NotInLastDays) {
                return int_within(value, 1, kMaxDays);
            }
            return op == Op::Between ? range_within(value, kMaxLarge)
                                     : int_within(value, 0, kMaxLarge);
        case Kind::Id:
            // Ids start at 1, so 0 and negative numbers are refused.
            return int_within(value, 1, INT64_MAX);
    }
    return false;
}

}  // namespace

std::string SmartRulesError::display() const {
    switch (kind) {
        case Kind::Version:
            return fmt::format("unsupported rules version {}", version);
        case Kind::TooManyRules:
            return fmt::format("too many rules (at most {})", kMaxSmartRules);
        case Kind::TooManyGroups:
            return fmt::format("too many groups (at most {})", kMaxSmartGroups);
        case Kind::OpNotAllowed:
            return "the operator does not apply to this field";
        case Kind::BadValue:
            return "the value does not fit the field and operator";
        case Kind::BadLimit:
            return fmt::format("the limit must be between 1 and {}", kMaxSmartLimit);
        case Kind::Unreadable:
            return "the stored rules cannot be read";
    }
    // Reached only when kind holds a value outside the enumeration.
    return "the stored rules cannot be read";
}

// The operator is checked before the value, so a rule that is wrong in both ways reports
// OpNotAllowed. Year between [1990, 1999] passes; Title with Gt fails on the operator; Year with
// Is and the text "1990" fails on the value.
SmartRulesStatus check_rule(const Rule& rule) {
    if (!op_allowed(rule.field, rule.op)) {
        return fail(SmartRulesError::Kind::OpNotAllowed);
    }
    if (rule.op == Op::IsSet || rule.op == Op::NotSet) {
        // A presence test takes no operand, so a value that is there is an error, not something to
        // ignore.
        return rule.value ? fail(SmartRulesError::Kind::BadValue) : SmartRulesStatus{};
    }
    if (!rule.value || !value_fits(rule.field, rule.op, *rule.value)) {
        return fail(SmartRulesError::Kind::BadValue);
    }
    return {};
}

// The version comes first, since the other limits are those of version 1. Sizes are checked next,
// then each rule in document order, then the sort limit. An empty rule list is valid.
SmartRulesStatus validate_rules(const SmartRules& rules) {
    if (rules.version != 1) {
        return std::unexpected(SmartRulesError{SmartRulesError::Kind::Version, rules.version});
    }
    if (!rules.rules.empty()) {
        std::size_t count = 0;
        for (const Node& node : rules.rules) {
            const auto* group = std::get_if<Group>(&node);
            // A group counts as the rules inside it, so two plain rules and a group of three make
            // 5. An empty group adds nothing, which is why the number of entries has its own bound
            // below.
            count += group != nullptr ? group->rules.size() : 1;
        }
        if (count > kMaxSmartRules || rules.rules.size() > kMaxSmartEntries) {
            return fail(SmartRulesError::Kind::TooManyRules);
        }
    }
    std::size_t groups = 0;
    for (const Node& node : rules.rules) {
        if (const auto* group = std::get_if<Group>(&node)) {
            ++groups;
            for (const Rule& rule : group->rules) {
                if (auto status = check_rule(rule); !status) {
                    return status;
                }
            }
        } else if (auto status = check_rule(std::get<Rule>(node)); !status) {
            return status;
        }
        // Checked after the entry's own rules, so a bad rule inside the first surplus group is
        // reported ahead of TooManyGroups.
        if (groups > kMaxSmartGroups) {
            return fail(SmartRulesError::Kind::TooManyGroups);
        }
    }
    // An absent limit passes and means no cut; 0 is refused.
    if (rules.sort.limit && (*rules.sort.limit < 1 || *rules.sort.limit > kMaxSmartLimit)) {
        return fail(SmartRulesError::Kind::BadLimit);
    }
    return {};
}

}  // namespace zuno::domain
