#pragma once
// One folder level's groups as the folder statements' rows are grouped: the rest of each path
// after the level's prefix, by its first name, with the tracks directly in the folder apart.
// The statements' reader and the catalogue index's folder part both group through it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zuno/store/folders.hpp"

namespace zuno::store::folders {

// The groups of one level by first name; the tracks directly in the folder apart.
struct FolderGroups {
    struct Group {
        std::int64_t n = 0;
        bool deeper = false;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::unordered_map<std::string, Group, NameHash, std::equal_to<>> named;
    std::int64_t direct = 0;

    // `rest` is the path after the prefix. Its first name and whether it lies deeper are found
    // as SQLite's instr and substr find them (CASE WHEN i > 0 THEN substr(rest, 1, i - 1) END,
    // i > 0 AND instr(substr(rest, i + 1), '/') > 0), so that ill-formed UTF-8 counts alike.
    // `raw`: the rest is the stored path itself, in which "\" separates as "/" does.
    void add(std::string_view rest, bool raw) {
        const std::size_t i = sqlite_instr_slash(rest, raw);
        if (i == 0) {
            ++direct;
            return;
        }
        const auto name = rest.substr(0, sqlite_char_offset(rest, i - 1));
        auto found = named.find(name);
        if (found == named.end()) {
            found = named.emplace(std::string(name), Group{}).first;
        }
        ++found->second.n;
        const std::string_view after = rest.substr(sqlite_char_offset(rest, i));
        if (!found->second.deeper &&
            after.find_first_of(raw ? "/\\" : "/") != std::string_view::npos) {
            found->second.deeper = true;
        }
    }

    // instr(text, '/'): the 1-based character position of the first "/", 0 when there is none.
    // A step moves one byte and then past the continuation bytes (0x80 to 0xBF).
    static std::size_t sqlite_instr_slash(std::string_view text, bool raw) {
        std::size_t n = 1;
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '/' || (raw && text[at] == '\\')) {
                return n;
            }
            ++n;
            ++at;
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
                ++at;
            }
        }
        return 0;
    }

    // The byte offset after `chars` characters as substr counts them: a lead byte from 0xC0
    // takes its continuation bytes with it, any other byte is one character.
    static std::size_t sqlite_char_offset(std::string_view text, std::size_t chars) {
        std::size_t at = 0;
        for (; chars > 0 && at < text.size(); --chars) {
            if (static_cast<unsigned char>(text[at++]) >= 0xC0) {
                while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
                    ++at;
                }
            }
        }
        return at;
    }

    std::vector<FolderLevelRow> rows() && {
        std::vector<FolderLevelRow> out;
        out.reserve(named.size() + 1);
        if (direct > 0) {
            out.push_back(FolderLevelRow{std::nullopt, direct, 0});
        }
        for (auto& [name, group] : named) {
            out.push_back(FolderLevelRow{name, group.n, group.deeper ? 1 : 0});
        }
        return out;
    }
};

}  // namespace zuno::store::folders
