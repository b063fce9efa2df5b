/*
 * Turns directive text into a Filter and answers whether a level passes for a target. Both parsers
 * cut the text at commas, trim each item and hand it to parse_item; they differ in what a bad item
 * does. A directive with an empty target sets base_, while the others collect in targets_ in text
 * order for enabled() to search. directives_for goes the other way and builds such text from a
 * setting.
 */
#include "logger/directives.hpp"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "zuno/domain/text/ascii_case.hpp"

namespace zuno::core::logger {
namespace {

constexpr LevelFilter kError = 1;
constexpr LevelFilter kTrace = 5;

std::string_view trim(std::string_view s) {
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<LevelFilter> parse_level(std::string_view text) {
    const std::string lower = domain::text::ascii_lowercase(text);
    if (lower == "off")
        return LevelFilter{0};
    if (lower == "error")
        return LevelFilter{1};
    if (lower == "warn")
        return LevelFilter{2};
    if (lower == "info")
        return LevelFilter{3};
    if (lower == "debug")
        return LevelFilter{4};
    if (lower == "trace")
        return LevelFilter{5};
    return std::nullopt;
}

bool is_target(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == ':' || c == '-' || c == '.';
    });
}

bool covers(std::string_view directive, std::string_view target) {
    if (!target.starts_with(directive)) {
        return false;
    }
    // The prefix test above guarantees that substr starts within the target. What follows the
    // prefix decides: "::logger" is a level below, "rary" belongs to another name.
    return target.size() == directive.size() || target.substr(directive.size()).starts_with("::");
}

}  // namespace

std::optional<Filter::Directive> Filter::parse_item(std::string_view item) {
    auto eq = item.find('=');
    if (eq == std::string_view::npos) {
        // Level names are tried first, so a bare "info" is never a target; a target of that name
        // needs the form "info=trace".
        if (auto level = parse_level(item)) {
            return Directive{"", *level};
        }
        if (is_target(item)) {
            return Directive{std::string(item), kTrace};
        }
        return std::nullopt;
    }
    auto target = trim(item.substr(0, eq));
    auto level = parse_level(trim(item.substr(eq + 1)));
    // Refusing an empty target here ("=debug") keeps the empty string free to mark a bare level.
    // Only the first '=' splits, so "a=b=debug" fails because "b=debug" is no level.
    if (!level || !is_target(target)) {
        return std::nullopt;
    }
    return Directive{std::string(target), *level};
}

std::optional<Filter> Filter::parse_strict(std::string_view text) {
    Filter filter;
    bool any = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The min turns "no more commas" into the end of the text. For "info," the first round
        // ends at 4 and sets start to 5; the second sees an empty item, sets start to 6 and the
        // loop ends.
        auto end = std::min(text.find(',', start), text.size());
        auto item = trim(text.substr(start, end - start));
        start = end + 1;
        if (item.empty()) {
            continue;
        }
        auto directive = parse_item(item);
        if (!directive) {
            return std::nullopt;
        }
        any = true;
        if (directive->target.empty()) {
            // A later bare level replaces an earlier one.
            filter.base_ = directive->level;
        } else {
            filter.targets_.push_back(std::move(*directive));
        }
    }
    if (!any) {
        return std::nullopt;
    }
    return filter;
}

// Text with no usable item still gives a filter, one without directives that lets only errors
// through.
Filter Filter::parse_lenient(std::string_view text) {
    Filter filter;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = std::min(text.find(',', start), text.size());
        auto item = trim(text.substr(start, end - start));
        start = end + 1;
        if (auto directive = item.empty() ? std::nullopt : parse_item(item)) {
            if (directive->target.empty()) {
                filter.base_ = directive->level;
            } else {
                filter.targets_.push_back(std::move(*directive));
            }
        }
    }
    return filter;
}

bool Filter::enabled(domain::log::Level level, std::string_view target) const {
    const Directive* best = nullptr;
    for (const auto& d : targets_) {
        // With >=, the later of two equally long matches wins: "zuno_lib=info,zuno_lib=debug"
        // gives debug.
        if (covers(d.target, target) && (!best || d.target.size() >= best->target.size())) {
            best = &d;
        }
    }
    // A matching target overrides the bare level in both directions, so "trace,zuno_lib=off"
    // silences even the errors of zuno_lib.
    LevelFilter allowed = best ? best->level : base_.value_or(kError);
    return static_cast<LevelFilter>(level) <= allowed;
}

// FilterSlot refuses calls above this value without asking enabled(), so it must never be lower
// than a level enabled() would accept. The base counts too, since it decides for targets that no
// directive covers. A value that is too high only costs the slower check.
LevelFilter Filter::max_level() const {
    LevelFilter max = base_.value_or(kError);
    for (const auto& d : targets_) {
        max = std::max(max, d.level);
    }
    return max;
}

std::string directives_for(domain::LogLevel level) {
    // The wire name goes into the text unchanged, so it has to be a word that parse_level knows.
    std::string_view core = domain::settings::log_level_wire_name(level);
    std::string_view base =
        level == domain::LogLevel::Debug || level == domain::LogLevel::Trace ? "info" : core;
    return fmt::format("{},zuno_lib={},zuno_store={},zuno_domain={}", base, core, core, core);
}

}  // namespace zuno::core::logger
