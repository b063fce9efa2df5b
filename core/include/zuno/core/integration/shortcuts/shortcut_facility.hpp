#pragma once
// The small surface the system-wide shortcuts are built over: whether a text spells a key
// combination, bind one with a handler, and drop every binding the program holds. The program
// implements it over keybinder on X11; tests use a fake. Refusals answer an error text.
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace zuno::core::integration::shortcuts {

inline constexpr std::string_view kShortcutsTarget = "zuno_lib::integration::shortcuts";

enum class ShortcutEdge { Pressed, Released };

using ShortcutHandler = std::function<void(ShortcutEdge)>;
using FacilityResult = std::expected<void, std::string>;

class ShortcutFacility {
  public:
    virtual ~ShortcutFacility() = default;
    // Whether the settings' accelerator text spells a combination this facility can bind.
    virtual bool parses(std::string_view accelerator) = 0;
    // Binds the combination; the handler runs on the facility's own thread.
    virtual FacilityResult bind(std::string_view accelerator, ShortcutHandler handler) = 0;
    virtual FacilityResult unbind_all() = 0;
};

}  // namespace zuno::core::integration::shortcuts
