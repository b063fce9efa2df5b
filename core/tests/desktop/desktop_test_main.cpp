// The desktop tests' program: one X display of its own (keybinder and GTK need one) on the
// session bus that dbus-run-session gives the CTest entry.
#include <gtest/gtest.h>

#include "zuno/testing/own_x_display.hpp"

namespace {

class OwnDisplayEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        const auto failure = display_.start("1280x800x24");
        ASSERT_TRUE(failure.empty()) << failure;
    }
    void TearDown() override { display_.stop(); }

  private:
    zuno::testing::OwnXDisplay display_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new OwnDisplayEnvironment);  // gtest owns it
    return RUN_ALL_TESTS();
}
