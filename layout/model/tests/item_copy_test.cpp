#include <gtest/gtest.h>

#include <vector>

#include "layout/model/item_copy.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/swatch_remap.hpp"
#include "layout/model/tests/builders.hpp"

namespace layout::model {
namespace {

namespace model = layout::model;

using namespace fixtures;

Item box(Id id, Rect bounds) {
    Item item = shape(id);
    item.bounds = bounds;
    return item;
}

Swatch swatch(std::uint64_t id, std::string name, float c) {
    return Swatch{id, std::move(name), Process{Cmyk{c, 1, 0, 0}}, false, false};
}

Paint swatch_fill(std::uint64_t id) {
    return Solid{SwatchRef{id}, 1.0f};
}

Layer layer(Id id, std::string name) {
    Layer l;
    l.id = id;
    l.name = std::move(name);
    return l;
}

// A document with one page and one layer (id 1); new ids start at 1000.
Document base_document() {
    Document doc;
    doc.layers.push_back(layer(1, "Layer 1"));
    doc.pages.push_back(page_of({}));
    doc.next_id = 1000;
    return doc;
}

const Story& story_shown_by(const Document& doc, const Item& frame) {
    return *find_story(doc, as_text_frame(frame)->story);
}

TEST(CopyItems, CarriesWholeStoriesAndOnlyTheResourcesInUse) {
    Document doc = base_document();
    Item second = text_frame(11, 50);
    second.layer = 1;
    Item photo = picture(12, 7);
    photo.appearance.fill = swatch_fill(3);
    doc.pages.make_mut(0).items =
        ItemList(std::vector<Item>{text_frame(10, 50), second, photo, text_frame(13, 50)});
    Story story = *story_of(50, {10, 11, 13}, {"first", "second"});
    std::get<Para>(story.blocks.make_mut(1)).runs[0].props->paint = 5;  // swatch 4
    doc.stories = {Cow<Story>(story)};
    doc.assets = {PictureAsset{6, "a", 1, 1, std::nullopt, {}}, PictureAsset{7, "b", 1, 1, std::nullopt, {}}};
    doc.swatches.swatches = {swatch(3, "Red", 0), swatch(4, "Blue", 1), swatch(5, "Unused", 0.5f)};

    const std::vector<Id> wanted{11, 12, 99};
    const CopiedItems copied = copy_items(doc, wanted, 0);
    EXPECT_EQ(copied.source_page, 0u);
    EXPECT_EQ(ids(copied.items), (std::vector<Id>{11, 12}));
    ASSERT_EQ(copied.stories.size(), 1u);
    EXPECT_EQ(texts(copied.stories[0]), (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(copied.assets.size(), 1u);
    EXPECT_EQ(copied.assets[0].id, 7u);
    ASSERT_EQ(copied.swatches.size(), 2u);
    EXPECT_EQ(copied.swatches[0].name, "Red");
    EXPECT_EQ(copied.swatches[1].name, "Blue");
}

TEST(ImportItemResources, PastedFramesGetStoriesOfTheirOwnFromTheStart) {
    Document doc = base_document();
    doc.pages.make_mut(0).items =
        ItemList(std::vector<Item>{text_frame(10, 50), text_frame(11, 50), text_frame(12, 50)});
    doc.stories = {story_of(50, {10, 11, 12}, {"one", "two"})};
    const std::vector<Id> ids{11};
    const CopiedItems copied = copy_items(doc, ids, 0);

    const std::vector<Id> placed = import_item_resources(doc, PageTarget{0}, copied, 1, 5, 5);
    ASSERT_EQ(placed.size(), 1u);
    const Item& frame = doc.pages[0].items->back();
    EXPECT_EQ(frame.id, placed[0]);
    const Story& own = story_shown_by(doc, frame);
    EXPECT_NE(own.id, 50u);
    EXPECT_EQ(own.frames, (std::vector<Id>{frame.id}));
    EXPECT_EQ(texts(own), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(frame.bounds, (Rect{5, 5, 105, 105}));
    // The frame takes its new id before its story does.
    EXPECT_LT(frame.id, own.id);
}

TEST(ImportItemResources, MatchesPicturesAndSwatchesAndFixesLayers) {
    Document source = base_document();
    source.layers.push_back(layer(2, "Other"));
    Item photo = picture(10, 7);
    photo.layer = 2;
    photo.appearance.fill = swatch_fill(3);
    Item lost = picture(11, 8);  // its picture is not in the copy
    Item g = group(12, {box(13, {0, 0, 1, 1})});
    g.layer = 2;
    std::get<Group>(g.kind).items[0].layer = 2;
    std::get<Group>(g.kind).items[0].appearance.fill = swatch_fill(4);
    source.pages.make_mut(0).items = ItemList(std::vector<Item>{photo, lost, g});
    source.assets = {
        PictureAsset{7, "p.png", 2, 2, std::nullopt, PictureBytes(std::vector<std::uint8_t>{1, 2, 3})}};
    source.swatches.swatches = {swatch(3, "Red", 0), swatch(4, "Red", 0.5f)};
    const std::vector<Id> ids{10, 11, 12};
    const CopiedItems copied = copy_items(source, ids, 0);

    Document target = base_document();
    target.swatches.swatches = {swatch(8, "Red", 0)};
    target.swatches.next_id = 9;
    import_item_resources(target, PageTarget{0}, copied, 1, 0, 0);
    import_item_resources(target, PageTarget{0}, copied, 1, 0, 0);

    ASSERT_EQ(target.assets.size(), 1u);  // the second paste found the equal bytes
    const Id asset = target.assets[0].id;
    const std::vector<Item>& items = *target.pages[0].items;
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(std::get<ImageFrame>(items[0].kind).asset, asset);
    EXPECT_EQ(std::get<ImageFrame>(items[3].kind).asset, asset);
    EXPECT_EQ(std::get<ImageFrame>(items[1].kind).asset, std::nullopt);
    // Red of the same colour maps onto the document's; the other Red is added once under the same name.
    ASSERT_EQ(target.swatches.swatches.size(), 2u);
    EXPECT_EQ(target.swatches.swatches[1].name, "Red");
    EXPECT_EQ(target.swatches.swatches[1].id, 9u);
    EXPECT_EQ(items[0].appearance.fill, swatch_fill(8));
    const Item& child = std::get<Group>(items[2].kind).items[0];
    EXPECT_EQ(child.appearance.fill, swatch_fill(9));
    EXPECT_EQ(items[0].layer, 1u);
    EXPECT_EQ(items[2].layer, 1u);
    EXPECT_EQ(child.layer, 1u);
}

TEST(ImportItemResources, AnUnknownTargetChangesNothing) {
    Document source = base_document();
    source.pages.make_mut(0).items = ItemList(std::vector<Item>{text_frame(10, 50), picture(11, 7)});
    source.stories = {story_of(50, {10}, {"x"})};
    source.assets = {PictureAsset{7, "p", 1, 1, std::nullopt, {}}};
    const std::vector<Id> ids{10, 11};
    const CopiedItems copied = copy_items(source, ids, 0);

    Document target = base_document();
    const Document before = clone_document(target);
    EXPECT_TRUE(import_item_resources(target, PageTarget{3}, copied, 1, 0, 0).empty());
    EXPECT_TRUE(
        import_item_resources(target, TemplateTarget{77, TemplateSide::Left}, copied, 1, 0, 0).empty());
    EXPECT_EQ(target, before);
}

TEST(MapSwatchId, GivesTheMappedIdOnlyForIdsWithAnEntry) {
    EXPECT_EQ(map_swatch_id({}, 7), 7u);
    const std::unordered_map<std::uint64_t, std::uint64_t> map{{7, 70}, {8, 80}};
    EXPECT_EQ(map_swatch_id(map, 7), 70u);
    EXPECT_EQ(map_swatch_id(map, 9), 9u);
}

TEST(RetargetImportedItem, MovesItemsOffLayersTheTargetLacksAndDropsPicturesThatDidNotCome) {
    Document target = base_document();
    target.layers.push_back(layer(3, "Kept"));
    const std::unordered_map<Id, Id> assets{{6, 60}};
    auto retarget_tree = [&](Item& item) {
        visit_objects_mut(item, [&](Item& i) { retarget_imported_item(target, 1, assets, i); });
    };

    Item group = box(10, {0, 0, 10, 10});
    group.layer = 2;
    Item lost = box(11, {0, 0, 5, 5});
    lost.layer = 2;
    Item kept = box(12, {5, 5, 10, 10});
    kept.layer = 3;
    group.kind = Group{{lost, kept}};
    retarget_tree(group);
    EXPECT_EQ(group.layer, 1u);
    EXPECT_EQ(std::get<Group>(group.kind).items[0].layer, 1u);
    EXPECT_EQ(std::get<Group>(group.kind).items[1].layer, 3u);  // whatever the default

    auto picture = [](std::optional<Id> asset) {
        Item item = box(20, {0, 0, 10, 10});
        item.layer = 3;
        ImageFrame frame;
        frame.asset = asset;
        item.kind = frame;
        return item;
    };
    for (const auto& [asset, arrives] : {std::pair<std::optional<Id>, std::optional<Id>>{6, 60},
                                         {7, std::nullopt},
                                         {std::nullopt, std::nullopt}}) {
        Item item = picture(asset);
        retarget_imported_item(target, 1, assets, item);
        EXPECT_EQ(std::get<ImageFrame>(item.kind).asset, arrives);
        EXPECT_EQ(item.layer, 3u);
    }

    Item text = box(30, {0, 0, 10, 10});
    text.layer = 9;
    TextFrame frame;
    frame.story = 40;
    text.kind = frame;
    Item expected = text;
    expected.layer = 1;
    retarget_imported_item(target, 1, {}, text);
    EXPECT_EQ(text, expected);  // only its layer changed
}

TEST(PlaceItems, ClampsEachItemOnItsOwn) {
    Document doc = base_document();
    const std::vector<Item> items{box(1, {0, 0, 10, 10}), box(2, {249900, 0, 249990, 10})};
    const std::vector<Item> placed = place_items(doc, items, {}, 100, 0);
    EXPECT_EQ(placed[0].bounds, (Rect{100, 0, 110, 10}));
    EXPECT_EQ(placed[1].bounds, (Rect{249910, 0, 250000, 10}));
    EXPECT_EQ(placed[0].id, 1000u);
    EXPECT_EQ(placed[1].id, 1001u);
}

TEST(RenumberItem, GivesAnchoredItemsNewIdsAndEndsAtAStoryThatHoldsItsOwnFrame) {
    Document doc = base_document();
    Story story = *story_of(50, {10}, {"text"});
    model::Run anchor;
    anchor.special = AnchoredObject{text_frame(20, 50)};  // a frame of the same story, anchored in it
    std::get<Para>(story.blocks.make_mut(0)).runs.push_back(anchor);
    doc.stories = {Cow<Story>(story)};
    Item frame = text_frame(10, 50);
    frame.overrides = 5;

    renumber_item(doc, frame, {});
    EXPECT_EQ(frame.id, 1000u);
    EXPECT_EQ(frame.overrides, std::nullopt);
    const Story& copy = story_shown_by(doc, frame);
    EXPECT_EQ(copy.id, 1001u);
    const auto& run = std::get<Para>(copy.blocks[0]).runs[1];
    const Item& anchored = *std::get<AnchoredObject>(*run.special).item;
    EXPECT_EQ(anchored.id, 1002u);
    EXPECT_TRUE(story_shown_by(doc, anchored).blocks.empty());
    EXPECT_EQ(doc.stories.size(), 3u);
}

TEST(DuplicateItems, RepeatsOnlyTopLevelItemsInPlace) {
    Document doc = base_document();
    doc.pages.make_mut(0).items =
        ItemList(std::vector<Item>{group(10, {box(11, {0, 0, 1, 1}), box(12, {0, 0, 2, 2})})});
    Master master;
    master.id = 40;
    master.left.items = ItemList(std::vector<Item>{box(41, {0, 0, 1, 1})});
    doc.masters.push_back(master);

    const std::vector<Id> ids{11, 10, 41};
    const std::vector<Id> copies = duplicate_items(doc, ids, 2, 2);
    ASSERT_EQ(copies.size(), 2u);
    const std::vector<Item>& page = *doc.pages[0].items;
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[1].id, copies[0]);
    std::vector<Id> all;
    visit_objects(page[1], [&](const Item& i) { all.push_back(i.id); });
    EXPECT_EQ(all, (std::vector<Id>{1000, 1001, 1002}));
    EXPECT_EQ(doc.masters[0].left.items->back().id, copies[1]);
    EXPECT_EQ(doc.masters[0].left.items->back().bounds, (Rect{2, 2, 3, 3}));
}

TEST(RemapBlockSwatches, MapsRunPaintsCellsAndAnchoredItems) {
    Para para = new_paragraph(std::nullopt, "x");
    para.runs[0].props->paint = 4;  // swatch 3
    model::Run zero;
    zero.text = "y";
    zero.props->paint = 0;
    para.runs.push_back(zero);
    model::Run anchored;
    Item inside = box(1, {});
    inside.appearance.stroke = Stroke{swatch_fill(3)};
    anchored.special = AnchoredObject{inside};
    para.runs.push_back(anchored);
    Table table;
    Cell cell;
    cell.props.fill = Paint{Gradient{GradientKind::Linear, 0, {GradientStop{0, SwatchRef{3}}}}};
    cell.paragraphs.push_back(para);
    table.cells.push_back(cell);
    BlockList blocks{para, table};

    remap_block_swatches(blocks, [](std::uint64_t id) { return id == 3 ? std::uint64_t{10} : id; });
    const Para& mapped = std::get<Para>(blocks[0]);
    EXPECT_EQ(mapped.runs[0].props->paint, 11u);
    EXPECT_EQ(mapped.runs[1].props->paint, 0u);
    EXPECT_EQ(std::get<AnchoredObject>(*mapped.runs[2].special).item->appearance.stroke->paint,
              swatch_fill(10));
    const Cell& c = std::get<Table>(blocks[1]).cells[0];
    EXPECT_EQ(std::get<Gradient>(*c.props.fill).stops[0].color, ColorRef{SwatchRef{10}});
    EXPECT_EQ(c.paragraphs[0].runs[0].props->paint, 11u);

    // A mapped id whose paint would not fit in 32 bits becomes the default colour.
    remap_block_swatches(blocks, [](std::uint64_t) { return std::uint64_t{0xFFFFFFFF}; });
    EXPECT_EQ(std::get<Para>(blocks[0]).runs[0].props->paint, 0u);
}

}  // namespace
}  // namespace layout::model
