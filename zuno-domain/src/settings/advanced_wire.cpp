// The wire declarations of the types in advanced.hpp: their descriptions and codecs.
#include "zuno/domain/settings/advanced.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<LogLevel> {
    static const auto& get() {
        // Listed from the least to the most verbose. The names are single words, so they travel as
        // "error", "warn", "info", "debug" and "trace".
        static const auto d = choice<LogLevel>("LogLevel", "zuno_domain::settings")
                                  .doc({"Verbosity of the log file. Drives the tracing filter."})
                                  .rename_all(Rename::Lowercase)
                                  .variants({
                                      variant(LogLevel::Error, "Error"),
                                      variant(LogLevel::Warn, "Warn"),
                                      variant(LogLevel::Info, "Info"),
                                      variant(LogLevel::Debug, "Debug"),
                                      variant(LogLevel::Trace, "Trace"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(LogLevel)

template <>
struct Declare<DmabufWorkaround> {
    static const auto& get() {
        // The values speak of the workaround, not of the renderer, which makes them easy to read
        // the wrong way round: "always" means that the renderer is off, and "never" means that
        // Zuno leaves it alone. In the text for Auto, off and on refer to the renderer.
        static const auto d =
            choice<DmabufWorkaround>("DmabufWorkaround", "zuno_domain::settings")
                .doc({"Whether to turn off WebKitGTK's DMA-BUF renderer "
                      "(`WEBKIT_DISABLE_DMABUF_RENDERER=1`)."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(DmabufWorkaround::Auto, "Auto")
                        .doc({"Off with the proprietary NVIDIA driver on Wayland, on elsewhere."}),
                    variant(DmabufWorkaround::Always, "Always")
                        .doc({"Always turn the renderer off."}),
                    variant(DmabufWorkaround::Never, "Never").doc({"Never touch it."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(DmabufWorkaround)

template <>
struct Declare<AdvancedSettings> {
    using S = AdvancedSettings;
    // S is just a short name for the member pointers below; the name on the wire side is the
    // string given to record.
    static const auto& get() {
        // defaults gets the function itself, not a value made by it, so the default values stay in
        // one place and are not repeated in the fields. A change of the workaround has no effect
        // on windows that are already open, because the renderer is chosen before the first one
        // appears.
        static const auto d =
            record<S>("AdvancedSettings", "zuno_domain::settings")
                .rename_all(Rename::CamelCase)
                .defaults(advanced_settings_default)
                .fields(field(&S::log_level, "log_level"),
                        field(&S::webkit_dmabuf_workaround, "webkit_dmabuf_workaround")
                            .doc({"Linux only: the WebKitGTK DMA-BUF renderer breaks on the "
                                  "proprietary NVIDIA driver under",
                                  "Wayland (a blank window). `Auto` turns it off exactly there; "
                                  "the other two force the",
                                  "choice. Read at the next start (the renderer is chosen when "
                                  "the first window opens)."}));
        return d;
    }
};

// Comes last because the record holds both enums, whose declarations and codecs stand above it.
ZUNO_WIRE_DEFINE_RECORD_CODEC(AdvancedSettings)

}  // namespace zuno::domain::wire
