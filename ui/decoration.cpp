#include "ui/decoration.hpp"

#include "gui/elements.hpp"

namespace ui {

gui::AnyElement decoration(gui::Div styled) {
    auto layer = std::make_unique<gui::Canvas<int>>(
        nullptr, [id = styled.element_id(), paint = styled.paint_style, border = styled.layout.border](
                     gui::Bounds bounds, int&, gui::Window& window, gui::App&) {
            if (id) {
                gui::FrameNode node;
                node.id = id->name();
                node.bounds = bounds;
                window.push_frame_node(std::move(node));
                window.pop_frame_node();
            }
            if (!paint.shadows.empty()) window.paint_shadows(bounds, paint.radii, paint.shadows);
            const bool bordered = border != gui::Edges<float>{} && paint.border_color;
            if (paint.background || bordered) {
                window.paint_quad(gui::Quad{bounds, paint.background, bordered ? border : gui::Edges<float>{},
                                            paint.border_color.value_or(gui::Rgba{}), paint.radii});
            }
        });
    layer->style = styled.layout;
    return layer;
}

gui::AnyElement bounds_recorder(BoundsCell cell) {
    auto layer = gui::canvas<int>(
        [cell = std::move(cell)](gui::Bounds b, gui::Window& window, gui::App&) {
            window.prepaint_effect([&cell, b](gui::Window&, gui::App&) { *cell = b; });
            return 0;
        },
        [](gui::Bounds, int&, gui::Window&, gui::App&) {});
    return std::make_unique<gui::Canvas<int>>(std::move(layer).absolute().prepaint_replayable());
}

gui::AnyElement paint_hook(std::function<void(gui::Window&, gui::App&)> paint) {
    auto layer = std::make_unique<gui::Canvas<int>>(
        nullptr, [paint = std::move(paint)](gui::Bounds, int&, gui::Window& window, gui::App& app) {
            paint(window, app);
        });
    layer->style.width = layer->style.height = gui::px(0);
    return layer;
}

}  // namespace ui
