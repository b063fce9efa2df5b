/*
 * Converts declared names to their wire form under a rename rule. Variants are taken to be written
 * in PascalCase and fields in snake_case, and so the same rule takes different steps for each.
 * Only ASCII letters are handled, through the shared case helpers.
 */
#include "zuno/domain/wire/rename.hpp"

#include "zuno/domain/text/ascii_case.hpp"

namespace zuno::domain::wire {

namespace {

// Every upper-case letter after the first starts a new word: "FooBar" gives "foo_bar", and a run
// of capitals is split letter by letter, "IOError" giving "i_o_error".
std::string snake_from_pascal(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (text::is_ascii_upper(name[i]) && i > 0) {
            out += '_';
        }
        out += text::ascii_lower(name[i]);
    }
    return out;
}

// Underscores are dropped and only mark where the next character is raised, so "foo_bar" gives
// "FooBar" and leading or doubled underscores leave no trace.
std::string pascal_from_snake(std::string_view name) {
    std::string out;
    bool capitalise = true;
    for (char c : name) {
        if (c == '_') {
            capitalise = true;
        } else if (capitalise) {
            out += text::ascii_upper(c);
            capitalise = false;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// These texts end up as attribute values in type descriptions. None has an empty name, and the
// callers that write attributes test for it first.
std::string_view rename_rule_name(Rename rule) {
    switch (rule) {
        case Rename::None:
            return "";
        case Rename::Lowercase:
            return "lowercase";
        case Rename::Uppercase:
            return "UPPERCASE";
        case Rename::PascalCase:
            return "PascalCase";
        case Rename::CamelCase:
            return "camelCase";
        case Rename::SnakeCase:
            return "snake_case";
        case Rename::ScreamingSnakeCase:
            return "SCREAMING_SNAKE_CASE";
        case Rename::KebabCase:
            return "kebab-case";
    }
    return "";
}

std::string apply_to_variant(Rename rule, std::string_view variant) {
    switch (rule) {
        // A variant name already has Pascal case, so there is nothing to convert.
        case Rename::None:
        case Rename::PascalCase:
            return std::string(variant);
        // Joins the words without a separator: "FooBar" becomes "foobar".
        case Rename::Lowercase:
            return text::ascii_lowercase(variant);
        case Rename::Uppercase:
            return text::ascii_uppercase(variant);
        case Rename::CamelCase: {
            std::string out(variant);
            if (!out.empty()) {
                out[0] = text::ascii_lower(out[0]);
            }
            return out;
        }
        case Rename::SnakeCase:
            return snake_from_pascal(variant);
        case Rename::ScreamingSnakeCase:
            // The split must come before the upper-casing, since the capitals are what mark the
            // word starts.
            return text::ascii_uppercase(snake_from_pascal(variant));
        case Rename::KebabCase: {
            std::string out = snake_from_pascal(variant);
            for (char& c : out) {
                if (c == '_') {
                    c = '-';
                }
            }
            return out;
        }
    }
    return std::string(variant);
}

std::string apply_to_field(Rename rule, std::string_view field) {
    switch (rule) {
        // Fields count as lower snake case already, so these rules return the name unchanged,
        // capitals included.
        case Rename::None:
        case Rename::Lowercase:
        case Rename::SnakeCase:
            return std::string(field);
        case Rename::Uppercase:
        case Rename::ScreamingSnakeCase:
            return text::ascii_uppercase(field);
        case Rename::PascalCase:
            return pascal_from_snake(field);
        // Goes through Pascal case and lowers the first letter: "foo_bar", "FooBar", "fooBar". The
        // empty check guards names made up of underscores alone.
        case Rename::CamelCase: {
            std::string out = pascal_from_snake(field);
            if (!out.empty()) {
                out[0] = text::ascii_lower(out[0]);
            }
            return out;
        }
        case Rename::KebabCase: {
            std::string out(field);
            for (char& c : out) {
                if (c == '_') {
                    c = '-';
                }
            }
            return out;
        }
    }
    return std::string(field);
}

}  // namespace zuno::domain::wire
