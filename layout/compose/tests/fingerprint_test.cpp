#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "layout/compose/composition_cache.hpp"
#include "layout/compose/fingerprint.hpp"
#include "layout/compose/frame_build.hpp"

namespace layout::compose {
namespace {

std::string format_text(const model::ParaStyle& style) {
    std::string out;
    write_para_format(style, out);
    return out;
}

TEST(Fingerprint, ParagraphFormatTakesTheCanonicalForms) {
    model::ParaStyle style;
    style.align = model::Align::justify(model::AlignKind::Center);
    style.tabs.push_back({36.0f, {model::TabAlignKind::Decimal, U','}, std::nullopt});
    style.space_before = 0.1f;
    style.indent_left = 12.0f;
    const std::string text = format_text(style);
    EXPECT_EQ(text.rfind("{\"align\":{\"Justify\":\"Center\"},\"indent_left\":12.0,", 0), 0u) << text;
    for (const char* part :
         {"\"space_before\":0.1,", "{\"position\":36.0,\"align\":{\"Decimal\":\",\"},\"leader\":null}",
          "\"drop_cap\":null", "\"composer\":\"Paragraph\",\"direction\":\"Auto\",\"grid\":false}"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    EXPECT_EQ(text.find(' '), std::string::npos);
}

TEST(Fingerprint, NonFiniteFloatsAndEscapes) {
    model::ParaStyle nan_style;
    nan_style.indent_first = std::numeric_limits<float>::quiet_NaN();
    model::ParaStyle inf_style;
    inf_style.indent_first = std::numeric_limits<float>::infinity();
    EXPECT_EQ(format_text(nan_style), format_text(inf_style));

    text_engine::ParagraphInput p;
    text_engine::push_styled_text(p, "a\t\"b\"\x1f", model::TextFormat{});
    std::string out;
    write_paragraph_fingerprint(p, out);
    EXPECT_EQ(out.rfind("{\"text\":\"a\\t\\\"b\\\"\\u001f\",\"style\":", 0), 0u) << out;
    EXPECT_NE(out.find("\"language\":null"), std::string::npos);
    EXPECT_EQ(out.find("\"object\""), std::string::npos);
}

TEST(Fingerprint, KeysChangeWithContentAndFrame) {
    ExpandedBlock a;
    text_engine::push_styled_text(a.paragraph, "hello", model::TextFormat{});
    ExpandedBlock b = a;
    b.paragraph.spans.back().style.size = 13.0f;
    const model::Block para = model::Para{};
    const model::Styles styles;
    EXPECT_EQ(content_key(a, para, styles), content_key(a, para, styles));
    EXPECT_NE(content_key(a, para, styles), content_key(b, para, styles));
    ExpandedBlock empty;
    empty.empty = true;
    EXPECT_EQ(content_key(empty, para, styles), 0u);

    model::Table table;
    table.columns = {10};
    model::Table wider = table;
    wider.columns = {11};
    EXPECT_NE(content_key(ExpandedBlock{}, model::Block{table}, styles),
              content_key(ExpandedBlock{}, model::Block{wider}, styles));
    // A table takes its look from the styles it names.
    model::Styles striped;
    model::TableStyle style;
    style.alternate = model::NoPaint{};
    striped.tables.push_back(style);
    EXPECT_NE(content_key(ExpandedBlock{}, model::Block{table}, styles),
              content_key(ExpandedBlock{}, model::Block{table}, striped));

    text_engine::Frame frame;
    frame.shape = text_engine::FrameRect{0, 0, 100, 100};
    text_engine::Frame moved = frame;
    moved.shape = text_engine::FrameRect{0, 0, 100, 101};
    EXPECT_EQ(frame_key(frame, 0), frame_key(frame, 0));
    EXPECT_NE(frame_key(frame, 0), frame_key(frame, 1));
    EXPECT_NE(frame_key(frame, 0), frame_key(moved, 0));
    std::string text;
    write_frame_debug_text(frame, 7, text);
    EXPECT_EQ(text,
              "(Frame{shape:Rect{x0:0.0,y0:0.0,x1:100.0,y1:100.0},columns:1,gutter:0.0,inset:0.0,vertical_"
              "align:Top,"
              "exclusions:[],auto_height:false,baseline_grid:None},7)");
}

// A frame moved to another page is keyed from its old key as it would be anew; frames are alike exactly
// when their keys' texts are.
TEST(Fingerprint, AFrameMovedToAnotherPageKeysAsAnew) {
    text_engine::Frame frame;
    frame.shape = text_engine::FrameRect{20, 30, 300, 500};
    for (const auto& [from, to] : {std::pair<std::uint64_t, std::uint64_t>{3, 9}, {9, 3}, {0, 1}, {7, 7}})
        EXPECT_EQ(frame_key_moved(frame_key(frame, from), from, to), frame_key(frame, to))
            << from << " " << to;

    const auto changed = [&](auto change) {
        text_engine::Frame other = frame;
        change(other);
        return other;
    };
    geometry::Path outline{geometry::MoveTo{{0, 0}}, geometry::LineTo{{10, 0}}, geometry::ClosePath{}};
    const text_engine::Frame wrapped = changed([&](auto& f) { f.exclusions.push_back(outline); });
    struct Case {
        const char* name;
        text_engine::Frame a;
        text_engine::Frame b;
    };
    const Case cases[] = {
        {"the same", frame, frame},
        {"taller", frame, changed([](auto& f) { std::get<text_engine::FrameRect>(f.shape).y1 = 501; })},
        {"at -0", changed([](auto& f) { std::get<text_engine::FrameRect>(f.shape).x0 = 0.0; }),
         changed([](auto& f) { std::get<text_engine::FrameRect>(f.shape).x0 = -0.0; })},
        {"two columns", frame, changed([](auto& f) { f.columns = 2; })},
        {"on a grid", frame, changed([](auto& f) {
             f.baseline_grid = text_engine::BaselineGrid{0, 12};
         })},
        {"wrapped alike", wrapped, wrapped},
        {"wrapped or not", wrapped, frame},
        {"a path", changed([&](auto& f) { f.shape = outline; }),
         changed([&](auto& f) { f.shape = outline; })},
    };
    for (const Case& c : cases) {
        std::string a;
        std::string b;
        write_frame_debug_text(c.a, 0, a);
        write_frame_debug_text(c.b, 0, b);
        EXPECT_EQ(same_frame(c.a, c.b), a == b) << c.name;
        EXPECT_EQ(same_frame(c.a, c.b), frame_key(c.a, 4) == frame_key(c.b, 4)) << c.name;
    }
}

}  // namespace
}  // namespace layout::compose
