/*
 * Binds system-wide key combinations through keybinder and tells each handler about one press and
 * one release. Presses arrive through keybinder's callback, releases through a GDK event filter
 * that reads the raw X events, since keybinder reports only presses. The two sides meet in each
 * binding's `held` flag, set by the press and cleared by the release. Both callbacks work on
 * entries of the same list, so an entry must be unbound before it is removed.
 */
#include "integration/shortcuts/keybinder/keybinder_shortcuts.hpp"

#include <X11/XKBlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <keybinder.h>

#include <list>
#include <string>
#include <vector>

#include "zuno/core/integration/shortcuts/accelerator_text.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::integration::shortcuts {
namespace {

// One bound combination: its keybinder text, the keys that make its press, and whether that
// key is held down since the last press that went through.
struct Binding {
    std::string keystring;
    ShortcutHandler handler;
    std::vector<unsigned> keycodes;
    bool held = false;
};

// One key symbol can sit on several physical keys, so each keycode that produces it is collected.
// The result is empty when the text does not parse or the keymap has no such key.
std::vector<unsigned> keycodes_of(const std::string& keystring) {
    guint key = 0;
    GdkModifierType mods{};
    gtk_accelerator_parse(keystring.c_str(), &key, &mods);
    std::vector<unsigned> codes;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    if (key != 0 && gdk_keymap_get_entries_for_keyval(keymap, key, &keys, &count)) {
        for (gint i = 0; i < count; ++i) {
            codes.push_back(keys[i].keycode);
        }
        g_free(keys);
    }
    return codes;
}

class KeybinderShortcuts final : public ShortcutFacility {
  public:
    // The releases are watched on every window: the grab reports them to the root window, or
    // to one of the program's own windows when that has the focus.
    KeybinderShortcuts() { gdk_window_add_filter(nullptr, &KeybinderShortcuts::on_x_event, this); }
    // The filter is removed with the same function and pointer it was added with; left in place,
    // it would call into a destroyed object.
    ~KeybinderShortcuts() override {
        unbind_all();
        gdk_window_remove_filter(nullptr, &KeybinderShortcuts::on_x_event, this);
    }
    KeybinderShortcuts(const KeybinderShortcuts&) = delete;
    KeybinderShortcuts& operator=(const KeybinderShortcuts&) = delete;

    bool parses(std::string_view accelerator) override { return gtk_form(accelerator).has_value(); }

    FacilityResult bind(std::string_view accelerator, ShortcutHandler handler) override {
        auto keystring = gtk_form(accelerator);
        if (!keystring) {
            return std::unexpected("not a key combination: " + std::string(accelerator));
        }
        // The entry goes into the list first because keybinder is given its address as callback
        // data. A refused bind takes it out again, so the list holds only live bindings.
        auto& binding = bindings_.emplace_back(
            Binding{*keystring, std::move(handler), keycodes_of(*keystring), false});
        if (!keybinder_bind(binding.keystring.c_str(), &KeybinderShortcuts::on_press, &binding)) {
            bindings_.pop_back();
            return std::unexpected("the combination " + *keystring +
                                   " is held by another program or refused by the X server");
        }
        return {};
    }

    FacilityResult unbind_all() override {
        // keybinder must let go of every entry before `clear` frees them, as its callbacks carry
        // pointers to them.
        for (const auto& binding : bindings_) {
            keybinder_unbind(binding.keystring.c_str(), &KeybinderShortcuts::on_press);
        }
        bindings_.clear();
        return {};
    }

  private:
    // The keybinder text, when GTK's parser reads it as a key.
    static std::optional<std::string> gtk_form(std::string_view accelerator) {
        auto text = gtk_accelerator_text(accelerator);
        if (!text) {
            return std::nullopt;
        }
        guint key = 0;
        GdkModifierType mods{};
        gtk_accelerator_parse(text->c_str(), &key, &mods);
        // GTK's parser reports failure by leaving the key at 0.
        if (key == 0) {
            return std::nullopt;
        }
        return text;
    }

    static void on_press(const char*, void* data) {
        auto& binding = *static_cast<Binding*>(data);
        if (binding.held) {
            return;  // the auto-repeat of a combination still held down
        }
        binding.held = true;
        binding.handler(ShortcutEdge::Pressed);
    }

    static GdkFilterReturn on_x_event(GdkXEvent* native, GdkEvent*, gpointer data) {
        const auto* event = static_cast<const XEvent*>(native);
        if (event->type == KeyRelease) {
            auto& self = *static_cast<KeybinderShortcuts*>(data);
            // Matched by keycode alone, without the modifiers: the user may let go of Ctrl before
            // the letter, and the release must still count. The `held` test skips releases of a
            // key pressed without its combination.
            for (auto& binding : self.bindings_) {
                for (unsigned code : binding.keycodes) {
                    if (code == event->xkey.keycode && binding.held) {
                        binding.held = false;
                        binding.handler(ShortcutEdge::Released);
                    }
                }
            }
        }
        // The event is only observed; GTK still has to handle it for the program's own windows.
        return GDK_FILTER_CONTINUE;
    }

    // Stable addresses: keybinder holds a pointer to each entry.
    std::list<Binding> bindings_;
};

}  // namespace

std::shared_ptr<ShortcutFacility> make_keybinder_shortcuts() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return nullptr;
    }
    // A function-local static runs its initialiser once per process, however many facilities are
    // made.
    static const bool initialised = [] {
        keybinder_init();
        return true;
    }();
    (void)initialised;
    Bool supported = False;
    // Without it X sends a release and a press for each repeat, and every such release would clear
    // `held` and let the next repeat through as a new press.
    XkbSetDetectableAutoRepeat(gdk_x11_display_get_xdisplay(display), True, &supported);
    if (!supported) {
        domain::log::debug(kShortcutsTarget,
                           "The X server cannot report held keys; a held shortcut repeats");
    }
    return std::make_shared<KeybinderShortcuts>();
}

}  // namespace zuno::core::integration::shortcuts
