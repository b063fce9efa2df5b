/*
 * Fills a scratch folder with named files for each row and checks that gpu_render_node_present
 * reports a GPU just when a name starts with renderD, then that a missing folder counts as no GPU.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zuno/core/app/web_compositing.hpp"

namespace zuno::core::app {
namespace {

namespace fs = std::filesystem;

TEST(WebCompositing, ARenderNodeMeansAGpu) {
    struct Row {
        const char* why;
        std::vector<std::string> entries;  // names made in the devices folder
        bool gpu;
    };
    const Row rows[] = {
        {"a card and its render node", {"card0", "renderD128"}, true},
        {"a second GPU's render node alone", {"renderD129"}, true},
        {"a card without a render node cannot render off screen", {"card0"}, false},
        {"the folder empty", {}, false},
        {"a name that only contains the prefix", {"by-path", "xrenderD128"}, false},
    };
    const fs::path root = fs::path(::testing::TempDir()) / "zuno-web-compositing";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Clears what the row before, or an interrupted run, left behind; a leftover renderD128
        // would turn a later false row true.
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& name : row.entries) {
            // An ordinary file is enough, since the rows differ by name alone. The temporary
            // stream closes at the end of the statement.
            std::ofstream(root / name).put('\0');
        }
        EXPECT_EQ(gpu_render_node_present(root), row.gpu);
    }
    fs::remove_all(root);
    EXPECT_FALSE(gpu_render_node_present(root)) << "a machine without the devices folder";
}

}  // namespace
}  // namespace zuno::core::app
