// Writing window-layout.json: the bytes against the golden file, read back equal, and a write
// that fails keeps the new state in memory with one WARN line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "helpers/temp_folder.hpp"
#include "zuno/core/layout/save_window_layout.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::layout {
namespace {

// `save_window_layout` is checked in both directions: the bytes it writes are compared with a
// stored golden text, and `load_window_layout` must turn them back into the same layout. It also
// puts the layout, and the mode if one is given, into the `LayoutState`, and this holds even when
// the write fails. The golden path is relative, so the tests depend on the working folder; a file
// that cannot be opened gives an empty text, which is reported here and not as a puzzling
// difference later.
std::string golden_layout() {
    std::ifstream in("tests/golden/window_layout.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "the golden file is read from the component folder";
    return text.str();
}

std::shared_ptr<const ipc::AppFolders> folders_at(const std::filesystem::path& config) {
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->config = config;
    return folders;
}

// Has one key with an empty monitor name and one with a name, and a negative x, so the sign has to
// survive writing and reading.
const SavedLayout kLayout{
    FullGeometry{{120, 80, 1280, 800}, false},
    LayoutMode::MiniBar,
    {{"|miniBar", {300, 700, 380, 84}}, {"HDMI-1|miniSquare", {-10, 5, 300, 300}}}};

TEST(SaveWindowLayout, WritesTheGoldenBytesThatReadBackEqual) {
    zuno::testing::TempFolder config;
    LayoutState state(folders_at(config.path()), {});
    save_window_layout(state, LayoutMode::MiniBar, kLayout);

    const std::string written = zuno::testing::read_file(config.path() / "window-layout.json");
    EXPECT_EQ(written, golden_layout());
    // Equal bytes alone would not show that the reader accepts them; this ties the writer to the
    // reader.
    EXPECT_EQ(load_window_layout(config.path()), kLayout);
    EXPECT_EQ(state.saved(), kLayout);
    EXPECT_EQ(state.mode(), LayoutMode::MiniBar);

    // Nothing remembered: nulls and an empty map, and the mode left as it was.
    save_window_layout(state, std::nullopt, {});
    // Writes over the longer file from above. The exact comparison would show any bytes of it left
    // at the end.
    EXPECT_EQ(zuno::testing::read_file(config.path() / "window-layout.json"),
              R"({"full":null,"last_mini":null,"minis":{}})");
    EXPECT_EQ(state.mode(), LayoutMode::MiniBar);
}

TEST(SaveWindowLayout, AFailedWriteIsLoggedAndTheStateKeepsTheChange) {
    zuno::testing::TempFolder root;
    const auto not_a_folder = root.path() / "config";
    // A regular file at the folder's path makes the write fail without any change to permissions.
    zuno::testing::write_file(not_a_folder, "a file where the folder should be");
    LayoutState state(folders_at(not_a_folder), {});
    zuno::testing::ScopedRecordingSink sink;

    save_window_layout(state, LayoutMode::MiniStrip, kLayout);

    // The mode and layout are those passed to the failed save, so the running program goes on with
    // them and only the file lacks them.
    EXPECT_EQ(state.mode(), LayoutMode::MiniStrip);
    EXPECT_EQ(state.saved(), kLayout);
    const auto records = sink->records();
    // Exactly one record, so a failure is not logged twice. ASSERT, because indexing an empty list
    // below would be undefined.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "Could not save the window layout");
    EXPECT_EQ(records[0].level, domain::log::Level::Warn);
    EXPECT_EQ(records[0].target, "zuno_lib::app::layout");
    // Only the field's name is compared, since the error's text may differ between systems.
    EXPECT_EQ(records[0].fields.at(0).name, "error");
}

}  // namespace
}  // namespace zuno::core::layout
