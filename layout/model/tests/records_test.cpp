#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "builders.hpp"
#include "layout/model/document.hpp"

namespace layout::model {
namespace {

using namespace fixtures;

Document sample_document() {
    Document doc;
    doc.next_id = 100;
    doc.extra = Extra{{"alpha", base::json::Value(1)}, {"beta", base::json::Value("b")}};
    doc.layers.push_back(Layer{1, "Layer 1", "#4f7cff", true, false, true, {}});
    Master master;
    master.id = 2;
    master.left.items = ItemList(std::vector<Item>{shape(10)});
    doc.masters.push_back(master);
    doc.pages.push_back(page_of({text_frame(20, 30), group(21, {group(22, {group(23, {shape(24)})})})}));
    doc.pages.push_back(page_of({}));
    doc.pages.make_mut(1).hidden_master_items = IdSet{10, 3};
    doc.stories.push_back(story_of(30, {20}, {"one", "two"}));
    doc.assets.push_back(PictureAsset{40, "a.png", 2, 2, std::nullopt, PictureBytes({1, 2, 3})});
    return doc;
}

TEST(DocumentRecords, CopyComparesEqualAndSharesLargeParts) {
    const Document doc = sample_document();
    const Document copy = clone_document(doc);
    EXPECT_TRUE(eq_document(doc, copy));
    EXPECT_TRUE(copy.pages[0].items.shares_with(doc.pages[0].items));
    EXPECT_TRUE(copy.stories[0].shares_with(doc.stories[0]));
    EXPECT_TRUE(copy.assets[0].data.shares_with(doc.assets[0].data));
}

TEST(DocumentRecords, ChangedCopyDetachesOnlyWhatChanged) {
    const Document doc = sample_document();
    Document copy = doc;
    copy.pages.make_mut(0).items.make_mut()[0].name = "renamed";
    EXPECT_FALSE(copy.pages[0].items.shares_with(doc.pages[0].items));
    EXPECT_TRUE(copy.pages[1].items.shares_with(doc.pages[1].items));
    EXPECT_TRUE(copy.stories[0].shares_with(doc.stories[0]));
    EXPECT_EQ((*doc.pages[0].items)[0].name, "");
    EXPECT_FALSE(eq_document(doc, copy));
}

TEST(DocumentRecords, AnyChangedFieldMakesTheCopyUnequal) {
    const std::vector<std::pair<std::string, std::function<void(Document&)>>> changes = {
        {"setup width", [](Document& d) { d.setup.width += 1; }},
        {"setup extra", [](Document& d) { d.setup.extra.insert("k", base::json::Value(true)); }},
        {"root extra value", [](Document& d) { d.extra.insert("alpha", base::json::Value(2)); }},
        {"next id", [](Document& d) { d.next_id += 1; }},
        {"deep group child",
         [](Document& d) {
             Group& outer = *as_group(d.pages.make_mut(0).items.make_mut()[1]);
             Group& middle = *as_group(outer.items[0]);
             as_group(middle.items[0])->items[0].hidden = true;
         }},
        {"hidden template item", [](Document& d) { d.pages.make_mut(1).hidden_master_items.insert(11); }},
        {"story text",
         [](Document& d) {
             std::get<Para>(d.stories.make_mut(0).make_mut().blocks.make_mut(0)).runs[0].text = "x";
         }},
        {"picture bytes",
         [](Document& d) {
             d.assets[0].data = PictureBytes({1, 2, 4});
         }},
        {"template item", [](Document& d) { d.masters[0].left.items.make_mut()[0].locked = true; }},
        {"item transform", [](Document& d) { d.pages.make_mut(0).items.make_mut()[0].transform.e = 0.5; }},
        {"paint tint",
         [](Document& d) {
             d.pages.make_mut(0).items.make_mut()[0].appearance.fill = Solid{SwatchRef{1}, 0.5f};
         }},
    };
    const Document doc = sample_document();
    for (const auto& [name, change] : changes) {
        Document copy = doc;
        change(copy);
        EXPECT_FALSE(eq_document(doc, copy)) << name;
    }
}

TEST(DocumentRecords, EqualityRulesForMapsSetsAndPictures) {
    const Document doc = sample_document();
    Document reordered = doc;
    reordered.extra = Extra{{"beta", base::json::Value("b")}, {"alpha", base::json::Value(1)}};
    reordered.pages.make_mut(1).hidden_master_items = IdSet{3, 10, 3};
    // Separate buffers with the same bytes compare by content.
    reordered.assets[0].data = PictureBytes({1, 2, 3});
    EXPECT_TRUE(eq_document(doc, reordered));
    EXPECT_EQ(std::vector<Id>(reordered.pages[1].hidden_master_items.begin(),
                              reordered.pages[1].hidden_master_items.end()),
              (std::vector<Id>{3, 10}));

    Item a = shape(1);
    Item b = shape(1);
    a.bounds.x0 = 0.0;
    b.bounds.x0 = -0.0;
    EXPECT_EQ(a, b);
}

TEST(DocumentRecords, ExtraKeepsOrderAndReplacesInPlace) {
    Extra extra;
    extra.insert("b", base::json::Value(1));
    extra.insert("a", base::json::Value(2));
    extra.insert("b", base::json::Value(3));
    std::vector<std::string> keys;
    for (const auto& [key, value] : extra) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(*extra.find("b"), base::json::Value(3));
    EXPECT_TRUE(extra.remove("b"));
    EXPECT_FALSE(extra.remove("b"));
    EXPECT_NE(extra, (Extra{{"a", base::json::Value(2)}, {"b", base::json::Value(2)}}));
}

TEST(DocumentRecords, ExtraValuesCompareNumbersByValueAndObjectsInAnyOrder) {
    using base::json::Value;
    auto object = [](std::initializer_list<std::pair<const char*, Value>> members) {
        Value v = Value::object();
        for (const auto& [key, value] : members) v.insert(key, value);
        return v;
    };
    auto array = [](std::initializer_list<Value> items) {
        Value v = Value::array();
        for (const Value& item : items) v.push_back(item);
        return v;
    };
    struct Case {
        Value a;
        Value b;
        bool equal;
    };
    const Case cases[] = {
        {Value(1), Value(1.0), true},
        {Value(-3), Value(-3.0), true},
        {Value(1), Value(1.5), false},
        {Value(-1), Value(18446744073709551615u), false},
        {Value(std::nan("")), Value(std::nan("")), false},
        {object({{"x", Value(1)}, {"y", Value("t")}}), object({{"y", Value("t")}, {"x", Value(1.0)}}), true},
        {array({Value(1), Value(2)}), array({Value(2), Value(1)}), false},
        {array({object({{"k", Value(true)}})}), array({object({{"k", Value(true)}})}), true},
        {Value("1"), Value(1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extra({{"key", c.a}}) == Extra({{"key", c.b}}), c.equal);
    }
}

TEST(Ids, TakingIdsSkipsZero) {
    std::uint64_t counter = 0;
    EXPECT_EQ(take_id(counter), 1u);
    EXPECT_EQ(counter, 2u);
    counter = UINT64_MAX;
    EXPECT_EQ(take_id(counter), UINT64_MAX);
    EXPECT_EQ(take_id(counter), 1u);  // the wrapped counter never hands out 0
}

TEST(ItemRecords, NewItemDefaults) {
    const Item item;
    EXPECT_TRUE(item.transform.is_identity());
    EXPECT_EQ(item.appearance, Appearance{});
    EXPECT_FALSE(item.appearance.fill.has_value());
    EXPECT_FALSE(item.frame_shape || item.style || item.link || item.overrides);
    EXPECT_TRUE(item.extra.empty());
}

TEST(ItemRecords, LinksEnteredAsText) {
    EXPECT_EQ(link_from_text("3", 2), Link(UrlLink{"3"}));
    EXPECT_EQ(link_from_text("3", 3), Link(PageLink{2}));
    EXPECT_EQ(link_from_text("0", 3), Link(UrlLink{"0"}));
    EXPECT_EQ(link_from_text("+1", 3), Link(UrlLink{"+1"}));
    EXPECT_EQ(link_from_text("https://folvane.example", 3), Link(UrlLink{"https://folvane.example"}));
}

TEST(StoryRecords, ObjectRunsCountAsReplacementCharacter) {
    Para para = new_paragraph(std::nullopt, "ab");
    model::Run page_number;
    page_number.special = PageNumber{PageNumberKind::Current};
    para.runs.push_back(page_number);
    para.runs.push_back(model::Run{"c", std::nullopt, {}, std::nullopt, std::nullopt});
    EXPECT_EQ(paragraph_text(para),
              "ab\xEF\xBF\xBC"
              "c");
    EXPECT_EQ(paragraph_text_length(para), 6u);
}

// The special is held apart from the run: copies must not share it, and "none" must stay distinct from
// a special whose value is the default one.
TEST(StoryRecords, ARunsSpecialIsCopiedDeeplyAndComparedByValue) {
    model::Run plain;
    model::Run page = plain;
    page.special = PageNumber{};
    EXPECT_NE(plain, page);
    model::Run copy = page;
    EXPECT_EQ(copy, page);
    EXPECT_NE(&*copy.special, &*page.special);
    copy.special = Footnote{"note"};
    EXPECT_NE(copy, page);
    EXPECT_TRUE(std::holds_alternative<PageNumber>(*page.special));
    copy.special.reset();
    EXPECT_EQ(copy, plain);
    EXPECT_FALSE(copy.is_object());
}

TEST(StoryRecords, ThreeStateFieldsKeepTheirStatesApart) {
    Para unset;
    Para none;
    none.list = set_to_none<List>();
    Para bullet;
    bullet.list = std::optional<List>(List{Bullet{}, 0, 14.0});
    EXPECT_NE(unset, none);
    EXPECT_NE(none, bullet);
    EXPECT_NE(unset, bullet);
    EXPECT_EQ(Para(none), none);

    CharProps inherit;
    CharProps no_language;
    no_language.language = set_to_none<std::string>();
    EXPECT_NE(inherit, no_language);
}

TEST(StoryRecords, AlignmentAndTabsCompareOnlyWhatTheyMean) {
    EXPECT_EQ(Align::left(), (Align{AlignKind::Left, AlignKind::Right}));
    EXPECT_NE(Align::justify(AlignKind::Left), Align::justify(AlignKind::Center));
    EXPECT_EQ((TabAlign{TabAlignKind::Left, U','}), (TabAlign{TabAlignKind::Left, U'.'}));
    EXPECT_NE((TabAlign{TabAlignKind::Decimal, U','}), (TabAlign{TabAlignKind::Decimal, U'.'}));
}

}  // namespace
}  // namespace layout::model

namespace layout::model {
namespace {

TEST(ItemRecords, PicturePlacementByFit) {
    const Rect frame{0, 0, 436.54, 300};
    ImageFrame image{std::nullopt, ImageFit::Manual, {-25.915, 0}, 0.3052287};
    const Rect manual = picture_placement(image, frame, 1600, 1068);
    EXPECT_NEAR(manual.width(), 488.37, 0.005);
    EXPECT_NEAR(manual.height(), 325.98, 0.005);
    EXPECT_NEAR(manual.center().x, frame.center().x, 0.005);

    struct Case {
        ImageFit fit;
        Rect expected;
    };
    const Rect box{10, 10, 110, 60};  // 100 by 50, centre (60, 35)
    const Case cases[] = {
        {ImageFit::FillProportionally, {10, -15, 110, 85}},
        {ImageFit::FitProportionally, {35, 10, 85, 60}},
        {ImageFit::Center, {50, 25, 70, 45}},
        {ImageFit::Stretch, box},
    };
    for (const Case& c : cases) {
        image.fit = c.fit;
        EXPECT_EQ(picture_placement(image, box, 20, 20), c.expected) << static_cast<int>(c.fit);
    }
    image = ImageFrame{std::nullopt, ImageFit::Manual, {5, 5}, -2.0};
    EXPECT_EQ(picture_placement(image, box, 0, 3), (Rect{15, 15, 16, 18}));  // bad scale counts as 1
}

}  // namespace
}  // namespace layout::model
