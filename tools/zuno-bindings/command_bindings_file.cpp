#include "command_bindings_file.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "ts_text.hpp"
#include "type_text.hpp"

namespace zuno::bindings {

namespace wire = domain::wire;

namespace {

// Words no parameter may be called.
constexpr std::array<std::string_view, 38> kReservedWords = {
    "await",   "break",  "case",     "catch",  "class",      "const",  "continue", "debugger",
    "default", "delete", "do",       "else",   "enum",       "export", "extends",  "false",
    "finally", "for",    "function", "if",     "implements", "import", "in",       "instanceof",
    "let",     "new",    "null",     "return", "super",      "switch", "this",     "throw",
    "true",    "try",    "typeof",   "var",    "void",       "while",
};

bool is_parameter_name(std::string_view key) {
    return is_ts_identifier(key) &&
           std::find(kReservedWords.begin(), kReservedWords.end(), key) == kReservedWords.end();
}

// What the command's promise answers: nothing (no result, or a fallible one with nothing on its
// success side) is null; a fallible result answers its success side, the error rejects.
TsType answer_type(TypeText& writer, const core::ipc::CommandDescription& command) {
    if (!command.result) {
        return {"null", false, true};
    }
    const auto& result = *command.result;
    if (result.form == wire::TypeSpec::Form::Reference && result.id == wire::kResultTypeId) {
        for (const auto& [name, value] : result.generics) {
            if (name == "T") {
                return writer.expression(value, 2, command.name);
            }
        }
    }
    return writer.expression(result, 2, command.name);
}

bool is_list(const wire::TypeSpec& spec) {
    return spec.form == wire::TypeSpec::Form::Sequence ||
           (spec.form == wire::TypeSpec::Form::Reference && spec.id == wire::kListTypeId);
}

// An argument's type: a list is taken read-only, since the call only sends it.
TsType argument_type(TypeText& writer, const wire::TypeSpec& spec, std::string_view where) {
    if (is_list(spec)) {
        auto list = writer.expression(spec, 2, where);
        return {"readonly " + list.text, true, false};
    }
    if (spec.form == wire::TypeSpec::Form::Optional && spec.args.size() == 1 &&
        is_list(spec.args[0])) {
        auto list = writer.expression(spec.args[0], 2, where);
        return {"readonly " + list.text + " | null", true, true};
    }
    return writer.expression(spec, 2, where);
}

struct Method {
    std::string text;
    std::string wire;  // the command's entry in `CommandWire`
    std::string problem;
};

Method method(TypeText& writer, const BoundCommand& bound) {
    const auto& command = bound.description;
    if (bound.keys.size() != command.arguments.size()) {
        return {{},
                {},
                fmt::format("command {} declares {} arguments but the router reads {} keys",
                            command.name, command.arguments.size(), bound.keys.size())};
    }
    // Optional arguments after the last required one may be left out; the core reads a
    // missing key of an optional argument as absent.
    std::size_t required_end = 0;
    for (std::size_t i = 0; i < command.arguments.size(); ++i) {
        if (command.arguments[i].second.form != wire::TypeSpec::Form::Optional) {
            required_end = i + 1;
        }
    }
    std::string parameters;
    std::string keys;
    std::string members;
    for (std::size_t i = 0; i < command.arguments.size(); ++i) {
        const auto& key = bound.keys[i];
        if (!is_parameter_name(key)) {
            return {
                {},
                {},
                fmt::format("command {}: the key `{}` cannot name a parameter", command.name, key)};
        }
        const auto& spec = command.arguments[i].second;
        auto type = argument_type(writer, spec, command.name);
        const bool optional = spec.form == wire::TypeSpec::Form::Optional;
        std::string parameter = key + (optional && i >= required_end ? "?: " : ": ") + type.text;
        if (optional && i < required_end) {
            parameter += " | undefined";
        }
        parameters += (i == 0 ? "" : ", ") + parameter;
        keys += (i == 0 ? "" : ", ") + key;
        // On the wire an optional argument's key may be missing as well as null.
        members += fmt::format("{}{}{}: {}{}", i == 0 ? "" : "; ", key, optional ? "?" : "",
                               type.text, optional && !type.nullable ? " | null" : "");
    }
    const auto answer = answer_type(writer, command);
    const std::string object = keys.empty() ? "{}" : "{ " + keys + " }";
    return {jsdoc(command.docs, command.deprecation, "  ") +
                fmt::format("  {}: ({}): Promise<{}> =>\n    invoke({}, {}) as Promise<{}>,\n",
                            method_name(command.name), parameters, answer.text,
                            ts_string_literal(command.name), object, answer.text),
            fmt::format("  {}: {{ args: {}; answer: {} }};\n", ts_property_key(command.name),
                        members.empty() ? "Record<string, never>" : "{ " + members + " }", answer.text),
            {}};
}

}  // namespace

std::expected<std::string, std::string> command_bindings_file(
    const wire::TypeRegistry& types, const ExportNames& names,
    std::span<const BoundCommand> commands) {
    std::vector<const BoundCommand*> sorted;
    for (const auto& command : commands) {
        sorted.push_back(&command);
    }
    std::sort(sorted.begin(), sorted.end(), [](const BoundCommand* a, const BoundCommand* b) {
        return a->description.name < b->description.name;
    });
    TypeText writer(types, names);
    std::set<std::string> method_names;
    std::string body;
    std::string wire_map;
    for (const auto* command : sorted) {
        if (!method_names.insert(method_name(command->description.name)).second) {
            return std::unexpected(fmt::format("two commands give the method name {}",
                                               method_name(command->description.name)));
        }
        auto written = method(writer, *command);
        if (!written.problem.empty()) {
            return std::unexpected(written.problem);
        }
        body += written.text;
        wire_map += written.wire;
    }
    if (writer.problem()) {
        return std::unexpected(*writer.problem());
    }
    std::string out =
        "// Generated by zuno-bindings from the core's command declarations; do not edit.\n"
        "// One method per command: its positional parameters are the argument keys, in the "
        "core's\n"
        "// decoding order. No defaults, conversions or checks.\n";
    out += writer.uses_channel() ? "import { invoke, type Channel } from \"../bridge.js\";\n"
                                 : "import { invoke } from \"../bridge.js\";\n";
    out += type_imports(writer.used_names(), "./wire-types");
    out += "\nexport const commandBindings = {\n" + body + "} as const;\n\n" +
           "export type CommandBindings = typeof commandBindings;\n\n" +
           "/** Each command by its name: the argument object the core reads and the answer it "
           "writes. */\n" +
           "export type CommandWire = {\n" + wire_map + "};\n\n" +
           "/** The name of a command the core answers. */\n" +
           "export type CommandName = keyof CommandWire;\n";
    return out;
}

}  // namespace zuno::bindings
