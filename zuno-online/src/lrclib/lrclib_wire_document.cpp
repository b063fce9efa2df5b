/*
 * Reads lyrics answers through simdjson's DOM and copies the known fields into Wire values. Each
 * public function owns a parser for the length of the call, gets the root from document_root, and
 * turns objects into records with document_record. The rules for types, nulls and repeated keys
 * mirror those of read_wire, because a body accepted here is not read again. Returning nothing is
 * not final: the caller then tries the event reader.
 */
#include "lrclib/lrclib_wire_document.hpp"

#include <simdjson.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>

namespace zuno::online::lrclib {
namespace {

namespace dom = simdjson::dom;

// Same order as the cases of document_field, which receives the position of the matching key.
constexpr std::array<std::string_view, 8> kDocumentKeys = {
    "id",       "trackName",    "artistName",  "albumName",
    "duration", "instrumental", "plainLyrics", "syncedLyrics"};

bool document_text(dom::element value, std::optional<std::string>& out) {
    if (value.type() == dom::element_type::NULL_VALUE) {
        return true;
    }
    if (value.type() != dom::element_type::STRING) {
        return false;
    }
    // The view points into memory of the parser, which dies with the calling read function, so the
    // text has to be copied.
    out = std::string(std::string_view(value));
    return true;
}

// False means a wrong type and costs the whole record; null is accepted and leaves the field
// unset.
bool document_field(std::size_t index, dom::element value, Wire& wire) {
    const auto type = value.type();
    switch (index) {
        case 0:
            if (type == dom::element_type::NULL_VALUE) {
                return true;
            }
            if (type == dom::element_type::INT64) {
                wire.id = std::int64_t(value);
                return true;
            }
            if (type == dom::element_type::UINT64 &&
                std::uint64_t(value) <=
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                wire.id = static_cast<std::int64_t>(std::uint64_t(value));
                return true;
            }
            // Doubles end here as well, so an id written as 5.0 is refused although its value is
            // whole.
            return false;
        case 1:
            return document_text(value, wire.track_name);
        case 2:
            return document_text(value, wire.artist_name);
        case 3:
            return document_text(value, wire.album_name);
        case 4:
            // Whole numbers and fractions both become a double, so 215 and 215.0 give the same
            // duration. No range is checked at this stage.
            switch (type) {
                case dom::element_type::NULL_VALUE:
                    return true;
                case dom::element_type::INT64:
                    wire.duration = static_cast<double>(std::int64_t(value));
                    return true;
                case dom::element_type::UINT64:
                    wire.duration = static_cast<double>(std::uint64_t(value));
                    return true;
                case dom::element_type::DOUBLE:
                    wire.duration = double(value);
                    return true;
                default:
                    return false;
            }
        case 5:
            if (type == dom::element_type::NULL_VALUE) {
                return true;
            }
            if (type != dom::element_type::BOOL) {
                return false;
            }
            wire.instrumental = bool(value);
            return true;
        case 6:
            return document_text(value, wire.plain_lyrics);
        default:
            return document_text(value, wire.synced_lyrics);
    }
}

bool document_keys_unique(dom::object object) {
    constexpr std::size_t kPairwiseKeys = 16;
    if (object.size() <= kPairwiseKeys) {
        // The size test above bounds the number of members, so count cannot run past the 16 slots.
        // Small objects thus need no heap allocation.
        std::array<std::string_view, kPairwiseKeys> seen{};
        std::size_t count = 0;
        for (const dom::key_value_pair member : object) {
            for (std::size_t i = 0; i < count; ++i) {
                if (seen[i] == member.key) {
                    return false;
                }
            }
            seen[count++] = member.key;
        }
        return true;
    }
    // Larger objects go through a set, which keeps the cost from growing with the square of the
    // member count.
    std::unordered_set<std::string_view> seen;
    for (const dom::key_value_pair member : object) {
        if (!seen.insert(member.key).second) {
            return false;
        }
    }
    return true;
}

std::optional<Wire> document_record(dom::element element) {
    if (element.type() != dom::element_type::OBJECT) {
        return std::nullopt;
    }
    const dom::object object(element);
    // Must come before the fields are read: the loop below would otherwise let the last of two
    // equal keys win.
    if (!document_keys_unique(object)) {
        return std::nullopt;
    }
    Wire wire;
    for (const dom::key_value_pair member : object) {
        std::size_t index = 0;
        while (index < kDocumentKeys.size() && kDocumentKeys[index] != member.key) {
            ++index;
        }
        // An unknown key ends the search at the array's size and is skipped without looking at its
        // value.
        if (index < kDocumentKeys.size() && !document_field(index, member.value, wire)) {
            return std::nullopt;
        }
    }
    return wire;
}

// The parsed root, or nothing when simdjson refuses the body (nesting beyond the answer depth
// limit included).
std::optional<dom::element> document_root(dom::parser& parser, std::string_view body) {
    // Sets the parser's depth limit along with its capacity. This has to precede the parse, which
    // would otherwise run with simdjson's larger default depth.
    if (parser.allocate(body.size(), domain::wire::kAnswerDepthLimit) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    dom::element root;
    // The last argument lets simdjson copy the body into a padded buffer. It reads past the end of
    // its input, and a string_view promises no spare bytes there.
    if (parser.parse(body.data(), body.size(), true).get(root) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return root;
}

}  // namespace

std::optional<Wire> read_record_by_document(std::string_view body) {
    // Declared here and not inside document_root, because the root and everything reached from it
    // refer to memory the parser owns.
    dom::parser parser;
    const auto root = document_root(parser, body);
    if (!root) {
        return std::nullopt;
    }
    return document_record(*root);
}

std::optional<std::vector<Wire>> read_list_by_document(std::string_view body) {
    dom::parser parser;
    const auto root = document_root(parser, body);
    // A single object is not taken as a list of one.
    if (!root || root->type() != dom::element_type::ARRAY) {
        return std::nullopt;
    }
    const dom::array array(*root);
    std::vector<Wire> wires;
    wires.reserve(array.size());
    for (const dom::element item : array) {
        auto wire = document_record(item);
        // One bad element drops the records already read, so the caller never sees part of a list.
        if (!wire) {
            return std::nullopt;
        }
        wires.push_back(std::move(*wire));
    }
    return wires;
}

}  // namespace zuno::online::lrclib
