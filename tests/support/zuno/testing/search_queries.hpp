#pragma once
// The search texts the catalogue search benchmark types, drawn from a library's own titles: the
// first word of 3 or more letters of every 499th title, every single letter, and each such word
// of 5 or more ASCII letters with one inner letter changed. The benchmark and the tests that
// prove its answers use the same lists.
#include <array>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::testing {

struct SearchQueryLists {
    std::vector<std::string> words;
    std::vector<std::string> letters;
    std::vector<std::string> misspelt;
};

inline SearchQueryLists search_query_lists(const std::string& database) {
    namespace sqlite = store::sqlite;
    auto db = sqlite::Connection::open(database, sqlite::OpenMode::ReadOnly);
    if (!db)
        throw std::runtime_error(db.error().text());
    auto titles =
        sqlite::collect_rows(*db, "SELECT title FROM tracks WHERE id % 499 = 0 ORDER BY id",
                             sqlite::column<std::string>(0));
    if (!titles)
        throw std::runtime_error(titles.error().text());
    SearchQueryLists out;
    std::mt19937_64 random(21);
    for (const auto& title : *titles) {
        const auto word = title.substr(0, title.find(' '));
        const auto letters = domain::text::count_code_points(word);
        if (letters >= 3)
            out.words.push_back(word);
        if (letters >= 5 && word.size() == letters) {
            auto misspelt = word;
            const auto at = 1 + random() % (misspelt.size() - 2);
            misspelt[at] = misspelt[at] == 'q' ? 'x' : 'q';
            out.misspelt.push_back(misspelt);
        }
    }
    for (char c = 'a'; c <= 'z'; ++c)
        out.letters.emplace_back(1, c);
    return out;
}

}  // namespace zuno::testing
