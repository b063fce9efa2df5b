// The whole update through the commands in the headless host: a check finds the new version,
// the download verifies and saves it, and the install runs a fake `pkexec` that succeeds; the
// `update:changed` events the page saw are compared with the golden sequence.
#include <gtest/gtest.h>

#include <sstream>

#include "update_commands_rig.hpp"

namespace zuno::core::update::test_rig {
namespace {

std::string golden_flow() {
    std::ifstream in("tests/golden/update_changed_flow.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "the golden is read from the component folder";
    return text.str();
}

class UpdateFlow : public UpdateCommandsRig {
  protected:
    FakePkexec pkexec_;
};

TEST_F(UpdateFlow, CheckDownloadAndInstallReportTheGoldenSequence) {
    const std::string body(256, 'u');
    const std::string manifest = download_manifest(body);
    serve(manifest, keys_->sign(manifest, std::string(kLabel)));
    service_->route(std::string(kHost), download_path(kDebName), body_reply(body));
    build_for_commands();
    host_.clear_events();

    const auto checked = host_.invoke("update_check");
    ASSERT_TRUE(checked.resolved()) << checked.json;
    EXPECT_EQ(checked.value()["phase"], "available");
    ASSERT_TRUE(host_.invoke("update_download").resolved());
    EXPECT_EQ(settled().phase, UpdatePhase::Ready);
    const auto installed = host_.invoke("update_install");
    ASSERT_TRUE(installed.resolved()) << installed.json;
    EXPECT_EQ(installed.value(), true);
    EXPECT_EQ(pkexec_.calls().size(), 1u);
    EXPECT_EQ(outside(), (std::vector<std::string>{"relaunch", "exit 0"}));

    json seen = json::array();
    for (auto event : update_events()) {
        if (!event["checkedAt"].is_null()) {
            event["checkedAt"] = "<set>";  // the wall clock's time of the check
        }
        seen.push_back(std::move(event));
    }
    const json golden = json::parse(golden_flow());
    EXPECT_EQ(seen, golden) << seen.dump(2);
}

}  // namespace
}  // namespace zuno::core::update::test_rig
