/*
 * Builds one theme store error through each factory named in a table, converts it with
 * theme_error_to_app_error and compares the message, code and severity with the expected row. The
 * converted error must also hold the theme error as its source, so a reader can walk from the
 * application error to the theme error and on to the file system cause, where there is one.
 */
#include <gtest/gtest.h>

#include "zuno/core/theme/theme_store_error.hpp"

namespace zuno::core::theme {
namespace {

TEST(ThemeStoreError, EachKindsMessageCodeAndSeverity) {
    using domain::Severity;
    auto io = std::make_shared<const domain::ErrorCause>("No such file or directory");
    struct Case {
        ThemeStoreError error;
        const char* message;
        const char* code;
        Severity severity;
    };
    // Rows built with io carry that cause one level below the theme error. The others, such as
    // limit_reached(256), take no cause.
    const Case cases[] = {
        {ThemeStoreError::write_default("/t/rirev.toml", io),
         "Failed to write theme: /t/rirev.toml", "THEME_DEFAULT_WRITE_FAILED", Severity::Warning},
        {ThemeStoreError::read_dir("/t", io), "Failed to read themes directory: /t",
         "THEME_READ_DIR_FAILED", Severity::High},
        {ThemeStoreError::serialize("night", io), "Failed to serialize theme night",
         "THEME_SERIALIZE_FAILED", Severity::High},
        {ThemeStoreError::save("/t/night.toml", io), "Failed to write theme file: /t/night.toml",
         "THEME_SAVE_FAILED", Severity::High},
        {ThemeStoreError::limit_reached(256), "Too many theme files (limit 256)",
         "THEME_LIMIT_REACHED", Severity::Warning},
        {ThemeStoreError::none_available(), "No themes available in storage", "NO_THEMES_AVAILABLE",
         Severity::Critical},
        {ThemeStoreError::not_found("night"), "No theme with id night", "THEME_NOT_FOUND",
         Severity::Warning},
        {ThemeStoreError::bundled_protected("rirev"), "The bundled theme rirev cannot be deleted",
         "THEME_BUNDLED_PROTECTED", Severity::Warning},
        {ThemeStoreError::delete_failed("/t/x.toml", io), "Failed to delete theme file: /t/x.toml",
         "THEME_DELETE_FAILED", Severity::High},
        {ThemeStoreError::import_rejected("file is too large"),
         "The theme file was refused: file is too large", "THEME_IMPORT_REJECTED",
         Severity::Warning},
        {ThemeStoreError::import_expired(), "No theme import is waiting", "THEME_IMPORT_EXPIRED",
         Severity::Warning},
    };
    for (const auto& c : cases) {
        const auto app = theme_error_to_app_error(c.error);
        EXPECT_EQ(app.message(), c.message);
        EXPECT_EQ(app.code(), c.code) << c.message;
        EXPECT_EQ(app.severity(), c.severity) << c.message;
        EXPECT_FALSE(app.context()) << c.message;
        // Must be an ASSERT, because the next two lines dereference the source. A failure here
        // ends the whole test, so later rows are not reached.
        ASSERT_NE(app.source(), nullptr) << "the theme error itself is the cause";
        EXPECT_EQ(app.source()->text(), c.message);
        // Presence is compared, not text: the chain goes one link deeper exactly when the theme
        // error itself has a source.
        EXPECT_EQ(app.source()->source() != nullptr, c.error.source() != nullptr) << c.message;
    }
}

}  // namespace
}  // namespace zuno::core::theme
