/*
 * Fixes the texts and codes that file-safety errors show to the rest of the application. Each row
 * builds an error with its factory, checks display(), then passes it through to_app_error, which
 * must pick the code and severity, reuse the display text as message and keep the error as source.
 * Three kinds share FS_PATH_REJECTED, so only their text tells them apart.
 */
#include <gtest/gtest.h>

#include "zuno/fs/file_safety_error.hpp"

namespace zuno::fs {
namespace {

TEST(FileSafetyError, DisplayTextsAndApplicationErrors) {
    using domain::Severity;
    // The system text is absent from display(); the next test finds it in the cause chain.
    const auto io = std::make_error_code(std::errc::no_space_on_device);
    const struct {
        FileSafetyError error;
        const char* display;
        std::string_view code;
        Severity severity;
    } cases[] = {
        {FileSafetyError::bad_relative_path("../x"), "'../x' is not a safe relative path",
         "FS_PATH_REJECTED", Severity::High},
        {FileSafetyError::escapes_root("/r/a"), "'/r/a' resolves outside the app directory",
         "FS_PATH_REJECTED", Severity::High},
        {FileSafetyError::symlink("/r/l"), "'/r/l' is a symlink that cannot be followed",
         "FS_PATH_REJECTED", Severity::High},
        {FileSafetyError::not_regular_file("/r/d"), "'/r/d' is not a regular file",
         "FS_NOT_REGULAR_FILE", Severity::Warning},
        {FileSafetyError::too_large("/r/f", 16384), "'/r/f' is larger than the 16384 byte limit",
         "FS_FILE_TOO_LARGE", Severity::Warning},
        {FileSafetyError::export_refused("/e/a.mp3",
                                         "audio files are never overwritten or created"),
         "export to '/e/a.mp3' refused: audio files are never overwritten or created",
         "FS_EXPORT_REFUSED", Severity::Warning},
        {FileSafetyError::io("/r/f", io), "file operation failed for '/r/f'", "FS_IO_FAILED",
         Severity::High},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.display(), c.display);
        const auto app = to_app_error(c.error);
        EXPECT_EQ(app.code(), c.code) << c.display;
        EXPECT_EQ(app.severity(), c.severity) << c.display;
        EXPECT_EQ(app.message(), c.display);
        EXPECT_FALSE(app.context().has_value()) << "no context is attached";
        // Must stop here on failure, because the next line dereferences the source.
        ASSERT_TRUE(app.source()) << "the file-safety error is the cause";
        EXPECT_EQ(app.source()->text(), c.display);
    }
}

TEST(FileSafetyError, IoCauseChainEndsWithTheSystemText) {
    const auto error =
        FileSafetyError::io("/r/f", std::make_error_code(std::errc::no_space_on_device));
    const auto app = to_app_error(error);
    // The chain joins the levels with ": ". The system text is taken from the error code at run
    // time, since its wording depends on the platform.
    EXPECT_EQ(app.source_chain_text(),
              "file operation failed for '/r/f': " +
                  std::make_error_code(std::errc::no_space_on_device).message());
    EXPECT_NE(error.debug().find("source"), std::string::npos);
}

TEST(FileSafetyError, InvalidUtf8InPathsShowsReplacementCharacters) {
    // The text module's lossy rule, as a scan entry and a store error show the same name: one
    // U+FFFD for the truncated euro sign, three for the encoded surrogate.
    const auto error =
        FileSafetyError::not_regular_file(std::string("/m/a\xE2\x82\xED\xA0\x80z.flac"));
    // E2 82 begins a three-byte character that ED interrupts, giving one mark. ED may not be
    // followed by A0, so ED, A0 and 80 are replaced one by one: four marks in all.
    EXPECT_EQ(error.display(), "'/m/a\uFFFD\uFFFD\uFFFD\uFFFDz.flac' is not a regular file");
    // Split in two because "b" is a hex digit and would otherwise be read as part of \xFF.
    EXPECT_EQ(FileSafetyError::not_regular_file(std::string("/music/a\xFF"
                                                            "b.mp3"))
                  .display(),
              "'/music/a\uFFFDb.mp3' is not a regular file");
}

}  // namespace
}  // namespace zuno::fs
