// The decision the engine makes about its output after each device poll.
#include <gtest/gtest.h>

#include "engine/device_action.hpp"

namespace zuno::audio {
namespace {

using Name = std::optional<std::string>;

// Builds a situation in one expression, so a table row can hold it. The names keep the order
// given, which equality depends on, and {} as the second argument means that no default device is
// known.
DeviceSituation situation(std::vector<std::string> names, Name default_name) {
    return DeviceSituation{std::move(names), std::move(default_name)};
}

TEST(ChooseDeviceAction, EverySituation) {
    struct Case {
        // Empty means that no device is chosen and the default is wanted.
        Name configured;
        // The device whose output is open, or empty when there is none. It can differ from the
        // configured one, as when the default stands in for it.
        Name current;
        DeviceSituation seen;
        DeviceAction expected;
        const char* reason;
    };
    // A vanished open device outranks the rest: with A configured, B open and only A listed, the
    // answer is Lost and not SwitchToWanted, so the policy for lost devices still gets its say.
    // With no output open nothing can be lost, and the rows choose between Keep and
    // SwitchToWanted.
    const Case cases[] = {
        // Output open, following the default.
        {{}, "A", situation({"A", "B"}, "A"), DeviceAction::Keep, "on the default already"},
        {{}, "A", situation({"A", "B"}, "B"), DeviceAction::FollowDefault, "the default moved"},
        {{}, "A", situation({"A", "B"}, {}), DeviceAction::Keep, "no default known: stay"},
        {{}, "A", situation({"B"}, "B"), DeviceAction::Lost, "the open device vanished"},
        {{}, "A", situation({}, {}), DeviceAction::Lost, "no devices at all"},
        // Output open, a device chosen.
        {"A", "A", situation({"A", "B"}, "B"), DeviceAction::Keep,
         "on the chosen device; the default does not matter"},
        {"A", "B", situation({"A", "B"}, "B"), DeviceAction::SwitchToWanted,
         "the chosen device came back"},
        {"A", "B", situation({"B"}, "B"), DeviceAction::Keep,
         "on the default while the chosen one is away"},
        {"A", "B", situation({"A"}, "A"), DeviceAction::Lost,
         "the fallback device vanished, even though the chosen one is there"},
        {"A", "A", situation({"B"}, "B"), DeviceAction::Lost, "the chosen device vanished"},
        // No output open.
        {{}, {}, situation({"A"}, "A"), DeviceAction::SwitchToWanted, "a default appeared"},
        {{}, {}, situation({"A"}, {}), DeviceAction::Keep, "devices but no default"},
        {{}, {}, situation({}, {}), DeviceAction::Keep, "nothing to open"},
        {"A",
         {},
         situation({"A", "B"}, "B"),
         DeviceAction::SwitchToWanted,
         "the chosen device is there"},
        {"A",
         {},
         situation({"B"}, "B"),
         DeviceAction::Keep,
         "only the default is there: wait for the chosen one"},
    };
    for (const auto& c : cases) {
        // Puts the row's reason into a failure message, since the rows share one assertion.
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(choose_device_action(c.configured, c.current, c.seen), c.expected);
    }
}

TEST(DeviceSituationOf, NamesInOrderAndTheFirstDefault) {
    // The last field is the default flag. A and C both carry it, and A wins because it is listed
    // first, although B stands before it without the flag.
    const std::vector<DeviceInfo> devices = {{"B", {}, 0}, {"A", {}, 1}, {"C", {}, 1}};
    const auto seen = device_situation(devices);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(seen.default_name, Name("A"));
    // An unflagged list gives no default; the first device is not taken in its place.
    EXPECT_EQ(device_situation({{"B", {}, 0}}).default_name, std::nullopt);
}

// The engine skips a failed switch while the situation stays equal, so what counts as equal
// decides when it tries again. A changed order or a default that went away is enough to make a new
// situation.
TEST(DeviceSituationOf, EqualityNeedsTheSameOrderAndDefault) {
    EXPECT_EQ(situation({"A", "B"}, "A"), situation({"A", "B"}, "A"));
    EXPECT_NE(situation({"A", "B"}, "A"), situation({"B", "A"}, "A"));
    EXPECT_NE(situation({"A", "B"}, "A"), situation({"A", "B"}, {}));
    EXPECT_NE(situation({"A"}, "A"), situation({"A", "B"}, "A"));
}

// The setting is a plain number, so values without a meaning must map somewhere. They fall to
// Pause, the same as 0; only 1 among the values tried here continues on another device.
TEST(DeviceLostPolicy, ValuesAboveOnePause) {
    EXPECT_EQ(device_lost_policy(0), DeviceLostPolicy::Pause);
    EXPECT_EQ(device_lost_policy(1), DeviceLostPolicy::FollowDefault);
    EXPECT_EQ(device_lost_policy(2), DeviceLostPolicy::Pause);
    EXPECT_EQ(device_lost_policy(255), DeviceLostPolicy::Pause);
}

}  // namespace
}  // namespace zuno::audio
