// The wire declarations of the layouts: the mode, the page's view of the layout, and the layout
// file's records.
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

using core::layout::FullGeometry;
using core::layout::LayoutMode;
using core::layout::LayoutStateDto;
using core::layout::Placement;
using core::layout::SavedLayout;

constexpr std::string_view kLayoutModule = "zuno_lib::app::layout";

template <>
struct Declare<LayoutMode> {
    static const auto& get() {
        static const auto d =
            choice<LayoutMode>("LayoutMode", kLayoutModule)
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
        static const auto d = record<LayoutStateDto>("LayoutStateDto", kLayoutModule)
                                  .doc({" What the webview learns about the layout."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&LayoutStateDto::mode, "mode"),
                                          field(&LayoutStateDto::last_mini, "last_mini"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(LayoutStateDto)

template <>
struct Declare<Placement> {
    static const auto& get() {
        static const auto d =
            record<Placement>("Placement", kLayoutModule)
                .fields(field(&Placement::x, "x"), field(&Placement::y, "y"),
                        field(&Placement::width, "width"), field(&Placement::height, "height"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(Placement)

template <>
struct Declare<FullGeometry> {
    static const auto& get() {
        static const auto d = record<FullGeometry>("FullGeometry", kLayoutModule)
                                  .fields(field(&FullGeometry::placement, "placement"),
                                          field(&FullGeometry::maximized, "maximized"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(FullGeometry)

// The layout file: each key may be missing (no `full`, no `last_mini`, no placements).
template <>
struct Declare<SavedLayout> {
    static const auto& get() {
        static const auto d = record<SavedLayout>("SavedLayout", kLayoutModule)
                                  .fields(field(&SavedLayout::full, "full"),
                                          field(&SavedLayout::last_mini, "last_mini"),
                                          field(&SavedLayout::minis, "minis").default_if_missing());
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(SavedLayout)

}  // namespace zuno::domain::wire
