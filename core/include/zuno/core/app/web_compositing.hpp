#pragma once
// Whether the web view composites its layers with OpenGL. Without a GPU, WebKitGTK's GL
// compositor runs on Mesa's software rasterizer, and every frame that moves anything (the
// progress line, a turning record, a visualizer) recomposites the whole window on the CPU:
// ten times the processor time of drawing the changed area directly. A machine without a GPU
// render node therefore gets the web view without GL compositing; every other keeps WebKit's
// default.
#include <filesystem>

namespace zuno::core::app {

// Where the kernel lists the GPU devices.
inline constexpr const char* kDriDevices = "/dev/dri";

// True when `dri` holds a render node (`renderD128`, …): a GPU the web view can draw with.
bool gpu_render_node_present(const std::filesystem::path& dri = kDriDevices);

}  // namespace zuno::core::app
