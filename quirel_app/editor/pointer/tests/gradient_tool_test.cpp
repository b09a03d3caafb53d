#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <variant>

#include "quirel_app/editor/pointer/gradient_tool.hpp"
#include "quirel_app/editor/pointer/tests/pointer_fixture.hpp"

namespace quirel_app::editor::pointer {
namespace {

namespace model = layout::model;
using geometry::Affine;
using geometry::Point;

Point at_degrees(double degrees) {
    const double r = degrees * std::numbers::pi / 180;
    return {10 * std::cos(r), -10 * std::sin(r)};  // y grows downwards on the page
}

TEST(GradientAngle, DragsInTheItemsOwnAxesWithYUp) {
    const Affine turned = Affine::rotate(0.5);
    const struct {
        Affine transform;
        Point drag;
        bool shift;
        std::optional<double> angle;
    } cases[] = {
        {{}, {10, 0}, false, 0},
        {{}, {0, -10}, false, 90},
        {{}, {-10, 0}, false, 180},
        {{}, {0, 10}, false, 270},
        {{}, at_degrees(30), true, 45},
        {{}, at_degrees(22.5), true, 45},
        {{}, at_degrees(22), true, 0},
        {{}, at_degrees(-22.5), true, 315},
        {turned, {10 * std::cos(0.5), 10 * std::sin(0.5)}, false, 0},
        {{}, {0.6, 0.6}, false, std::nullopt},
        {Affine::scale(1e-7, 1e-7), {10, 0}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> angle = gradient_drag_angle(c.transform, c.drag, c.shift);
        ASSERT_EQ(angle.has_value(), c.angle.has_value()) << c.drag.x << "," << c.drag.y;
        if (angle) {
            EXPECT_NEAR(*angle, *c.angle, 1e-9) << c.drag.x << "," << c.drag.y;
        }
    }
}

struct GradientTool : testing::PointerTest {
    void begin(double x, double y) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { begin_gradient_drag(e, cx, x, y); });
    }
    void drag_to(Point pointer) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            auto& g = std::get<GradientDirectionGesture>(*e.gesture);
            drag_gradient_direction(e, g.base, g.item, false, w, cx, g.start, pointer);
        });
    }
    void select(std::vector<model::Id> ids) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, std::move(ids), cx); });
    }
};

TEST_F(GradientTool, APressOnEmptyPageTakesTheOneSelectedItem) {
    const Point o{placement().x, placement().y};
    begin(o.x + 400, o.y + 400);
    EXPECT_FALSE(read().gesture) << "nothing hit and nothing selected";
    select({10});
    begin(o.x + 400, o.y + 400);
    ASSERT_TRUE(read().gesture);
    EXPECT_EQ(std::get<GradientDirectionGesture>(*read().gesture).item, 10u);
}

TEST_F(GradientTool, TheStylesFillBecomesTheItemsOwnAtTheNewAngle) {
    run([](Editor& e, gui::Window&, EditorContext&) {
        model::Document& d = e.current()->history().steps.back().state.layout;
        model::ObjectStyle style;
        style.id = "s";
        style.appearance.fill = model::Gradient{model::GradientKind::Linear, 0.0f, {}};
        d.styles.objects.push_back(style);
        model::find_layout_item_mut(d, 10)->style = "s";
        e.current()->layout_cache.reset();
    });
    const Point o{placement().x, placement().y};
    begin(o.x + 110, o.y + 110);
    drag_to(Point{o.x + 110, o.y + 60});
    const auto& fill = item_in(shown(), 10).appearance.fill;
    ASSERT_TRUE(fill && std::holds_alternative<model::Gradient>(*fill));
    EXPECT_EQ(std::get<model::Gradient>(*fill).angle, 90.0f);
    EXPECT_EQ(std::get<GradientDirectionGesture>(*read().gesture).current, (Point{o.x + 110, o.y + 60}));
}

TEST_F(GradientTool, ALineTakesNoGradient) {
    run([](Editor& e, gui::Window&, EditorContext&) {
        model::Document& d = e.current()->history().steps.back().state.layout;
        model::find_layout_item_mut(d, 10)->kind = model::Shape{model::Line{}};
        e.current()->layout_cache.reset();
    });
    begin(placement().x + 110, placement().y + 110);
    EXPECT_FALSE(read().gesture);
}

}  // namespace
}  // namespace quirel_app::editor::pointer
