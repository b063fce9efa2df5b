#pragma once
// The registry's command descriptions told in the words of the command tables: one line per
// command, "5. `play_track` (async). Arguments: `trackId` (64-bit signed integer). Result:
// nothing, or the wire error `AppErrorWire`. Doc: "Play one track by id, without touching the
// queue."", the documentation folded (leading blanks removed, empty lines dropped, lines joined
// with single spaces).
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "zuno/core/ipc/channel.hpp"
#include "zuno/core/ipc/command_description.hpp"
#include "zuno/core/ipc/command_table.hpp"
#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::core::ipc::registry_words {

namespace wire = domain::wire;

// The wire error is registered under its exported name; the tables call it `AppErrorWire`.
inline constexpr std::string_view kWireErrorId = "zuno_lib::error::AppError";

inline std::string primitive_words(wire::Primitive kind) {
    switch (kind) {
        case wire::Primitive::I64:
            return "64-bit signed integer";
        case wire::Primitive::I32:
            return "32-bit signed integer";
        case wire::Primitive::U8:
            return "8-bit unsigned integer";
        case wire::Primitive::U32:
            return "32-bit unsigned integer";
        case wire::Primitive::U64:
            return "64-bit unsigned integer";
        case wire::Primitive::Usize:
            return "unsigned size";
        case wire::Primitive::F64:
            return "64-bit float";
        case wire::Primitive::Bool:
            return "boolean";
        default:
            return fmt::format("(primitive {})", wire::primitive_name(kind));
    }
}

inline std::string type_name_of(const wire::TypeSpec& spec, const wire::TypeRegistry& types) {
    if (spec.id == kWireErrorId) {
        return "AppErrorWire";
    }
    const auto* named = types.find(spec.id);
    return named ? named->name : "(unregistered " + spec.id + ")";
}

// `element`: the words after "list of", where primitives are plural and named types stand alone.
inline std::string type_words(const wire::TypeSpec& spec, const wire::TypeRegistry& types,
                              bool element = false) {
    using Form = wire::TypeSpec::Form;
    switch (spec.form) {
        case Form::Primitive:
            return primitive_words(spec.primitive) + (element ? "s" : "");
        case Form::Nothing:
            return "nothing";
        case Form::Optional:
            return "optional " + type_words(spec.args.at(0), types, element);
        case Form::Reference:
            if (spec.id == wire::kTextTypeId) {
                return element ? "texts" : "text";
            }
            if (spec.id == wire::kListTypeId && spec.inline_mark && spec.generics.size() == 1) {
                return "list of " + type_words(spec.generics[0].second, types, true);
            }
            if (spec.id == kChannelTypeId && spec.generics.size() == 1) {
                return fmt::format("channel of `{}`", type_name_of(spec.generics[0].second, types));
            }
            if (element) {
                return fmt::format("`{}`", type_name_of(spec, types));
            }
            return fmt::format("named type `{}`", type_name_of(spec, types));
        default:
            return "(" + wire::describe(spec) + ")";
    }
}

inline std::string result_words(const std::optional<wire::TypeSpec>& result,
                                const wire::TypeRegistry& types) {
    if (!result) {
        return "nothing";
    }
    if (result->form == wire::TypeSpec::Form::Reference && result->id == wire::kResultTypeId &&
        result->generics.size() == 2) {
        return fmt::format("{}, or the wire error {}",
                           type_words(result->generics[0].second, types),
                           type_words(result->generics[1].second, types, true));
    }
    return type_words(*result, types);
}

inline std::string folded_docs(std::string_view docs) {
    std::string out;
    while (!docs.empty()) {
        const auto end = docs.find('\n');
        std::string_view line = docs.substr(0, end);
        docs = end == std::string_view::npos ? std::string_view{} : docs.substr(end + 1);
        if (line.starts_with(' ')) {
            line.remove_prefix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (!out.empty()) {
            out += ' ';
        }
        out += line;
    }
    return out;
}

// The keys come from the router's table, so the line also shows that the two agree.
inline std::string entry_words(std::size_t index, const CommandDescription& d,
                               const wire::TypeRegistry& types) {
    std::string args;
    const auto* routed = find_command(d.name);
    for (std::size_t i = 0; i < d.arguments.size(); ++i) {
        std::string key = "(unrouted " + d.arguments[i].first + ")";
        if (routed != nullptr && i < routed->arg_keys().size()) {
            key = std::string(routed->arg_keys()[i]);
        }
        args += fmt::format("{}`{}` ({})", i == 0 ? "" : ", ", key,
                            type_words(d.arguments[i].second, types));
    }
    const std::string docs = folded_docs(d.docs);
    return fmt::format("{}. `{}` ({}). Arguments: {}. Result: {}. Doc: {}", index, d.name,
                       d.asynchronous ? "async" : "sync", args.empty() ? "none" : args,
                       result_words(d.result, types),
                       docs.empty() ? std::string("none.") : "\"" + docs + "\"");
}

}  // namespace zuno::core::ipc::registry_words
