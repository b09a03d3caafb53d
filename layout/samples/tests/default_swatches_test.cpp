#include "layout/samples/default_swatches.hpp"

#include <gtest/gtest.h>

#include "layout/model/default_document.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/samples/tests/sample_queries.hpp"

namespace layout::samples {
namespace {

using DefaultSwatches = InterfaceLanguageTest;

model::Swatch cmyk_swatch(std::uint64_t id, const char* name, model::Cmyk value) {
    return model::Swatch{id, name, model::Process{value}, false, false};
}

TEST_F(DefaultSwatches, FirstMatchingProcessColourTakesTheName) {
    model::Document document = model::default_styles(model::default_page_setup());
    auto& list = document.swatches.swatches;
    // An earlier black, a spot with black as alternate and an RGB black come before the standard ones.
    list.insert(list.begin(), cmyk_swatch(20, "Ink", {0.0f, 0.0f, 0.0f, 1.0f}));
    list.insert(list.begin(),
                model::Swatch{21, "Pantone", model::Spot{"Pantone", 1.0f, model::Cmyk{0, 0, 0, 1}}});
    list.insert(list.begin(), model::Swatch{22, "Screen", model::Process{model::Rgb{0, 0, 0}}});
    list.push_back(cmyk_swatch(23, "Mine", {0.0f, 0.0f, 0.0f, 0.5f}));

    texts::set_ui_language(texts::Language::German);
    default_swatches(document);

    EXPECT_EQ(list[0].name, "Screen");
    EXPECT_EQ(list[1].name, "Pantone");
    EXPECT_EQ(list[2].name, "Schwarz");
    EXPECT_EQ(list[3].name, "Papier");
    EXPECT_EQ(list[4].name, "Black");  // the standard black, past the first match
    EXPECT_EQ(list[11].name, "Grau");
    EXPECT_EQ(list[12].name, "Mine");
}

TEST_F(DefaultSwatches, NamesLayerTemplateAndLanguage) {
    model::Document document = model::default_styles(model::default_page_setup());
    document.info.language = "en-GB";
    texts::set_ui_language(texts::Language::Romanian);
    default_swatches(document);
    EXPECT_EQ(document.layers.front().name, "Stratul 1");
    EXPECT_EQ(document.masters.front().name, "Șablonul A");
    EXPECT_EQ(document.masters.front().prefix, "A");
    EXPECT_EQ(document.info.language, "ro");
}

TEST_F(DefaultSwatches, DocumentWithoutLayersOrTemplatesOnlyGetsItsLanguage) {
    model::Document document;
    texts::set_ui_language(texts::Language::Slovak);
    default_swatches(document);
    EXPECT_TRUE(document.layers.empty());
    EXPECT_TRUE(document.masters.empty());
    EXPECT_EQ(document.info.language, "sk");
}

}  // namespace
}  // namespace layout::samples
