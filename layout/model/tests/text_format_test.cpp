#include "layout/model/text_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace layout::model {
namespace {

CharacterStyle char_style(std::string id, std::optional<std::string> based_on, float size) {
    CharacterStyle style;
    style.id = std::move(id);
    style.name = style.id;
    style.based_on = std::move(based_on);
    style.props.size = size;
    return style;
}

TEST(TextFormat, DefaultIsHelveticaTwelve) {
    const TextFormat& f = default_text_format();
    EXPECT_EQ(f.font.family, "Helvetica");
    EXPECT_EQ(f.font.weight, 400);
    EXPECT_EQ(f.font.width, 100);
    EXPECT_FALSE(f.font.italic);
    EXPECT_EQ(f.size, 12.0f);
    EXPECT_TRUE(f.ligatures);
    EXPECT_EQ(&f, &default_text_format());
}

TEST(TextFormat, EqualityIsNumericForFloats) {
    TextFormat a;
    TextFormat b;
    a.baseline_shift = 0.0f;
    b.baseline_shift = -0.0f;
    EXPECT_EQ(a, b);
    a.size = std::nanf("");
    EXPECT_NE(a, a);
}

TEST(ResolveCharFormat, UnknownStyleGivesBaseAndOwnSettings) {
    TextFormat base;
    base.size = 10.0f;
    CharProps own;
    own.tracking = 5.0f;
    auto f = resolve_char_format({char_style("a", std::nullopt, 20.0f)}, base, std::string("missing"), own);
    EXPECT_EQ(f.size, 10.0f);
    EXPECT_EQ(f.tracking, 5.0f);
}

TEST(ResolveCharFormat, CyclesApplyEachStyleOnceRootFirst) {
    // A based on B, B based on A: B first, then A.
    CharacterStyle a = char_style("A", "B", 20.0f);
    CharacterStyle b = char_style("B", "A", 30.0f);
    b.props.tracking = 7.0f;
    auto f = resolve_char_format({a, b}, TextFormat{}, std::string("A"), CharProps{});
    EXPECT_EQ(f.size, 20.0f);
    EXPECT_EQ(f.tracking, 7.0f);

    CharacterStyle self = char_style("S", "S", 14.0f);
    EXPECT_EQ(style_chain(std::vector{self}, std::string("S")).size(), 1u);
}

TEST(ResolveCharFormat, ChainStopsAtThirtyTwoStyles) {
    // s0 based on s1 ... s39; only s0..s31 apply, so s31's tracking is the root's.
    std::vector<CharacterStyle> styles;
    for (int i = 0; i < 40; ++i) {
        auto s = char_style("s" + std::to_string(i),
                            i < 39 ? std::optional("s" + std::to_string(i + 1)) : std::nullopt,
                            static_cast<float>(i + 1));
        s.props.size.reset();
        s.props.tracking = static_cast<float>(i);
        if (i == 39) s.props.h_scale = 3.0f;
        styles.push_back(s);
    }
    auto chain = style_chain(styles, std::string("s0"));
    ASSERT_EQ(chain.size(), 32u);
    auto f = resolve_char_format(styles, TextFormat{}, std::string("s0"), CharProps{});
    EXPECT_EQ(f.tracking, 0.0f);
    EXPECT_EQ(f.h_scale, 1.0f);  // s39 never applied
}

TEST(ResolveCharFormat, FirstOfDuplicateIdsWins) {
    auto f = resolve_char_format({char_style("x", std::nullopt, 9.0f), char_style("x", std::nullopt, 99.0f)},
                                 TextFormat{}, std::string("x"), CharProps{});
    EXPECT_EQ(f.size, 9.0f);
}

TEST(ApplyCharProps, ListsReplaceWholeAndLanguageHasThreeStates) {
    TextFormat f;
    f.features = {Feature{make_tag("smcp"), 1}, Feature{make_tag("onum"), 1}};
    f.language = "de";
    CharProps clear;
    clear.features = std::vector<Feature>{};
    apply_char_props(clear, f);
    EXPECT_TRUE(f.features.empty());
    EXPECT_EQ(f.language, "de");  // absent keeps it

    CharProps null_language;
    null_language.language = set_to_none<std::string>();
    apply_char_props(null_language, f);
    EXPECT_FALSE(f.language.has_value());

    f.object = std::pair{40.0f, 10.0f};
    CharProps font;
    font.font = FontRequest{"Noto Serif", 700, true, 75};
    apply_char_props(font, f);
    EXPECT_EQ(f.font, (FontRequest{"Noto Serif", 700, true, 75}));
    EXPECT_TRUE(f.object.has_value());
}

TEST(MergeProps, SecondWinsIncludingNulls) {
    CharProps a;
    a.size = 10.0f;
    a.language = std::optional<std::string>("fr");
    a.tracking = 3.0f;
    CharProps b;
    b.size = 20.0f;
    b.language = set_to_none<std::string>();
    auto m = merge_char_props(a, b);
    EXPECT_EQ(m.size, 20.0f);
    EXPECT_EQ(m.tracking, 3.0f);
    ASSERT_TRUE(m.language.has_value());
    EXPECT_FALSE(m.language->has_value());

    ParaProps p1;
    p1.drop_cap = std::optional<DropCap>(DropCap{3, 1});
    p1.indent_left = 5.0f;
    ParaProps p2;
    p2.drop_cap = set_to_none<DropCap>();
    auto pm = merge_para_props(p1, p2);
    EXPECT_EQ(pm.indent_left, 5.0f);
    ASSERT_TRUE(pm.drop_cap.has_value());
    EXPECT_FALSE(pm.drop_cap->has_value());
}

TEST(ResolveParaFormat, OwnSettingsNeverTouchCharacterPart) {
    StyleSheet sheet;
    sheet.base_character.size = 11.0f;
    ParagraphStyle heading;
    heading.id = "h1";
    heading.props.character.size = 24.0f;
    heading.props.paragraph.space_before = 12.0f;
    sheet.paragraph_styles.push_back(heading);
    ParaProps own;
    own.space_before = 6.0f;
    own.drop_cap = std::optional<DropCap>(DropCap{2, 1});
    auto f = resolve_para_format(sheet, std::string("h1"), own);
    EXPECT_EQ(f.character.size, 24.0f);
    EXPECT_EQ(f.paragraph.space_before, 6.0f);
    ASSERT_TRUE(f.paragraph.drop_cap.has_value());
    EXPECT_EQ(f.paragraph.drop_cap->lines, 2);

    auto plain = resolve_para_format(sheet, std::nullopt, own);
    EXPECT_EQ(plain.character.size, 11.0f);
}

}  // namespace
}  // namespace layout::model
