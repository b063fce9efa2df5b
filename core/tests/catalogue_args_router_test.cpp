// A page request through the router: a declared argument type is read by its own reader, its
// refusal is the framework's plain text naming the argument and the command, and a readable
// request then meets the page check.
#include <gtest/gtest.h>

#include "zuno/core/ipc/declarations/catalog.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/ipc/validate.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;

// Test bodies under real command names, so that the table and the permission check are real.
// `albums_page`'s body reads a list and an optional of declared types through handles of the
// test's own.
constexpr Arg<std::vector<domain::AlbumSortDto>, "args"> kSortList{};
constexpr Arg<std::optional<domain::SortDirDto>, "dir"> kOptionalDir{};

void register_page_bodies(IpcRouter& router) {
    router.register_command("tracks_page", [](CommandCall& call) -> CommandResult {
        auto args = call.arg(cmd::tracks_page::args);
        if (!args) {
            return std::unexpected(std::move(args.error()));
        }
        if (auto checked = validate_track_page_args(*args, kMaxPageLimit); !checked) {
            return std::unexpected(CommandFailure(std::move(checked.error())));
        }
        return json_value(json{{"sort", domain::wire::wire_name(args->sort)}});
    });
    // A declared type inside an optional and a list goes through those decoders.
    router.register_command("albums_page", [](CommandCall& call) -> CommandResult {
        auto sorts = call.arg(kSortList);
        if (!sorts) {
            return std::unexpected(std::move(sorts.error()));
        }
        auto dir = call.arg(kOptionalDir);
        if (!dir) {
            return std::unexpected(std::move(dir.error()));
        }
        return json_value(json{{"sorts", sorts->size()}, {"dir", dir->has_value()}});
    });
}

json request() {
    return json{
        {"filter",
         {{"liked", false}, {"lossless", false}, {"labelIds", json::array()}, {"missing", "hide"}}},
        {"sort", "year"},
        {"dir", "asc"},
        {"offset", 0},
        {"limit", 500}};
}

class CatalogueArgsRouterTest : public ::testing::Test {
  protected:
    CatalogueArgsRouterTest() { register_page_bodies(host.router()); }
    HeadlessHost host;
};

TEST_F(CatalogueArgsRouterTest, ADeclaredArgumentIsReadAndRefusedWithTheFrameworkText) {
    auto accepted = host.invoke("tracks_page", json{{"args", request()}});
    ASSERT_TRUE(accepted.resolved()) << accepted.json;
    EXPECT_EQ(accepted.json, R"({"sort":"year"})");

    struct Case {
        const char* reason;
        json args;
        std::string expected;
    };
    json no_liked = request();
    no_liked["filter"].erase("liked");
    json bad_sort = request();
    bad_sort["sort"] = "Year";
    const Case cases[] = {
        {"a filter without liked", json{{"args", no_liked}},
         "invalid args `args` for command `tracks_page`: missing field `liked`"},
        {"an unknown sort", json{{"args", bad_sort}},
         "invalid args `args` for command `tracks_page`: unknown variant `Year`, expected one of "
         "`artist`, `album`, `title`, `year`, `duration`, `added`, `rating`, `relevance`"},
        {"no args at all", json::object(), "command tracks_page missing required key args"},
    };
    for (const auto& c : cases) {
        auto refused = host.invoke("tracks_page", c.args);
        EXPECT_EQ(refused.kind, ReplyKind::Reject) << c.reason;
        ASSERT_TRUE(refused.value().is_string()) << c.reason << ": a plain text, not a wire error";
        EXPECT_EQ(refused.value().get<std::string>(), c.expected) << c.reason;
    }

    json too_long = request();
    too_long["limit"] = 501;
    auto bounded = host.invoke("tracks_page", json{{"args", too_long}});
    EXPECT_EQ(bounded.kind, ReplyKind::Reject);
    EXPECT_EQ(bounded.value()["message"], "Invalid argument: limit") << "a readable request "
                                                                        "meets the page check";
}

TEST_F(CatalogueArgsRouterTest, OptionalsAndListsOfDeclaredTypesKeepTheirOwnDecoders) {
    auto answered = host.invoke(
        "albums_page", json{{"args", json::array({"plays", "likedAt"})}, {"dir", nullptr}});
    ASSERT_TRUE(answered.resolved()) << answered.json;
    EXPECT_EQ(answered.json, R"({"dir":false,"sorts":2})");
    auto refused = host.invoke("albums_page", json{{"args", json::array({"plays", "liked_at"})}});
    EXPECT_EQ(refused.value().get<std::string>(),
              "invalid args `args` for command `albums_page`: unknown variant `liked_at`, expected "
              "one of `artist`, `title`, `year`, `added`, `plays`, `likedAt`")
        << "a list element's own text";
}

}  // namespace
}  // namespace zuno::core::ipc
