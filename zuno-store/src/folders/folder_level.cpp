#include "zuno/store/folders.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "folders/folder_level_sql.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"

namespace zuno::store {
namespace {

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

}  // namespace

std::expected<std::vector<FolderLevelRow>, StoreError> list_folder_level(
    const Store& store, std::int64_t root_id, std::string_view prefix, std::int64_t prefix_chars) {
    return ops::read(
        store, kListFoldersFailed,
        [&](sqlite::Connection& connection)
            -> std::expected<std::vector<FolderLevelRow>, sqlite::Error> {
            FolderGroups groups;
            bool raw = false;
            auto visit = [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                auto rest = row.text_view_at(0);
                if (!rest)
                    return std::unexpected(rest.error());
                groups.add(*rest, raw);
                return {};
            };
            const auto first_cut = prefix.find('/');
            std::expected<std::size_t, sqlite::Error> visited = 0;
            if (prefix_chars == 0) {
                raw = true;
                visited = sqlite::visit_rows(connection, folders_sql::kTopPaths, visit, root_id);
            } else if (first_cut == std::string_view::npos) {
                visited = sqlite::visit_rows(connection, folders_sql::kFolderRests, visit, root_id,
                                             std::string(prefix), prefix_chars);
            } else {
                const std::string first(prefix.substr(0, first_cut));
                visited = sqlite::visit_rows(connection, folders_sql::kFolderRestsBelow, visit,
                                             root_id, std::string(prefix), prefix_chars,
                                             first + "/", first + "0", first + "\\", first + "]");
            }
            if (!visited)
                return std::unexpected(visited.error());
            return std::move(groups).rows();
        });
}

}  // namespace zuno::store
