/*
 * Checks the path of a log call: the free functions build a record and hand it to the one
 * installed sink, which the tests then read back. The sink is shared by the whole process, so a
 * test that swaps it by hand puts the earlier one back at its end, while the others leave that to
 * a scoped recording sink. Level limits, field kinds and the level names are covered too.
 */
#include <gtest/gtest.h>

#include "zuno/domain/log.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::domain::log {
namespace {

TEST(Log, WithoutASinkNothingHappens) {
    // The earlier sink is held here for the restore below. The checks between are EXPECTs, which
    // do not leave the test on failure, so the restore is still reached.
    auto previous = install_sink(nullptr);
    EXPECT_FALSE(enabled(Level::Error, "zuno_store::startup"));
    error("zuno_store::startup", "dropped", {{"n", 1}});
    install_sink(previous);
}

TEST(Log, RecordKeepsLevelTargetMessageAndFieldsInOrder) {
    zuno::testing::ScopedRecordingSink sink;
    warn("zuno_lib::app::panic", "A parser or decoder panicked on a file; the panic was contained",
         {{"message", "inner"}, {"location", "a.cpp:1:2"}, {"message", "second of the name"}});
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, Level::Warn);
    EXPECT_EQ(records[0].target, "zuno_lib::app::panic");
    EXPECT_EQ(records[0].message,
              "A parser or decoder panicked on a file; the panic was contained");
    ASSERT_EQ(records[0].fields.size(), 3u);
    EXPECT_EQ(records[0].fields[0].name, "message") << "two fields of one name are both kept";
    EXPECT_EQ(records[0].fields[2].name, "message");
    EXPECT_EQ(std::get<std::string>(records[0].fields[2].value), "second of the name");
}

TEST(Log, FieldValuesKeepTheirKind) {
    zuno::testing::ScopedRecordingSink sink;
    std::string owned = "owned";
    // Signed integers are stored as 64-bit signed and unsigned ones as 64-bit unsigned. The wide
    // value is 2^64 - 1, which a signed field could not hold.
    info("t", "m",
         {{"signed", -3},
          {"unsigned", 7u},
          {"wide", std::uint64_t{18'446'744'073'709'551'615u}},
          {"real", 0.25},
          {"flag", true},
          {"literal", "text"},
          {"view", std::string_view("view")},
          {"string", owned}});
    const auto records = sink->records();
    // Refers into the local records, so those must stay alive while f is used.
    const auto& f = records.at(0).fields;
    EXPECT_EQ(std::get<std::int64_t>(f[0].value), -3);
    EXPECT_EQ(std::get<std::uint64_t>(f[1].value), 7u);
    EXPECT_EQ(std::get<std::uint64_t>(f[2].value), 18'446'744'073'709'551'615u);
    EXPECT_EQ(std::get<double>(f[3].value), 0.25);
    EXPECT_EQ(std::get<bool>(f[4].value), true) << "a bool is not an integer";
    EXPECT_EQ(std::get<std::string>(f[5].value), "text") << "a literal is not a bool";
    EXPECT_EQ(std::get<std::string>(f[6].value), "view");
    EXPECT_EQ(std::get<std::string>(f[7].value), "owned");
}

TEST(Log, SinkDecidesWhatPasses) {
    // With Info as the limit, Debug and Trace are refused and two of the four calls are kept.
    zuno::testing::ScopedRecordingSink sink(Level::Info);
    debug("zuno_store", "too detailed");
    trace("zuno_store", "far too detailed");
    info("zuno_store", "kept");
    error("zuno_store", "kept too");
    EXPECT_FALSE(enabled(Level::Debug, "zuno_store"));
    EXPECT_TRUE(enabled(Level::Info, "zuno_store"));
    auto records = sink->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].message, "kept");
    EXPECT_EQ(records[1].level, Level::Error);
}

TEST(Log, InstallReturnsThePreviousSink) {
    auto first = std::make_shared<zuno::testing::RecordingSink>();
    auto second = std::make_shared<zuno::testing::RecordingSink>();
    auto original = install_sink(first);
    // Installing hands back the sink it replaces, compared here by pointer.
    EXPECT_EQ(install_sink(second), first);
    EXPECT_EQ(current_sink(), second);
    info("t", "to second");
    EXPECT_TRUE(first->records().empty());
    EXPECT_EQ(second->records().size(), 1u);
    install_sink(original);
}

TEST(Log, LevelNames) {
    EXPECT_EQ(level_name(Level::Error), "ERROR");
    EXPECT_EQ(level_name(Level::Warn), "WARN");
    EXPECT_EQ(level_name(Level::Info), "INFO");
    EXPECT_EQ(level_name(Level::Debug), "DEBUG");
    EXPECT_EQ(level_name(Level::Trace), "TRACE");
}

}  // namespace
}  // namespace zuno::domain::log
