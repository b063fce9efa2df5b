#pragma once
// The shortcut facility on X11, over keybinder: every call on the main thread. A held
// combination counts as one press: detectable auto-repeat is turned on for the program's X
// connection, and a press whose key was not released since the last one is dropped.
#include <memory>

#include "zuno/core/integration/shortcuts/shortcut_facility.hpp"

namespace zuno::core::integration::shortcuts {

// Main thread, after GTK is up and only off Wayland: initialises keybinder once. Nothing when
// the default display is not an X11 one.
std::shared_ptr<ShortcutFacility> make_keybinder_shortcuts();

}  // namespace zuno::core::integration::shortcuts
