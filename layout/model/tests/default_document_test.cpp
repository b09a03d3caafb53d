#include "layout/model/default_document.hpp"

#include <gtest/gtest.h>

#include "layout/model/page_geometry.hpp"
#include "layout/model/text_format.hpp"

namespace layout::model {
namespace {

TEST(DefaultDocument, Skeleton) {
    const Document doc = default_styles(default_page_setup());
    ASSERT_EQ(doc.layers.size(), 1u);
    EXPECT_EQ(doc.layers[0], (Layer{1, "Layer 1", "#4f7cff", true, false, true, {}}));
    ASSERT_EQ(doc.masters.size(), 1u);
    EXPECT_EQ(doc.masters[0].id, 2u);
    EXPECT_EQ(doc.masters[0].name, "A-Template");
    EXPECT_EQ(doc.masters[0].prefix, "A");
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].master, Id{2});
    EXPECT_EQ(doc.next_id, 3u);
    EXPECT_TRUE(doc.stories.empty() && doc.sections.empty() && doc.assets.empty() && doc.variables.empty());

    const char* names[] = {"Paper", "Black", "Cyan", "Magenta", "Yellow", "Red", "Green", "Blue", "Grey"};
    ASSERT_EQ(doc.swatches.swatches.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(doc.swatches.swatches[i].id, i);
        EXPECT_EQ(doc.swatches.swatches[i].name, names[i]);
        EXPECT_EQ(doc.swatches.swatches[i].locked, i < 2);
    }
    EXPECT_EQ(doc.swatches.swatches[6].color, (Color{Process{Cmyk{0.75f, 0, 1, 0}}}));
    EXPECT_EQ(doc.swatches.next_id, 9u);
    EXPECT_EQ(doc.styles.sheet.paragraph_styles.size(), 11u);
    EXPECT_EQ(doc.styles.sheet.character_styles.size(), 3u);
    EXPECT_EQ(doc.styles.objects.size(), 2u);
    EXPECT_EQ(doc.styles.tables.size(), 1u);

    model::Setup other = default_page_setup();
    other.facing = true;
    Document second = default_styles(other);
    EXPECT_FALSE(eq_document(doc, second));
    second.setup = doc.setup;
    EXPECT_TRUE(eq_document(doc, second));
}

TEST(DefaultDocument, StylesResolveAlongTheirChains) {
    const Document doc = default_styles(default_page_setup());
    const StyleSheet& sheet = doc.styles.sheet;

    const ParaFormat h2 = resolve_para_format(sheet, "h2", {});
    EXPECT_EQ(h2.paragraph.space_before, 12.0f);
    EXPECT_EQ(h2.paragraph.space_after, 6.0f);
    EXPECT_EQ(h2.paragraph.leading, Leading::fixed(20.0f));
    EXPECT_EQ(h2.character.size, 16.0f);
    EXPECT_EQ(h2.character.font.weight, 700);
    EXPECT_EQ(h2.paragraph.align, Align::left());
    EXPECT_EQ(h2.paragraph.hyphenation, sheet.base_paragraph.hyphenation);

    const ParaFormat quote = resolve_para_format(sheet, "quote", {});
    EXPECT_EQ(quote.paragraph.align, Align::justify(AlignKind::Left));
    EXPECT_EQ(quote.paragraph.space_after, 6.0f);
    EXPECT_EQ(quote.paragraph.indent_left, 18.0f);
    EXPECT_EQ(quote.paragraph.indent_right, 18.0f);
    EXPECT_EQ(quote.character.font, (FontRequest{"Arial", 400, true, 100}));
    EXPECT_EQ(quote.character.size, 10.0f);

    const ParaFormat basic = resolve_para_format(sheet, "basic", {});
    EXPECT_EQ(basic.paragraph, sheet.base_paragraph);
    EXPECT_EQ(basic.character, text_format_from(sheet.base_character));

    const auto& extras = doc.styles.paragraph_extras;
    ASSERT_EQ(extras.size(), 4u);
    EXPECT_EQ(extras[2].id, "toc-title");
    EXPECT_EQ(extras[2].toc_level, std::uint8_t{0});
    EXPECT_EQ(extras[3].list, (ThreeState<List>(std::optional<List>(List{Bullet{U'\u2022'}, 0, 14.0}))));
    EXPECT_EQ(doc.styles.objects[1].appearance.fill, (std::optional<Paint>(Solid{SwatchRef{8}, 0.2f})));
    EXPECT_EQ(doc.styles.tables[0].header.fill, (std::optional<Paint>(Solid{SwatchRef{8}, 0.3f})));
}

}  // namespace
}  // namespace layout::model
