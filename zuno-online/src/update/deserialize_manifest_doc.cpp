/*
 * Turns the JSON text of an update manifest into an UpdateOffer, or into a message naming the
 * first thing that is wrong. Members are first collected by key, with repeated keys refused, and
 * then checked one after the other. The version is read before the files because the file names
 * expected for each platform are built from it. Unknown members and unknown platforms are passed
 * over, while a bad entry for a known platform rejects the whole manifest.
 */
#include "zuno/online/update/update_manifest.hpp"

#include <array>
#include <optional>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/domain/wire/value.hpp"
#include "zuno/online/text/online_text.hpp"
#include "zuno/online/update/update_platform_key.hpp"

namespace zuno::online {
namespace {

using domain::wire::Value;
using Fail = std::unexpected<std::string>;

// The members of an object by key, each key at most once; only the keys asked for are kept.
template <std::size_t N>
std::expected<std::array<const Value*, N>, std::string> take_members(
    const Value& object, const std::array<std::string_view, N>& keys, std::string_view what) {
    if (object.kind() != Value::Kind::Object) {
        return Fail(fmt::format("{} is not an object", what));
    }
    // A slot stays null when its key is absent, and the caller decides whether that is an error.
    // The pointers refer into the object, which must outlive the result.
    std::array<const Value*, N> found{};
    for (const auto& [key, value] : object.as_object()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (key != keys[i]) {
                continue;
            }
            // Refusing a repeat avoids a silent choice between two values, where another reader of
            // the same manifest might pick the other one.
            if (found[i] != nullptr) {
                return Fail(fmt::format("\"{}\" is given twice in {}", key, what));
            }
            found[i] = &value;
        }
    }
    return found;
}

// The returned view points into the value's own string, so it is valid only as long as the parsed
// document.
std::expected<std::string_view, std::string> required_text(const Value* value,
                                                           std::string_view key) {
    if (value == nullptr) {
        return Fail(fmt::format("\"{}\" is missing", key));
    }
    if (value->kind() != Value::Kind::String) {
        return Fail(fmt::format("\"{}\" is not text", key));
    }
    return std::string_view(value->as_string());
}

std::optional<std::uint8_t> hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

std::optional<std::array<std::uint8_t, 32>> read_sha256(std::string_view text) {
    text = domain::text::trim_white_space(text);
    std::array<std::uint8_t, 32> digest{};
    // The length is checked before the loop, which then reads two characters for each of the 32
    // bytes without a further bounds check.
    if (text.size() != digest.size() * 2) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const auto high = hex_digit(text[2 * i]);
        const auto low = hex_digit(text[2 * i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        // The first digit of a pair is the high half: "af" gives 10 and 15, and 10 << 4 | 15 is
        // 175.
        digest[i] = static_cast<std::uint8_t>(*high << 4 | *low);
    }
    return digest;
}

// Accepts an entry only under the exact name derived from the offered version, so the manifest
// cannot choose a file name of its own or pair the version with a file named for another one.
std::expected<UpdateFile, std::string> read_file_entry(const Value& entry,
                                                       std::string_view platform,
                                                       const std::string& required_name) {
    const std::string where = fmt::format("the file of {}", platform);
    auto members = take_members<3>(entry, {"name", "size", "sha256"}, where);
    if (!members) {
        return Fail(std::move(members.error()));
    }
    const auto [name_value, size_value, sha_value] = *members;
    auto name = required_text(name_value, "name");
    if (!name) {
        return Fail(std::move(name.error()));
    }
    if (*name != required_name) {
        return Fail(fmt::format("{} is not named {}", where, required_name));
    }
    // Only an unsigned integer is taken; a size written as text or as a negative number is
    // refused.
    if (size_value == nullptr || size_value->kind() != Value::Kind::UInt) {
        return Fail(fmt::format("{} has no whole size", where));
    }
    const std::uint64_t size = size_value->as_uint();
    // Zero is refused as well as anything above the limit; both ends of the range are allowed.
    if (size < 1 || size > kMaxUpdateFileBytes) {
        return Fail(fmt::format("{} has a size outside 1 to {}", where, kMaxUpdateFileBytes));
    }
    auto sha = required_text(sha_value, "sha256");
    if (!sha) {
        return Fail(std::move(sha.error()));
    }
    auto digest = read_sha256(*sha);
    if (!digest) {
        return Fail(fmt::format("{} has a digest that is not 64 hexadecimal digits", where));
    }
    return UpdateFile{std::string(*name), size, *digest};
}

}  // namespace

std::string windows_installer_name(const SemanticVersion& version) {
    return fmt::format("Zuno_{}_x64-setup.exe", to_string(version));
}

std::string debian_package_name(const SemanticVersion& version) {
    return fmt::format("Zuno_{}_amd64.deb", to_string(version));
}

// The text is parsed with a depth limit, so deeply nested input ends in an error. Views and
// pointers taken below refer into the document, which lives until the return; what goes into the
// offer is copied out of it.
std::expected<UpdateOffer, std::string> deserialize_manifest_doc(std::string_view manifest) {
    auto document = domain::wire::parse_text(
        manifest, domain::wire::TextReadOptions{.max_depth = domain::wire::kAnswerDepthLimit});
    if (!document) {
        return Fail(fmt::format("the manifest is not JSON: {}", document.error()));
    }
    auto members =
        take_members<5>(*document, {"schema", "version", "date", "notes", "files"}, "the manifest");
    if (!members) {
        return Fail(std::move(members.error()));
    }
    // The names follow the order of the key list above; changing one without the other would swap
    // members silently.
    const auto [schema, version_value, date, notes, files] = *members;

    if (schema == nullptr || schema->kind() != Value::Kind::UInt || schema->as_uint() != 1) {
        return Fail("the schema is not the integer 1");
    }
    auto version_text = required_text(version_value, "version");
    if (!version_text) {
        return Fail(std::move(version_text.error()));
    }
    auto version = parse_semantic_version(domain::text::trim_white_space(*version_text));
    if (!version) {
        return Fail("the version is not a semantic version");
    }
    // The parser accepts "1.2.0+5", but an offer may not carry the part after the plus sign.
    if (!version->build.empty()) {
        return Fail("the version carries build metadata");
    }

    UpdateOffer offer;
    // The parsed version is moved from here, so later steps have to read offer.version instead.
    offer.version = std::move(*version);
    if (files == nullptr || files->kind() != Value::Kind::Object) {
        return Fail("\"files\" is missing or not an object");
    }
    // Each platform key at most once; entries under other keys are not read.
    auto platforms = take_members<2>(*files, {kWindowsPlatformKey, kDebianPlatformKey}, "files");
    if (!platforms) {
        return Fail(std::move(platforms.error()));
    }
    // The order must match the keys given to take_members above, since the loop pairs both arrays
    // by index. For version 1.2.0 the Windows entry expects Zuno_1.2.0_x64-setup.exe.
    const std::array<std::pair<std::string_view, std::string>, 2> known{{
        {kWindowsPlatformKey, windows_installer_name(offer.version)},
        {kDebianPlatformKey, debian_package_name(offer.version)},
    }};
    for (std::size_t i = 0; i < known.size(); ++i) {
        // A platform without an entry is no error, so an offer may end up with no files at all.
        if ((*platforms)[i] == nullptr) {
            continue;
        }
        auto file = read_file_entry(*(*platforms)[i], known[i].first, known[i].second);
        if (!file) {
            return Fail(std::move(file.error()));
        }
        offer.files.emplace(std::string(known[i].first), std::move(*file));
    }

    // An absent date, a null one and one that cleans to nothing all leave offer.date unset; any
    // other kind that is not text is an error.
    if (date != nullptr && !date->is_null()) {
        if (date->kind() != Value::Kind::String) {
            return Fail("\"date\" is not text");
        }
        std::string cleaned = clean_online_text(date->as_string(), kManifestDateBudget);
        if (!cleaned.empty()) {
            offer.date = std::move(cleaned);
        }
    }
    // Unlike the date, a null value is refused here. Long notes are shortened to the budget, not
    // rejected, and truncate_text keeps their line breaks, which clean_online_text would turn into
    // spaces.
    if (notes != nullptr) {
        if (notes->kind() != Value::Kind::String) {
            return Fail("\"notes\" is not text");
        }
        offer.notes = truncate_text(notes->as_string(), kManifestNotesBudget);
    }
    return offer;
}

}  // namespace zuno::online
