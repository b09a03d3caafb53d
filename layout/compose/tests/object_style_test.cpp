#include "layout/compose/object_style.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "layout/compose/appearance_normalize.hpp"

namespace layout::compose {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

model::Paint solid(float grey) {
    return model::Solid{model::Color{model::Process{model::Gray{grey}}}, 1.0f};
}

model::ObjectStyle style(std::string id, std::optional<std::string> based_on, model::Appearance appearance) {
    return {id, id, std::move(based_on), std::move(appearance)};
}

TEST(MergeAppearance, UpperSettingsReplaceWhole) {
    model::Appearance base;
    base.fill = solid(0.5f);
    base.stroke = model::Stroke{solid(0.1f), 1.0, model::DashStyle::Dotted};
    model::Appearance upper;
    upper.opacity = 0.5f;
    model::Appearance merged = merge_appearance(base, upper);
    EXPECT_EQ(merged.fill, base.fill);
    EXPECT_EQ(merged.stroke, base.stroke);
    EXPECT_EQ(merged.opacity, 0.5f);
    EXPECT_FALSE(merged.shadow);
    upper.stroke = model::Stroke{solid(0.2f), 2.0};
    EXPECT_EQ(merge_appearance(base, upper).stroke->dash, model::DashStyle::Solid);

    model::CellProps cell;
    cell.fill = solid(0.3f);
    model::CellProps over;
    over.vertical = model::VerticalAlign::Bottom;
    apply_cell_props(cell, over);
    EXPECT_EQ(cell.fill, solid(0.3f));
    EXPECT_EQ(cell.vertical, model::VerticalAlign::Bottom);
}

TEST(NormalizeShadow, LimitsOrDrops) {
    struct Case {
        model::Shadow shadow;
        std::optional<model::Shadow> expected;
    };
    const model::Shadow on{true, 3, 4, 5, {}, 0.5f};
    auto with = [&](auto change) {
        model::Shadow s = on;
        change(s);
        return s;
    };
    const Case cases[] = {
        {on, on},
        {with([](auto& s) { s.opacity = 1.5f; }), with([](auto& s) { s.opacity = 1.0f; })},
        {with([](auto& s) { s.opacity = -0.2f; }), std::nullopt},
        {with([](auto& s) { s.opacity = 0.0f; }), std::nullopt},
        {with([](auto& s) { s.opacity = NAN; }), std::nullopt},
        {with([](auto& s) { s.on = false; }), std::nullopt},
        {with([](auto& s) { s.x = 800, s.y = -800; }), with([](auto& s) { s.x = 500, s.y = -500; })},
        {with([](auto& s) { s.x = kInf, s.blur = kInf; }), with([](auto& s) { s.x = 0, s.blur = 0; })},
        {with([](auto& s) { s.blur = -4; }), with([](auto& s) { s.blur = 0; })},
        {with([](auto& s) { s.blur = 900; }), with([](auto& s) { s.blur = 500; })},
    };
    for (const Case& c : cases) EXPECT_EQ(normalize_shadow(c.shadow), c.expected);
}

TEST(ResolveObjectStyle, ChainOrderCyclesAndLimits) {
    model::Item item;
    EXPECT_EQ(resolve_object_style({}, item), ResolvedAppearance{});
    item.style = "nobody";
    item.appearance.corner_radius = 2.0;
    EXPECT_EQ(resolve_object_style({}, item).corner_radius, 2.0);

    // A based on B based on A: the chain is A, B; the item wins over A over B.
    model::Appearance a;
    a.fill = solid(0.1f);
    model::Appearance b;
    b.fill = solid(0.9f);
    b.stroke = model::Stroke{solid(0.4f), 3.0};
    b.feather = 9.0;
    const std::vector<model::ObjectStyle> cycle{style("A", "B", a), style("B", "A", b), style("A", {}, {})};
    item.style = "A";
    item.appearance = {};
    item.appearance.stroke = model::Stroke{model::NoPaint{}, 7.0};
    const ResolvedAppearance resolved = resolve_object_style(cycle, item);
    EXPECT_EQ(resolved.fill, solid(0.1f));
    EXPECT_EQ(resolved.stroke.width, 7.0);
    EXPECT_EQ(resolved.stroke.paint, model::Paint{model::NoPaint{}});  // replaced whole
    EXPECT_EQ(resolved.feather, 9.0);

    // Forty styles each based on the next: only the first 32 from the item's count.
    std::vector<model::ObjectStyle> long_chain;
    for (int i = 0; i < 40; ++i) {
        model::Appearance own;
        if (i == 31) own.corner_radius = 31.0;
        if (i == 35) own.corner_radius = 35.0;
        if (i == 39) own.feather = 1.0;
        long_chain.push_back(style("s" + std::to_string(i), "s" + std::to_string(i + 1), own));
    }
    item.style = "s0";
    item.appearance = {};
    EXPECT_EQ(resolve_object_style(long_chain, item).corner_radius, 31.0);
    EXPECT_EQ(resolve_object_style(long_chain, item).feather, 0.0);
}

TEST(ResolveObjectStyle, NumbersMadeSafe) {
    struct Case {
        model::Appearance own;
        ResolvedAppearance expected;
    };
    auto own = [](auto change) {
        model::Appearance a;
        change(a);
        return a;
    };
    auto resolved = [](auto change) {
        ResolvedAppearance r;
        change(r);
        return r;
    };
    const Case cases[] = {
        {own([](auto& a) { a.opacity = 1.5f; }), {}},
        {own([](auto& a) { a.opacity = -0.2f; }), resolved([](auto& r) { r.opacity = 0.0f; })},
        {own([](auto& a) { a.corner_radius = -3.0; }), {}},
        {own([](auto& a) { a.feather = 900.0; }), resolved([](auto& r) { r.feather = 500.0; })},
        {own([](auto& a) { a.feather = kInf; }), {}},
        {own([](auto& a) {
             a.fade = model::Fade{true, 0.8f, 0.2f, 0.0};
         }),
         {}},
        {own([](auto& a) {
             a.fade = model::Fade{false, 0.2f, 0.8f, 0.0};
         }),
         {}},
        {own([](auto& a) {
             a.fade = model::Fade{true, 0.2f, 0.8f, -90.0};
         }),
         resolved([](auto& r) {
             r.fade = ResolvedFade{270.0, 0.2f, 0.8f};
         })},
        {own([](auto& a) {
             a.fade = model::Fade{true, -1.0f, NAN, 725.0};
         }),
         resolved([](auto& r) {
             r.fade = ResolvedFade{5.0, 0.0f, 1.0f};
         })},
    };
    for (const Case& c : cases) {
        model::Item item;
        item.appearance = c.own;
        EXPECT_EQ(resolve_object_style({}, item), c.expected);
    }
}

}  // namespace
}  // namespace layout::compose
