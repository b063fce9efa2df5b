// The wire declarations of the layout mode and the page's view of the layout.
#include "zuno/domain/layout_dto.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<LayoutMode> {
    static const auto& get() {
        // Camel case lowers just the first letter here, so `MiniBar` becomes `miniBar`. The
        // description lists the resulting names by hand, so a new or renamed mode needs an edit
        // there as well as in the variants.
        static const auto d =
            choice<LayoutMode>("LayoutMode", kLayoutWireModule)
                .doc({" What the window shows. Serialized as `full`, `miniBar`, `miniSquare`, "
                      "`miniStrip`, `miniVisualizer`."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(LayoutMode::Full, "Full"),
                    variant(LayoutMode::MiniBar, "MiniBar"),
                    variant(LayoutMode::MiniSquare, "MiniSquare"),
                    variant(LayoutMode::MiniStrip, "MiniStrip"),
                    variant(LayoutMode::MiniVisualizer, "MiniVisualizer"),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(LayoutMode)

template <>
struct Declare<LayoutStateDto> {
    static const auto& get() {
        // `last_mini` goes out as `lastMini`, a field of its own beside `mode`, so one message
        // carries both. The module name comes from the same constant as in the `LayoutMode`
        // declaration, which keeps the two types in one module when it changes.
        static const auto d = record<LayoutStateDto>("LayoutStateDto", kLayoutWireModule)
                                  .doc({" What the webview learns about the layout."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&LayoutStateDto::mode, "mode"),
                                          field(&LayoutStateDto::last_mini, "last_mini"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(LayoutStateDto)

}  // namespace zuno::domain::wire
