#pragma once
// What the front-end bindings learn about an event payload type: name, module path,
// documentation, shape and fields. The command and type registry reads these.
#include <string_view>
#include <vector>

namespace zuno::core::ipc::events {

enum class PayloadShape { Wrapper, Empty, Record, Enum };

// A field of a record payload, or a value of an enumeration (then `name` is the declared
// PascalCase name and `type` is empty).
struct FieldDescription {
    std::string_view name;      // declared name
    std::string_view wire_key;  // camelCase key
    std::string_view type;      // the field's type as the bindings name it
    bool nullable = false;
    std::string_view doc = {};  // one line keeping its leading space; empty when undocumented
};

struct TypeDescription {
    std::string_view type_name;
    std::string_view module_path;
    // One entry per documentation line, each keeping the space after its comment marker.
    std::vector<std::string_view> doc;
    PayloadShape shape;
    std::string_view rename_rule;  // "camelCase" for record payloads, empty otherwise
    std::vector<FieldDescription> fields;
    std::string_view wraps;  // the wrapped type of a wrapper payload
};

inline constexpr std::string_view kEventsModule = "zuno_lib::app::events";

}  // namespace zuno::core::ipc::events
