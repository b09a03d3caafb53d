#include "quirel_app/editor/bars/rail.hpp"

#include <array>
#include <memory>
#include <utility>

#include "gui/div.hpp"
#include "gui/text_system.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "layout/compose/object_style.hpp"
#include "quirel_app/editor/bars/chip_colour.hpp"
#include "quirel_app/editor/bars/click_layer.hpp"
#include "quirel_app/editor/bars/look_edits.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/shown.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "quirel_app/editor/workspace/workspace_requests.hpp"
#include "texts/catalogue.hpp"
#include "texts/language.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor {

namespace bars {

namespace {

using ui::components::tool_rail::RailItem;
using ui::components::tool_rail::RailTool;
using Text = std::string_view texts::Catalogue::*;

gui_kit::IconIndex icon(std::string_view path) {
    return gui_kit::icon_index(path).value_or(0);
}

RailTool tool(std::string id, Text label, Text tip, std::string_view icon_path,
              std::optional<std::string> key, Text alias = nullptr) {
    const auto& t = texts::current_texts<texts::Catalogue>();
    RailTool entry{std::move(id),  std::string(t.*label), std::string(t.*tip),
                   std::move(key), std::nullopt,          icon(icon_path)};
    if (alias) entry.alias = std::string(t.*alias);
    return entry;
}

constexpr std::array<std::string_view, 4> kShapeIds = {"rect", "ellipse", "polygon", "line"};

RailTool picture_entry(const Editor& editor) {
    using C = texts::Catalogue;
    RailTool entry = tool(editor.ellipse_frame ? "ellipse-frame" : "frame", &C::bars_tool_picture,
                          &C::bars_tip_picture, "icons/image.svg", "F", &C::bars_alias_picture);
    entry.alternates = {tool("frame", &C::bars_rect_frame, &C::bars_tip_picture, "icons/square.svg", "F"),
                        tool("ellipse-frame", &C::bars_ellipse_frame, &C::bars_tip_picture,
                             "icons/circle.svg", std::nullopt)};
    return entry;
}

RailTool shapes_entry(const Editor& editor) {
    using C = texts::Catalogue;
    const std::size_t shape = std::to_underlying(editor.last_shape);
    const std::size_t last = shape < kShapeIds.size() ? shape : 0;
    RailTool entry = tool(std::string(kShapeIds[last]), &C::bars_tool_shapes, &C::bars_tip_shapes,
                          "icons/shapes.svg", "M");
    entry.alternates = {
        tool("rect", &C::option_rectangle, &C::bars_tip_shapes, "icons/square.svg", "M"),
        tool("ellipse", &C::option_ellipse, &C::bars_tip_shapes, "icons/circle.svg", "L"),
        tool("polygon", &C::option_polygon, &C::bars_tip_shapes, "icons/hexagon.svg", "N"),
        tool("line", &C::option_line, &C::bars_tip_shapes, "icons/minus.svg", "\\"),
    };
    return entry;
}

// The first selected item's resolved fill, and its outline when that is wider than 0.
struct ChipColours {
    std::optional<ChipColour> fill;
    std::optional<ChipColour> outline;
};

ChipColours first_item_colours(const Editor& editor) {
    const std::vector<layout::model::Item> selected = selected_objects(editor);
    const doc_format::DocumentState* state = view_document(editor);
    if (selected.empty() || !state) return {};
    const auto& document = state->layout;
    const auto look = layout::compose::resolve_object_style(document.styles.objects, selected.front());
    ChipColours colours{swatch_chip_colour(look.fill, document.swatches), std::nullopt};
    if (look.stroke.width > 0.0) colours.outline = swatch_chip_colour(look.stroke.paint, document.swatches);
    return colours;
}

std::optional<gui::Rgba> rgba_of(const std::optional<ChipColour>& colour) {
    if (!colour) return std::nullopt;
    return ui::to_rgba(*colour);
}

gui::AnyElement fill_stroke_chips(Editor& editor, EditorContext& cx) {
    gui::App& app = cx.app();
    const ChipColours colours = first_item_colours(editor);
    auto layer = click_layer(
        cx.weak_entity(), [](Editor& e, gui::Window& w, EditorContext& c) { swap_fill_and_outline(e, w, c); },
        [](gui::Window&, gui::App& a) {
            const auto& t = texts::current_texts<texts::Catalogue>();
            return widgets::text_tooltip(a, std::string(t.bars_fill_outline), "X",
                                         std::string(t.bars_fill_outline_hint));
        });
    return gui::div()
        .id("fill-stroke")
        .relative()
        .w(gui::px(40))
        .h(gui::px(40))
        .flex_none()
        .margin({gui::px(8), gui::px(0), gui::px(0), gui::px(0)})
        .cursor_pointer()
        .child(widgets::paint_chip("stroke-chip", rgba_of(colours.outline), 24, false, app)
                   .absolute()
                   .right(gui::px(0))
                   .bottom(gui::px(0)))
        .child(widgets::paint_chip("fill-chip", rgba_of(colours.fill), 24, false, app)
                   .absolute()
                   .left(gui::px(0))
                   .top(gui::px(0)))
        .child(std::move(layer))
        .into_element();
}

// The room the rail leaves its links, in the narrower of its two widths.
constexpr float rail_link_width = 44;

gui::AnyElement default_colours_link(gui::Window& window, EditorContext& cx) {
    const auto& t = texts::current_texts<texts::Catalogue>();
    // A word wider than the rail is not cut: the icon stands in, the word in its tooltip.
    const gui::TextStyle& style = window.text_style();
    const bool fits = cx.app().text_system().line_width(t.bars_reset, gui::Font{style.families, 400, false},
                                                        12) <= rail_link_width;
    auto link = gui::div()
                    .id("default-colours")
                    .margin({gui::px(4), gui::px(0), gui::px(0), gui::px(0)})
                    .text_size(gui::px(12))
                    .text_color(gui_kit::theme_color(cx.app(), "muted.foreground"))
                    .cursor_pointer()
                    .tooltip([fits](gui::Window&, gui::App& a) {
                        const auto& texts = texts::current_texts<texts::Catalogue>();
                        if (!fits)
                            return widgets::text_tooltip(a, std::string(texts.bars_reset), std::nullopt,
                                                         std::string(texts.bars_reset_title) + "\n" +
                                                             std::string(texts.bars_reset_hint));
                        return widgets::text_tooltip(a, std::string(texts.bars_reset_title), std::nullopt,
                                                     std::string(texts.bars_reset_hint));
                    })
                    .on_click(listeners::editor_element_listener<gui::ClickEvent>(
                        cx.weak_entity(), [](Editor& e, const gui::ClickEvent&, gui::Window& w,
                                             EditorContext& c) { reset_look(e, w, c); }));
    if (fits) return std::move(link).child_text(std::string(t.bars_reset)).into_element();
    return std::move(link)
        .role(gui::Role::Button)
        .label(std::string(t.bars_reset))
        .child(gui_kit::icon("icons/rotate-ccw.svg", 14))
        .into_element();
}

}  // namespace

std::vector<RailItem> rail_entries(const Editor& editor, bool advanced) {
    using C = texts::Catalogue;
    std::vector<RailItem> entries = {
        tool("select", &C::bars_tool_select, &C::bars_tip_select, "icons/mouse-pointer-2.svg", "V"),
        tool("text", &C::bars_tool_text, &C::bars_tip_text, "icons/type.svg", "T"),
        picture_entry(editor),
        shapes_entry(editor),
        tool("table", &C::bars_tool_table, &C::bars_tip_table, "icons/table.svg", std::nullopt),
        tool("picker", &C::bars_tool_picker, &C::bars_tip_picker, "icons/pipette.svg", "I",
             &C::bars_alias_picker),
    };
    if (!advanced) return entries;
    entries.emplace_back(ui::components::tool_rail::Separator{});
    entries.emplace_back(tool("direct", &C::bars_tool_inside, &C::bars_tip_inside, "icons/spline.svg", "A",
                              &C::bars_alias_inside));
    entries.emplace_back(
        tool("pen", &C::bars_tool_pen, &C::bars_tip_pen, "icons/pen-tool.svg", "P", &C::bars_alias_pen));
    entries.emplace_back(tool("gradient", &C::bars_tool_gradient, &C::bars_tip_gradient, "icons/blend.svg",
                              "G", &C::bars_alias_gradient));
    entries.emplace_back(tool("transform", &C::bars_tool_transform, &C::bars_tip_transform,
                              "icons/scale-3d.svg", "E", &C::bars_alias_transform));
    entries.emplace_back(tool("hand", &C::bars_tool_hand, &C::bars_tip_hand, "icons/hand.svg", "H"));
    entries.emplace_back(tool("zoom", &C::bars_tool_zoom, &C::bars_tip_zoom, "icons/zoom-in.svg", "Z"));
    return entries;
}

std::string rail_selected_id(const Tool& tool) {
    static constexpr std::array<std::string_view, 12> kByKind = {"select", "direct",   "transform", "text",
                                                                 "frame",  "",         "table",     "picker",
                                                                 "pen",    "gradient", "hand",      "zoom"};
    if (tool.kind == ToolKind::Shape)
        return std::string(kShapeIds[tool.sub < kShapeIds.size() ? tool.sub : 0]);
    const std::size_t kind = std::to_underlying(tool.kind);
    return kind < kByKind.size() ? std::string(kByKind[kind]) : std::string();
}

RailShown rail_shown(const Editor& editor, gui::App& app) {
    const ChipColours colours = first_item_colours(editor);
    return {.advanced = ui::interface_mode(app) != 0,
            .ellipse_frame = editor.ellipse_frame,
            .last_shape = editor.last_shape,
            .selected = rail_selected_id(editor.tool),
            .fill = rgba_of(colours.fill),
            .outline = rgba_of(colours.outline),
            .language = texts::current_language()};
}

void choose_rail_tool(const gui::WeakEntity<Editor>& editor, const std::string& id, gui::Window& window,
                      gui::App& app) {
    (void)update_editor(editor, window, app, [&](Editor& e, gui::Window&, EditorContext& cx) {
        workspace::choose_tool(e, id, cx);
    });
}

}  // namespace bars

std::vector<gui::AnyElement> rail_column_children(Editor& editor, gui::Window& window, EditorContext& cx) {
    const bool advanced = ui::interface_mode(cx.app()) != 0;
    ui::components::tool_rail::ToolRail rail{
        .entries = bars::rail_entries(editor, advanced),
        .children = {},
        .id = gui::ElementId("rail"),
        .selected = bars::rail_selected_id(editor.tool),
        .on_select = std::make_shared<const ui::components::tool_rail::OnSelect>(
            [weak = cx.weak_entity()](const std::string& id, gui::Window& w, gui::App& a) {
                bars::choose_rail_tool(weak, id, w, a);
            }),
    };
    // The chips and the link sit under the buttons inside the rail's panel: the rail takes the column's
    // whole height, so after it they would fall below the window's edge.
    rail.children.push_back(bars::fill_stroke_chips(editor, cx));
    if (advanced) rail.children.push_back(bars::default_colours_link(window, cx));
    std::vector<gui::AnyElement> children;
    children.push_back(std::move(rail).into_element());
    children.push_back(ui::components::bounds_publisher("rail"));
    return children;
}

}  // namespace quirel_app::editor
