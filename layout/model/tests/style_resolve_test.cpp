#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/model/style_resolve.hpp"

namespace layout::model {
namespace {

ParagraphStyle style(std::string id, std::optional<std::string> based_on) {
    ParagraphStyle s;
    s.id = std::move(id);
    s.based_on = std::move(based_on);
    return s;
}

ParaExtras extras(std::string id) {
    ParaExtras e;
    e.id = std::move(id);
    return e;
}

Para styled(std::string id) {
    Para para;
    para.style = std::move(id);
    return para;
}

ParaRule rule(double weight) {
    ParaRule r;
    r.on = true;
    r.weight = weight;
    return r;
}

TEST(ResolveStyle, OwnSettingsWinOverStylesWhichWinOverTheBase) {
    Styles styles;
    styles.sheet.base_paragraph.space_after = 0.0f;
    styles.sheet.paragraph_styles = {style("basic", std::nullopt), style("h1", "basic")};
    styles.sheet.paragraph_styles.make_mut(1).props.paragraph.space_after = 4.0f;
    styles.sheet.paragraph_styles.make_mut(1).props.character.size = 30.0f;

    Para para = styled("h1");
    EXPECT_EQ(resolve_style(styles, para).format.paragraph.space_after, 4.0f);
    para.props->space_after = 7.0f;
    const ResolvedParagraph resolved = resolve_style(styles, para);
    EXPECT_EQ(resolved.format.paragraph.space_after, 7.0f);
    EXPECT_EQ(resolved.format.character.size, 30.0f);
}

TEST(ResolveStyle, ChainsEndAtCyclesMissingNamesAndThirtyTwoStyles) {
    Styles styles;
    styles.sheet.paragraph_styles = {style("A", "B"), style("B", "A")};
    styles.sheet.paragraph_styles.make_mut(0).props.paragraph.indent_left = 1.0f;
    styles.sheet.paragraph_styles.make_mut(1).props.paragraph.indent_left = 2.0f;
    styles.sheet.paragraph_styles.make_mut(1).props.paragraph.indent_right = 5.0f;
    const ResolvedParagraph cyclic = resolve_style(styles, styled("A"));
    EXPECT_EQ(cyclic.format.paragraph.indent_left, 1.0f);  // B applied first, then A
    EXPECT_EQ(cyclic.format.paragraph.indent_right, 5.0f);

    // s0 based on s1 ... s39: only s0 to s31 count, so s39's setting is never seen but s31's is.
    Styles long_chain;
    for (int i = 0; i < 40; ++i) {
        long_chain.sheet.paragraph_styles.push_back(
            style("s" + std::to_string(i),
                  i < 39 ? std::optional<std::string>("s" + std::to_string(i + 1)) : std::nullopt));
        long_chain.paragraph_extras.push_back(extras("s" + std::to_string(i)));
    }
    long_chain.sheet.paragraph_styles.make_mut(39).props.paragraph.indent_first = 9.0f;
    long_chain.sheet.paragraph_styles.make_mut(31).props.paragraph.indent_right = 3.0f;
    long_chain.paragraph_extras.make_mut(39).grep = {GrepRule{"far", "x"}};
    long_chain.paragraph_extras.make_mut(31).grep = {GrepRule{"near", "x"}};
    const ResolvedParagraph cut = resolve_style(long_chain, styled("s0"));
    EXPECT_EQ(cut.format.paragraph.indent_first, 0.0f);
    EXPECT_EQ(cut.format.paragraph.indent_right, 3.0f);
    EXPECT_EQ(cut.grep, (std::vector<GrepRule>{{"near", "x"}}));

    Para missing = styled("nobody");
    missing.props->indent_left = 6.0f;
    const ResolvedParagraph bare = resolve_style(styles, missing);
    EXPECT_EQ(bare.format.paragraph.indent_left, 6.0f);
    EXPECT_TRUE(bare.grep.empty());
    EXPECT_EQ(bare.list, std::nullopt);
    EXPECT_FALSE(bare.has_toc_level);
}

TEST(ResolveStyle, GathersExtrasRootFirst) {
    Styles styles;
    styles.sheet.paragraph_styles = {style("basic", std::nullopt), style("body", "basic"),
                                     style("h1", "basic"), style("h2", "h1")};
    styles.paragraph_extras = {extras("basic"), extras("body"), extras("h1"), extras("h2")};
    styles.paragraph_extras.make_mut(0).grep = {GrepRule{"a", "x"}};
    styles.paragraph_extras.make_mut(1).grep = {GrepRule{"b", "y"}};
    styles.paragraph_extras.make_mut(1).list = std::optional<List>(List{Bullet{}, 0, 14.0});
    styles.paragraph_extras.make_mut(1).decor.shading = std::optional<ColorRef>(ColorRef{SwatchRef{2}});
    styles.paragraph_extras.make_mut(1).nested = NestedStyle{"bold", NestedUntil::Words, 1};
    styles.paragraph_extras.make_mut(2).toc_level = 1;

    const ResolvedParagraph body = resolve_style(styles, styled("body"));
    EXPECT_EQ(body.grep, (std::vector<GrepRule>{{"a", "x"}, {"b", "y"}}));
    ASSERT_TRUE(body.list.has_value());
    EXPECT_EQ(body.nested->style, "bold");

    const ResolvedParagraph h2 = resolve_style(styles, styled("h2"));
    EXPECT_TRUE(h2.has_toc_level);
    EXPECT_EQ(h2.toc_level, 1);
    styles.paragraph_extras.make_mut(3).toc_level = 0;
    EXPECT_FALSE(resolve_style(styles, styled("h2")).has_toc_level);

    Para own = styled("body");
    own.list = set_to_none<List>();
    own.decor->rule_above = rule(2);
    const ResolvedParagraph mixed = resolve_style(styles, own);
    EXPECT_EQ(mixed.list, std::nullopt);
    EXPECT_EQ(mixed.decor.rule_above, rule(2));
    EXPECT_EQ(mixed.decor.shading, std::optional<std::optional<ColorRef>>(ColorRef{SwatchRef{2}}));
}

TEST(MergeParaDecor, TakesEachFieldFromTheOverrideWhenSet) {
    ParaDecor base;
    base.rule_above = rule(1);
    base.border = rule(3);
    ParaDecor over;
    over.rule_above = rule(2);
    over.shading = set_to_none<ColorRef>();
    const ParaDecor merged = merge_para_decor(base, over);
    EXPECT_EQ(merged.rule_above, rule(2));
    EXPECT_EQ(merged.border, rule(3));
    EXPECT_EQ(merged.rule_below, std::nullopt);
    EXPECT_EQ(merged.shading, set_to_none<ColorRef>());
}

}  // namespace
}  // namespace layout::model
