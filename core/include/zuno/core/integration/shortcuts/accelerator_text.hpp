#pragma once
// The settings' accelerator text in GTK's accelerator form: `Ctrl+Alt+P` becomes
// `<Control><Alt>p`, `Super` becomes `<Super>`, a single letter is lower case, and the media
// key names become their XF86Audio keysyms through one table. Other key names go through as
// written, for GTK's parser to judge.
#include <optional>
#include <string>
#include <string_view>

namespace zuno::core::integration::shortcuts {

// Nothing for a modifier the settings do not know, an empty key, or a `Media…` name outside
// the table.
std::optional<std::string> gtk_accelerator_text(std::string_view accelerator);

}  // namespace zuno::core::integration::shortcuts
