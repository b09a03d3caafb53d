#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "layout/compose/composition_cache.hpp"
#include "layout/compose/fingerprint.hpp"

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

}  // namespace
}  // namespace layout::compose
