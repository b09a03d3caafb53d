#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/idml/idml_story_writer.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/model/item.hpp"
#include "layout/model/story_text.hpp"
#include "layout/samples/sample_document.hpp"

namespace layout::idml {
namespace {

using namespace layout::model;
using testing::corpus_folder;
using testing::read_file;

struct CorpusCase {
    const char* file;
    std::size_t pages;
    std::size_t stories;
    const char* longest_story_starts;  // empty when the file has no story
};

// Counted from the packages' own XML: Page elements of the spreads, distinct ParentStory values of frames.
const CorpusCase kCorpus[] = {
    {"2articles-1photo.idml", 1, 5, "Lorem ipsum dolor sit amet"},
    {"4-pages-layers-with-guides.idml", 4, 4, "Lorem ipsum dolor sit amet"},
    {"4-pages.idml", 4, 4, "Lorem ipsum dolor sit amet"},
    {"interview.idml", 1, 12, "Stanislas Guerra. Quels sont"},
    {"magazineA-template.idml", 1, 0, ""},
    {"page-9modules.idml", 1, 1, "HEADLINE"},
};

Document read_or_fail(std::vector<std::byte> bytes) {
    auto document = read_idml(std::move(bytes));
    EXPECT_TRUE(document.has_value()) << idml_error_text(document.error());
    return document ? std::move(*document) : Document{};
}

Document export_and_read(const Document& document) {
    auto bytes = write_idml(document);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? read_or_fail(std::move(*bytes)) : Document{};
}

void collect_boxes(const std::vector<Item>& items, std::vector<Rect>& out) {
    for (const Item& item : items) {
        out.push_back(item.transform.apply(item.bounds));
        if (const auto* group = as_group(item)) collect_boxes(group->items, out);
    }
}

// Every item's box in its page's coordinates, page by page, then the template sides.
std::vector<std::vector<Rect>> page_boxes(const Document& document) {
    std::vector<std::vector<Rect>> pages;
    auto add = [&](const ItemList& items) { collect_boxes(*items, pages.emplace_back()); };
    for (const Page& page : document.pages) add(page.items);
    for (const Master& master : document.masters) {
        add(master.left.items);
        add(master.right.items);
    }
    return pages;
}

// The kinds of every page's items, then of the template sides.
std::vector<std::string> page_kinds(const Document& document) {
    std::vector<std::string> kinds;
    for (const Page& page : document.pages) kinds.push_back(item_kinds(*page.items));
    for (const Master& master : document.masters) {
        kinds.push_back(item_kinds(*master.left.items));
        kinds.push_back(item_kinds(*master.right.items));
    }
    return kinds;
}

void expect_same_boxes(const Document& expected, const Document& actual) {
    const auto a = page_boxes(expected);
    const auto b = page_boxes(actual);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(page_kinds(expected), page_kinds(actual));
    for (std::size_t p = 0; p < a.size(); ++p) {
        ASSERT_EQ(a[p].size(), b[p].size()) << "page " << p;
        for (std::size_t i = 0; i < a[p].size(); ++i) {
            const Rect& x = a[p][i];
            const Rect& y = b[p][i];
            EXPECT_TRUE(std::abs(x.x0 - y.x0) < 0.01 && std::abs(x.y0 - y.y0) < 0.01 &&
                        std::abs(x.x1 - y.x1) < 0.01 && std::abs(x.y1 - y.y1) < 0.01)
                << "page " << p << " item " << i << ": " << x.x0 << " " << x.y0 << " " << x.x1 << " " << x.y1
                << " became " << y.x0 << " " << y.y0 << " " << y.x1 << " " << y.y1;
        }
    }
}

#define SKIP_WITHOUT_CORPUS() \
    if (!std::filesystem::exists(corpus_folder())) GTEST_SKIP() << "no corpus at " << corpus_folder()

TEST(IdmlCorpus, EveryPackageReadsWithItsPagesStoriesAndText) {
    SKIP_WITHOUT_CORPUS();
    for (const CorpusCase& c : kCorpus) {
        SCOPED_TRACE(c.file);
        auto document = read_idml(read_file(corpus_folder() / c.file));
        ASSERT_TRUE(document.has_value()) << layout::model::idml_error_text(document.error());
        EXPECT_EQ(document->pages.size(), c.pages);
        EXPECT_EQ(document->stories.size(), c.stories);
        std::string longest;
        for (const auto& story : document->stories) {
            std::string text = layout::model::story_text_lines(story->blocks);
            if (text.size() > longest.size()) longest = std::move(text);
        }
        EXPECT_TRUE(longest.starts_with(c.longest_story_starts)) << longest.substr(0, 80);
        for (const auto& story : document->stories) EXPECT_LT(story->id, document->next_id);
    }
}

TEST(IdmlCorpus, WrittenAndReadAgainEveryItemKeepsItsPlaceOnItsPage) {
    SKIP_WITHOUT_CORPUS();
    for (const CorpusCase& c : kCorpus) {
        SCOPED_TRACE(c.file);
        const Document first = read_or_fail(read_file(corpus_folder() / c.file));
        expect_same_boxes(first, export_and_read(first));
        const auto check = check_idml_round_trip(first);
        EXPECT_TRUE(check.has_value()) << check.error();
    }
}

// The packages' rectangles made for a picture that have none are picture frames, and stay picture frames
// in their places through our IDML.
TEST(IdmlCorpus, FramesWaitingForAPictureStayPictureFrames) {
    SKIP_WITHOUT_CORPUS();
    const struct {
        const char* file;
        std::size_t frames;  // counted from the spreads: GraphicType rectangles without a picture
    } cases[] = {
        {"4-pages.idml", 4},
        {"4-pages-layers-with-guides.idml", 4},
        {"page-9modules.idml", 9},
        {"interview.idml", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Document first = read_or_fail(read_file(corpus_folder() / c.file));
        const auto frames = testing::empty_picture_frames(first);
        EXPECT_EQ(frames.size(), c.frames);
        EXPECT_TRUE(testing::same_page_boxes(testing::empty_picture_frames(export_and_read(first)), frames));
    }
}

// The same pages with GeometricBounds moved to start at 0 0 and ItemTransform moved the other way, so each
// page stands where it stood in the spread.
std::string pages_from_origin(const std::string& part) {
    static const std::regex page(R"(<Page [^>]*>)");
    static const std::regex bounds(R"#(GeometricBounds="([^"]*)")#");
    static const std::regex transform(R"#(ItemTransform="([^"]*)")#");
    std::string out;
    auto last = part.cbegin();
    for (auto it = std::sregex_iterator(part.begin(), part.end(), page); it != std::sregex_iterator(); ++it) {
        std::string element = it->str();
        std::smatch b, t;
        if (std::regex_search(element, b, bounds) && std::regex_search(element, t, transform)) {
            double top, left, bottom, right, m[6];
            std::istringstream(b[1].str()) >> top >> left >> bottom >> right;
            std::istringstream in(t[1].str());
            for (double& v : m) in >> v;
            const double e = m[0] * left + m[2] * top + m[4];
            const double f = m[1] * left + m[3] * top + m[5];
            element = std::regex_replace(element, bounds,
                                         "GeometricBounds=\"0 0 " + std::to_string(bottom - top) + " " +
                                             std::to_string(right - left) + "\"");
            element =
                std::regex_replace(element, transform,
                                   "ItemTransform=\"" + std::to_string(m[0]) + " " + std::to_string(m[1]) +
                                       " " + std::to_string(m[2]) + " " + std::to_string(m[3]) + " " +
                                       std::to_string(e) + " " + std::to_string(f) + "\"");
        }
        out.append(last, part.cbegin() + it->position());
        out += element;
        last = part.cbegin() + it->position() + it->length();
    }
    out.append(last, part.cend());
    return out;
}

// interview.idml's pages start at -19.84 from the top, page-9modules' at 11.34: their items lie where
// the same pages measured from 0 0 put them.
TEST(IdmlCorpus, ItemsArePlacedFromTheTopLeftCornerOfTheirPage) {
    SKIP_WITHOUT_CORPUS();
    for (const char* file : {"interview.idml", "page-9modules.idml"}) {
        SCOPED_TRACE(file);
        const std::vector<std::byte> bytes = read_file(corpus_folder() / file);
        auto parts = testing::parts_of(bytes);
        bool moved = false;
        for (auto& [name, text] : parts) {
            if (!name.starts_with("Spreads/") && !name.starts_with("MasterSpreads/")) continue;
            const std::string normal = pages_from_origin(text);
            moved = moved || normal != text;
            text = normal;
        }
        ASSERT_TRUE(moved);
        const Document original = read_or_fail(bytes);
        const Document normalised = read_or_fail(testing::zip_of(parts));
        expect_same_boxes(normalised, original);
        // Something of the original's page stands at its top edge, not 19.84 or 11.34 points from it.
        double top = 1e9;
        const auto boxes = page_boxes(original);
        for (const Rect& box : boxes.front()) top = std::min(top, box.y0);
        EXPECT_LT(std::abs(top), 60.0);
    }
}

struct Resources {
    std::vector<Swatch> swatches;
    StyleList<ParagraphStyle> paragraph_styles;
    StyleList<CharacterStyle> character_styles;
    StyleList<ParaExtras> extras;
    std::string written_styles;  // the settings as far as IDML writes them: lengths to four decimals
    std::vector<std::pair<std::string, std::optional<std::string>>> pictures;  // name and link, frame order
};

void collect_pictures(const Document& document, const std::vector<Item>& items, Resources& out) {
    for (const Item& item : items) {
        if (const auto* group = as_group(item)) collect_pictures(document, group->items, out);
        const auto* frame = as_image_frame(item);
        if (!frame || !frame->asset) continue;
        for (const PictureAsset& asset : document.assets) {
            if (asset.id == *frame->asset) out.pictures.emplace_back(asset.name, asset.source);
        }
    }
}

Resources resources_of(const Document& document) {
    Resources out{document.swatches.swatches,
                  document.styles.sheet.paragraph_styles,
                  document.styles.sheet.character_styles,
                  document.styles.paragraph_extras,
                  idml_styles_body(document),
                  {}};
    for (const Page& page : document.pages) collect_pictures(document, *page.items, out);
    for (const Master& master : document.masters) {
        collect_pictures(document, *master.left.items, out);
        collect_pictures(document, *master.right.items, out);
    }
    return out;
}

void expect_same_resources(const Resources& a, const Resources& b) {
    ASSERT_EQ(a.swatches.size(), b.swatches.size());
    for (std::size_t i = 0; i < a.swatches.size(); ++i) {
        EXPECT_EQ(a.swatches[i].name, b.swatches[i].name) << i;
        EXPECT_EQ(a.swatches[i].id, b.swatches[i].id) << a.swatches[i].name;
        EXPECT_TRUE(eq_color(a.swatches[i].color, b.swatches[i].color)) << a.swatches[i].name;
    }
    auto links = [](const auto& styles) {
        std::vector<std::string> out;
        for (const auto& style : styles) {
            out.push_back(style.id + " / " + style.name + " / " + style.based_on.value_or("-") + " / " +
                          style.next.value_or("-"));
        }
        return out;
    };
    EXPECT_EQ(links(a.paragraph_styles), links(b.paragraph_styles));
    EXPECT_EQ(links(a.character_styles), links(b.character_styles));
    EXPECT_EQ(a.written_styles, b.written_styles);
    EXPECT_EQ(a.extras, b.extras);
    EXPECT_EQ(a.pictures, b.pictures);
}

TEST(IdmlCorpus, ImportExportImportKeepsSwatchesStylesAndPictures) {
    SKIP_WITHOUT_CORPUS();
    for (const CorpusCase& c : kCorpus) {
        SCOPED_TRACE(c.file);
        const Document first = read_or_fail(read_file(corpus_folder() / c.file));
        const Resources expected = resources_of(first);
        const Document second = export_and_read(first);
        expect_same_resources(expected, resources_of(second));
        expect_same_resources(expected, resources_of(export_and_read(second)));
    }
}

TEST(IdmlCorpus, TemplatesKeepSwatchesStylesAndPicturesOverRoundTrips) {
    for (std::size_t i = 0; i < layout::samples::kSampleCount; ++i) {
        SCOPED_TRACE(layout::samples::sample_ids[i]);
        const Document first = export_and_read(layout::samples::build_sample_document(i).layout);
        const Document second = export_and_read(first);
        expect_same_resources(resources_of(first), resources_of(second));
        // Our own settings are written exactly enough to come back unchanged.
        EXPECT_EQ(first.styles.sheet.paragraph_styles, second.styles.sheet.paragraph_styles);
        EXPECT_EQ(first.styles.sheet.character_styles, second.styles.sheet.character_styles);
    }
}

// The nine modules of the grid, each at its place on the page as the package's spread puts it.
TEST(IdmlCorpus, TheNineModulesLieOnThePageWhereTheSpreadPutsThem) {
    SKIP_WITHOUT_CORPUS();
    const Document document = read_or_fail(read_file(corpus_folder() / "page-9modules.idml"));
    ASSERT_EQ(document.pages.size(), 1u);
    const struct {
        const char* name;
        Rect box;
    } modules[] = {
        {"module#1", {22.68, 51.02, 572.60, 215.43}},    {"module#4", {394.02, 218.53, 572.60, 382.94}},
        {"module#5", {208.35, 218.54, 386.93, 550.19}},  {"module#6", {22.68, 218.53, 201.26, 382.94}},
        {"module#7", {394.02, 386.03, 572.60, 550.44}},  {"module#9", {22.68, 386.03, 201.26, 550.44}},
        {"module#10", {22.68, 553.54, 201.26, 717.95}},  {"module#11", {208.35, 553.54, 386.93, 717.95}},
        {"module#12", {394.02, 553.54, 572.60, 717.95}},
    };
    const std::vector<Item>& items = *document.pages[0].items;
    for (const auto& module : modules) {
        const auto found = std::ranges::find(items, std::string(module.name), &Item::name);
        ASSERT_NE(found, items.end()) << module.name;
        EXPECT_FALSE(found->hidden) << module.name;
        const Rect box = found->transform.apply(found->bounds);
        EXPECT_TRUE(std::abs(box.x0 - module.box.x0) < 0.02 && std::abs(box.y0 - module.box.y0) < 0.02 &&
                    std::abs(box.x1 - module.box.x1) < 0.02 && std::abs(box.y1 - module.box.y1) < 0.02)
            << module.name << ": " << box.x0 << " " << box.y0 << " " << box.x1 << " " << box.y1;
    }
    EXPECT_NEAR(document.setup.height, 782.36 - 11.34, 0.01);
}

TEST(IdmlCorpus, APagesRulerGuidesComeWithIt) {
    SKIP_WITHOUT_CORPUS();
    const Document document = read_or_fail(read_file(corpus_folder() / "4-pages-layers-with-guides.idml"));
    const auto with_guides =
        std::ranges::find_if(document.pages, [](const Page& p) { return !p.guides.empty(); });
    ASSERT_NE(with_guides, document.pages.end());
    const std::vector<Guide>& guides = with_guides->guides;
    EXPECT_EQ(guides.size(), 16u);
    EXPECT_EQ(std::ranges::count(guides, true, &Guide::vertical), 10);
    const auto has = [&](double at, bool vertical) {
        return std::ranges::any_of(
            guides, [&](const Guide& g) { return g.vertical == vertical && std::abs(g.at - at) < 0.01; });
    };
    EXPECT_TRUE(has(51.02, true));
    EXPECT_TRUE(has(566.93, true));
    EXPECT_TRUE(has(202.20, false));
    EXPECT_TRUE(has(759.69, false));
}

// A linked picture that is not in the package comes back as a picture frame with its link.
TEST(IdmlCorpus, LinkedPicturesWithoutBytesStayPictureFrames) {
    SKIP_WITHOUT_CORPUS();
    const Document first = read_or_fail(read_file(corpus_folder() / "2articles-1photo.idml"));
    const Resources resources = resources_of(first);
    ASSERT_FALSE(resources.pictures.empty());
    EXPECT_TRUE(resources.pictures.front().second.has_value());
}

}  // namespace
}  // namespace layout::idml
