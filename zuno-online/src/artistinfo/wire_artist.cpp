// The music database's artist answer and its Wikidata relation.
#include <unordered_set>

#include "zuno/online/artistinfo/artist_info_client.hpp"

namespace zuno::online {
namespace {

using domain::wire::Value;
using ValueKind = domain::wire::Value::Kind;

// The last member `key` of an object value, or null.
const Value* value_member(const Value& value, std::string_view key) {
    if (value.kind() != ValueKind::Object) {
        return nullptr;
    }
    const Value* found = nullptr;
    // Runs to the end, so the last of several equal keys wins. That matters for nested objects,
    // since keys_unique checks only the top level of the answer.
    for (const auto& [name, member] : value.as_object()) {
        if (name == key) {
            found = &member;
        }
    }
    return found;
}

// The set holds views of the names, not copies, so `members` must stay unchanged while it is in
// use.
bool keys_unique(const domain::wire::Object& members) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(members.size());
    for (const auto& member : members) {
        if (!seen.insert(member.first).second) {
            return false;
        }
    }
    return true;
}

// The result tells whether the type is acceptable, not whether there was text: null gives true and
// leaves `out` unset.
bool read_text(const Value& value, std::optional<std::string>& out) {
    if (value.is_null()) {
        return true;
    }
    if (value.kind() != ValueKind::String) {
        return false;
    }
    out = value.as_string();
    return true;
}

}  // namespace

// Refuses the whole answer when a known member has the wrong type and ignores unknown members. A
// missing member is no failure: the caller decides that a name is required.
std::optional<artistinfo::WireArtist> artistinfo::read_wire_artist(std::string_view body) {
    auto parsed = domain::wire::parse_text(
        body, domain::wire::TextReadOptions{.max_depth = domain::wire::kAnswerDepthLimit});
    if (!parsed || parsed->kind() != ValueKind::Object) {
        return std::nullopt;
    }
    auto& members = parsed->as_object();
    if (!keys_unique(members)) {
        return std::nullopt;
    }
    WireArtist wire;
    for (auto& [key, value] : members) {
        if (key == "id") {
            if (!read_text(value, wire.id)) {
                return std::nullopt;
            }
        } else if (key == "name") {
            if (!read_text(value, wire.name)) {
                return std::nullopt;
            }
        } else if (key == "relations") {
            // Null is refused here, unlike for "id" and "name"; only leaving "relations" out gives
            // an empty list.
            if (value.kind() != ValueKind::Array) {
                return std::nullopt;
            }
            wire.relations = std::move(value.as_array());
        }
    }
    return wire;
}

bool is_wikidata_id(std::string_view text) noexcept {
    // "Q" followed by 1 to 12 digits, the first not zero: "Q42" passes, "Q" and "Q042" do not. The
    // accepted text goes into queries and cache keys as it stands.
    if (text.size() < 2 || text.size() > 13 || text[0] != 'Q' || text[1] == '0') {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

std::optional<std::string> wikidata_from_relations(const std::vector<Value>& relations) {
    // The first relation that yields a valid id wins; unsuitable ones are passed over without an
    // error.
    for (const Value& relation : relations) {
        const Value* type = value_member(relation, "type");
        if (type == nullptr || type->kind() != ValueKind::String ||
            type->as_string() != "wikidata") {
            continue;
        }
        const Value* url = value_member(relation, "url");
        const Value* resource = url ? value_member(*url, "resource") : nullptr;
        if (resource == nullptr || resource->kind() != ValueKind::String) {
            continue;
        }
        const std::string& text = resource->as_string();
        const std::size_t slash = text.rfind('/');
        // Takes what follows the last slash: "wiki/Q42" gives "Q42". An address ending in a slash
        // gives an empty text, which is_wikidata_id refuses.
        const std::string_view last = slash == std::string::npos
                                          ? std::string_view(text)
                                          : std::string_view(text).substr(slash + 1);
        if (is_wikidata_id(last)) {
            return std::string(last);
        }
    }
    return std::nullopt;
}

}  // namespace zuno::online
