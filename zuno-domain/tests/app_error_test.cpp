/*
 * Checks the error code table, the AppError value and the text made from it. The tests build
 * errors from listed codes, since constructing one with an unknown code ends the process, then
 * attach causes and compare the resulting strings exactly. An error's own message is not part of
 * its source chain; it joins a chain only when the error becomes the cause of another.
 */
#include <gtest/gtest.h>

#include <set>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/app_error_text.hpp"
#include "zuno/domain/error_codes.hpp"

namespace zuno::domain {
namespace {

TEST(ErrorCodes, TableHoldsEachCodeOnceInUpperSnakeCase) {
    // A set drops repeats, so a code listed twice makes it smaller than the table.
    std::set<std::string_view> seen(kErrorCodes.begin(), kErrorCodes.end());
    EXPECT_EQ(seen.size(), kErrorCodes.size()) << "a code is listed twice";
    for (auto code : kErrorCodes) {
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
                  std::string_view::npos)
            << code;
    }
    // Both ends of the table are pinned, so a new first or last code has to be entered here too.
    EXPECT_EQ(kErrorCodes.front(), "BASE_STORAGE_SETUP_ERROR");
    EXPECT_EQ(kErrorCodes.back(), "WINDOW_CONTROL_FAILED");
    EXPECT_TRUE(is_known_error_code("IPC_INVALID_ARGUMENT"));
    EXPECT_FALSE(is_known_error_code("ipc_invalid_argument")) << "codes compare exactly";
}

TEST(AppError, DisplayIsMessageAndSiteIsCaller) {
    AppError error("IPC_INVALID_ARGUMENT", Severity::Warning, "Invalid argument: position");
    EXPECT_EQ(error.display(), "Invalid argument: position");
    EXPECT_EQ(error.code(), "IPC_INVALID_ARGUMENT");
    EXPECT_FALSE(error.context().has_value());
    // Matches up to the colon only, so edits that move the construction to another line do not
    // break the test.
    EXPECT_NE(error.site_text().find("app_error_test.cpp:"), std::string::npos);
    EXPECT_EQ(error.source_chain_text(), "");
}

TEST(AppError, CauseChainJoinsTextsInOrderAndAttachReplaces) {
    // Built from the innermost outwards, because each cause takes the next one when it is
    // constructed.
    auto c = std::make_shared<const ErrorCause>("C");
    auto b = std::make_shared<const ErrorCause>("B", c);
    auto a = std::make_shared<const ErrorCause>("A", b);
    auto error = attach_error_source(AppError("FS_IO_FAILED", Severity::High, "top"), a);
    EXPECT_EQ(error.source_chain_text(), "A: B: C");
    // Attaching again discards the earlier chain: the result is "only", not "only: A: B: C".
    error = attach_error_source(std::move(error), std::string("only"));
    EXPECT_EQ(error.source_chain_text(), "only");
    auto outer = attach_error_source(AppError("DB_MAPPING_FAILED", Severity::High, "outer"),
                                     error.as_cause());
    EXPECT_EQ(outer.source_chain_text(), "top: only") << "a wrapped error keeps its own chain";
}

TEST(AppError, TextIsCodeMessageAndCauseChain) {
    const AppError plain("ERROR_OPEN_FILE", Severity::Warning, "Could not open audio file at: /a");
    EXPECT_EQ(app_error_text(plain), "[ERROR_OPEN_FILE] Could not open audio file at: /a");
    // plain is const and stays without a cause; the attached cause belongs to the returned error.
    const auto caused = attach_error_source(plain, std::string("No such file or directory"));
    EXPECT_EQ(app_error_text(caused),
              "[ERROR_OPEN_FILE] Could not open audio file at: /a: No such file or directory");
}

TEST(AppError, PresentNullContextIsKept) {
    auto error = AppError("QUEUE_EMPTY", Severity::Low, "empty").with_context(nullptr);
    // The optional tells no context from a context that is JSON null, so both layers are checked.
    ASSERT_TRUE(error.context().has_value());
    EXPECT_TRUE(error.context()->is_null());
}

TEST(AppErrorDeathTest, UnknownCodeIsAProgrammingError) {
    EXPECT_DEATH(AppError("NOT_A_CODE", Severity::High, "x"), "unknown error code NOT_A_CODE");
}

}  // namespace
}  // namespace zuno::domain
