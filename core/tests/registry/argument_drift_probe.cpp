// A body reads its arguments through its command's declaration, so a read that does not match
// the declaration does not compile. This file is a test as it stands; the drift check
// (tests/checks/argument_drift.py) compiles it again with ZUNO_ARGUMENT_DRIFT set to 1 (an
// argument the declaration does not have) or 2 (a declared argument read as another type) and
// expects the compiler to refuse it.
#include <gtest/gtest.h>

#include <cstdint>

#include "zuno/core/ipc/declarations/app_audio.hpp"
#include "zuno/core/ipc/headless_host.hpp"

namespace zuno::core::ipc {
namespace {

CommandResult seek_body(CommandCall& call) {
#if ZUNO_ARGUMENT_DRIFT == 1
    auto position = call.arg(cmd::seek_to::position);
#elif ZUNO_ARGUMENT_DRIFT == 2
    auto position = call.arg<std::int64_t>(cmd::seek_to::position_ms);
#else
    auto position = call.arg<std::uint64_t>(cmd::seek_to::position_ms);
#endif
    if (!position) {
        return std::unexpected(std::move(position.error()));
    }
    return JsonReply{std::to_string(*position)};
}

TEST(ArgumentDriftProbe, TheDeclaredReadCompilesAndReads) {
    HeadlessHost host;
    host.router().register_command("seek_to", seek_body);
    EXPECT_EQ(host.invoke("seek_to", nlohmann::json{{"positionMs", 1500}}).json, "1500");
}

}  // namespace
}  // namespace zuno::core::ipc
