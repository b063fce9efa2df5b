#pragma once
// The five smart documents timed and checked on the 100,000-track library: three rules on text,
// year and rating; a genre, recent additions and likes; an artist excluded among the played and
// labelled; an any-document with a group; and the empty document. The genre, artist and label
// they name are read from the library itself.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/domain/smart_rules.hpp"

namespace zuno::testing {

inline std::vector<domain::SmartRules> smart_preview_documents(store::sqlite::Connection& db) {
    using domain::Field;
    using domain::Match;
    using domain::Op;
    using domain::Rule;
    using domain::RuleValue;
    const auto first_text = [&db](const char* sql) {
        auto text = store::sqlite::one_value<std::string>(db, sql, "a row");
        if (!text)
            throw std::runtime_error(text.error().text());
        return *text;
    };
    const auto genre = first_text("SELECT name FROM genres ORDER BY id LIMIT 1");
    const auto artist = first_text(
        "SELECT a.name FROM track_artists ta JOIN artists a ON a.id = ta.artist_id GROUP BY a.id "
        "ORDER BY COUNT(*) DESC, a.id LIMIT 1");
    const auto label = std::stoll(first_text(
        "SELECT CAST(label_id AS TEXT) FROM label_tracks GROUP BY label_id ORDER BY COUNT(*) "
        "DESC LIMIT 1"));
    const auto doc = [](Match match, std::vector<domain::Node> nodes) {
        domain::SmartRules d;
        d.match = match;
        d.rules = std::move(nodes);
        return d;
    };
    return {
        doc(Match::All,
            {Rule{Field::Title, Op::Contains, RuleValue{std::string("ra")}},
             Rule{Field::Year, Op::Between, RuleValue{std::array<std::int64_t, 2>{1970, 1999}}},
             Rule{Field::Rating, Op::Gte, RuleValue{std::int64_t{4}}}}),
        doc(Match::All, {Rule{Field::Genre, Op::Is, RuleValue{genre}},
                         Rule{Field::Added, Op::InLastDays, RuleValue{std::int64_t{365}}},
                         Rule{Field::Liked, Op::Is, RuleValue{true}}}),
        doc(Match::All, {Rule{Field::Artist, Op::IsNot, RuleValue{artist}},
                         Rule{Field::PlayCount, Op::Gt, RuleValue{std::int64_t{2}}},
                         Rule{Field::Label, Op::Is, RuleValue{label}}}),
        doc(Match::Any,
            {Rule{Field::Genre, Op::Is, RuleValue{genre}},
             domain::Group{Match::All,
                           {Rule{Field::Year, Op::Gte, RuleValue{std::int64_t{2000}}},
                            Rule{Field::Rating, Op::Gte, RuleValue{std::int64_t{6}}}}}}),
        doc(Match::All, {}),
    };
}

}  // namespace zuno::testing
