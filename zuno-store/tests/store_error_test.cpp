/*
 * Turns store errors into app errors and compares every visible part of the result with text
 * written out in full, so a change of wording or severity in the store shows up here. The first
 * test runs a table through the conversion, the second follows the cause chain from the app error
 * down to the engine's text, and the last looks at the debug form. Errors come from the factory
 * functions with made-up causes, so no database is opened.
 */
#include <gtest/gtest.h>

#include "zuno/store/store_error.hpp"

namespace zuno::store {
namespace {

using domain::Severity;

struct ConversionCase {
    const char* reason;
    StoreError error;
    std::string_view code;
    Severity severity;
    std::string message;
    // Whether something lies below the store error. The store error is itself the app error's
    // source, so this is looked up one level further down.
    bool has_cause;
};

TEST(StoreErrorConversion, EveryKindGetsItsCodeSeverityMessageAndCause) {
    auto engine = [] { return make_cause("disk I/O error"); };
    const ConversionCase cases[] = {
        {"Open names the path between single quotes", StoreError::open("/x/library.db", engine()),
         "DB_CONNECTION_FAILED", Severity::Critical,
         "could not open the database at '/x/library.db'", true},
        {"Inspect shares the connection code", StoreError::inspect(engine()),
         "DB_CONNECTION_FAILED", Severity::Critical, "could not inspect the existing database",
         true},
        {"Migrate is critical", StoreError::migrate(engine()), "DB_MIGRATION_FAILED",
         Severity::Critical, "database migration failed", true},
        {"Backup shares the migration code", StoreError::backup(engine()), "DB_MIGRATION_FAILED",
         Severity::Critical, "could not back up the database before migrating", true},
        {"Io shares the connection code", StoreError::io("/x", engine()), "DB_CONNECTION_FAILED",
         Severity::Critical, "file operation failed for '/x'", true},
        {"Query is high, not critical", StoreError::query(engine()), "DB_SCHEMA_FAILED",
         Severity::High, "database query failed", true},
        {"Rules is only a warning", StoreError::rules(make_cause("too many rules")),
         "SMART_RULES_INVALID", Severity::Warning, "invalid smart playlist rules", true},
        {"InvalidOverride has no cause", StoreError::invalid_override(),
         "METADATA_OVERRIDE_INVALID", Severity::Warning, "invalid metadata edit", false},
        {"Failed keeps its own code and names it",
         StoreError::failed("DB_LIST_ROOTS_FAILED", engine()), "DB_LIST_ROOTS_FAILED",
         Severity::High, "database operation failed (DB_LIST_ROOTS_FAILED)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Checked before the conversion as well as after it, so that code reading the store error
        // directly and code reading the app error agree.
        EXPECT_EQ(store_error_code(c.error), c.code) << "the code without conversion matches";
        auto app = store_error_to_app_error(c.error);
        EXPECT_EQ(app.code(), c.code);
        EXPECT_EQ(app.severity(), c.severity);
        EXPECT_EQ(app.message(), c.message);
        EXPECT_FALSE(app.context().has_value());
        // An ASSERT, because the next two checks go through source() and cannot run without it.
        ASSERT_TRUE(app.source()) << "the store error itself is the cause";
        EXPECT_EQ(app.source()->text(), c.message);
        EXPECT_EQ(app.source()->source() != nullptr, c.has_cause);
    }
}

TEST(StoreErrorConversion, TheEngineErrorStaysReachableBehindTheStoreError) {
    auto app = store_error_to_app_error(
        StoreError::failed("DB_LIST_ROOTS_FAILED", make_cause("database is locked")));
    // The app error and the store error behind it carry the same text, yet the chain shows that
    // text once, followed by the engine's own.
    EXPECT_EQ(app.source_chain_text(),
              "database operation failed (DB_LIST_ROOTS_FAILED): database is locked");
    EXPECT_NE(std::string(app.site().file_name()).find("store_error_test.cpp"), std::string::npos)
        << "the conversion records the caller's location";
}

TEST(StoreErrorDebug, NamesTheKindAndItsFields) {
    // Text fields are quoted and the cause is bare. Kinds with named fields use braces, Migrate
    // puts its lone cause in parentheses, and a kind without fields is just its name.
    EXPECT_EQ(StoreError::open("/x/library.db", make_cause("e")).debug(),
              R"(Open { path: "/x/library.db", source: e })");
    EXPECT_EQ(StoreError::failed("DB_SEARCH_FAILED", make_cause("e")).debug(),
              R"(Failed { code: "DB_SEARCH_FAILED", source: e })");
    EXPECT_EQ(StoreError::migrate(make_cause("e")).debug(), "Migrate(e)");
    EXPECT_EQ(StoreError::invalid_override().debug(), "InvalidOverride");
}

}  // namespace
}  // namespace zuno::store
