#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_engine/break_items.hpp"
#include "text_engine/hyphenation.hpp"

namespace text_engine {
namespace {

using layout::model::Align;
using layout::model::AlignKind;
using layout::model::ParaStyle;
using layout::model::TextFormat;

// A paragraph whose every byte advances the pen by 10, without fonts.
ShapedParagraph fake_shaped(std::string text, std::vector<StyledRun> spans = {}) {
    ShapedParagraph p;
    p.text = std::move(text);
    if (spans.empty()) spans.push_back({p.text.size(), TextFormat{}});
    p.spans = std::move(spans);
    p.positions.resize(p.text.size() + 1);
    for (std::size_t i = 0; i < p.positions.size(); ++i) p.positions[i] = 10.0f * static_cast<float>(i);
    return p;
}

ParaStyle default_style() {
    ParaStyle s;
    s.spacing = {0.8f, 1.0f, 1.33f, 0.0f, 0.0f};
    s.hyphenation.penalty = 50.0f;
    return s;
}

std::string kinds(const std::vector<BreakItem>& items) {
    std::string out;
    for (const auto& it : items) {
        switch (it.kind) {
            case BreakKind::Box:
                out += 'B';
                break;
            case BreakKind::Tab:
                out += 'T';
                break;
            case BreakKind::Glue:
                out += it.stretch >= kFillStretch ? 'F' : 'G';
                break;
            case BreakKind::Penalty:
                out += it.is_forced() ? '!' : (it.flagged ? 'h' : 'p');
                break;
        }
    }
    return out;
}

TEST(BreakItems, WordsSpacesAndTheParagraphEnd) {
    auto items = build_break_items(fake_shaped("a b"), 0, default_style(), {});
    ASSERT_EQ(kinds(items), "BGBF!");
    EXPECT_FLOAT_EQ(items[1].width, 10.0f);
    EXPECT_NEAR(items[1].stretch, 3.3f, 1e-4);
    EXPECT_NEAR(items[1].shrink, 2.0f, 1e-4);
    EXPECT_EQ(items[4].start, 3u);

    EXPECT_EQ(kinds(build_break_items(fake_shaped(""), 0, default_style(), {})), "F!");
    ParaStyle all = default_style();
    all.align = Align::justify(AlignKind::Justify);
    EXPECT_EQ(kinds(build_break_items(fake_shaped("a b"), 0, all, {})), "BGB!");
    // A line separator forces a break with fill glue even when every line is justified.
    auto separated = build_break_items(fake_shaped("a\u2028b"), 0, all, {});
    EXPECT_EQ(kinds(separated), "BF!B!");
    EXPECT_EQ(separated[1].start, 4u);
    // Text before a drop cap's end takes no part.
    EXPECT_EQ(build_break_items(fake_shaped("Abc de"), 1, default_style(), {}).front().start, 1u);
}

TEST(BreakItems, HyphensTabsAndNoBreakRuns) {
    auto compound = build_break_items(fake_shaped("well-known"), 0, default_style(), {});
    ASSERT_EQ(kinds(compound), "BhBF!");
    EXPECT_EQ(compound[1].start, 5u);
    EXPECT_FLOAT_EQ(compound[1].width, 0.0f);
    EXPECT_FLOAT_EQ(compound[1].stretch, 50.0f);

    auto tabbed = build_break_items(fake_shaped("ab\t cd"), 0, default_style(), {});
    ASSERT_EQ(kinds(tabbed), "BTGBF!");
    EXPECT_EQ(tabbed[1].start, 2u);
    EXPECT_EQ(tabbed[1].end, 3u);

    TextFormat locked;
    locked.no_break = true;
    auto shaped = fake_shaped("aa bb cc", {{5, locked}, {8, TextFormat{}}});
    auto items = build_break_items(shaped, 0, default_style(), {});
    // The break after "aa " lies inside the locked run and goes; the one after "bb " at 6 stays.
    EXPECT_EQ(kinds(items), "BGBF!");
    EXPECT_EQ(items[0].end, 5u);
}

TEST(BreakItems, HyphenationPointsFollowTheSettings) {
    ParaStyle on = default_style();
    on.hyphenation.enabled = true;
    on.hyphenation.min_before = 2;
    on.hyphenation.min_after = 3;
    HyphenationContext english{nullptr, "en-US"};
    auto points = [&](const std::string& text, const ParaStyle& style, const HyphenationContext& context) {
        std::vector<std::uint64_t> out;
        for (const auto& it : build_break_items(fake_shaped(text), 0, style, context)) {
            if (it.kind == BreakKind::Penalty && it.flagged) out.push_back(it.start);
        }
        return out;
    };
    EXPECT_EQ(points("hyphenation", on, english), (std::vector<std::uint64_t>{2, 6}));
    // The cache answers first.
    HyphenationCache cache;
    cache.store({"en", "hyphenation"}, std::vector<std::uint64_t>{3, 5});
    EXPECT_EQ(points("hyphenation", on, {&cache, "en"}), (std::vector<std::uint64_t>{3, 5}));
    // Capitalised only with the setting; never in capitals, with digits, or 65 letters and more.
    EXPECT_TRUE(points("Hyphenation", on, english).empty());
    ParaStyle capitals = on;
    capitals.hyphenation.capitalized = true;
    EXPECT_EQ(points("Hyphenation", capitals, english), (std::vector<std::uint64_t>{2, 6}));
    // A word hyphenated afresh is remembered under its lowercase form, for every word of that form.
    HyphenationCache filled;
    EXPECT_EQ(points("Hyphenation", capitals, {&filled, "en-GB"}), (std::vector<std::uint64_t>{2, 6}));
    std::vector<std::uint64_t> held;
    ASSERT_TRUE(filled.find({"en", "hyphenation"}, held));
    EXPECT_EQ(held, hyphenation_points("hyphenation", "en"));
    EXPECT_EQ(points("hyphenation", on, {&filled, "en"}), (std::vector<std::uint64_t>{2, 6}));
    // Where the full lowercase form differs from the one the patterns see, nothing is cached.
    HyphenationCache untouched;
    EXPECT_EQ(points("kilometre", on, {&untouched, "en"}), points("kilometre", on, english));
    points("k\u0130lometre", on, {&untouched, "en"});
    EXPECT_EQ(untouched.size(), 1u);
    EXPECT_TRUE(points("HYPHENATION", capitals, english).empty());
    EXPECT_TRUE(points("hyphenation2", on, english).empty());
    EXPECT_TRUE(points(std::string(65, 'a'), on, english).empty());
    // Never beside an apostrophe, which a word may hold.
    HyphenationCache apostrophes;
    apostrophes.store({"en", "rock'n'roll"}, std::vector<std::uint64_t>{4, 5, 7, 8});
    EXPECT_EQ(points("rock'n'roll", on, {&apostrophes, "en"}), (std::vector<std::uint64_t>{8}));
    // The run's language wins over the document's.
    TextFormat romanian;
    romanian.language = "ro";
    std::vector<std::uint64_t> ro;
    for (const auto& it : build_break_items(fake_shaped("ochelari", {{8, romanian}}), 0, on, english)) {
        if (it.flagged) ro.push_back(it.start);
    }
    EXPECT_EQ(ro, (std::vector<std::uint64_t>{4}));  // 1 and 6 fall within the minimum before and after

    // Soft hyphens split even with hyphenation off, and the split is a hyphenating one; one at the
    // paragraph's end gives none.
    EXPECT_EQ(points("co\u00ADop\u00AD", default_style(), english), (std::vector<std::uint64_t>{4}));
    EXPECT_TRUE(points("hyphenation", default_style(), english).empty());
}

}  // namespace
}  // namespace text_engine
