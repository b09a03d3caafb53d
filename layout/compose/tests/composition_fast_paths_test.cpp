// The fast paths of story composition (paragraphs prepared ahead on worker threads with breaks chosen
// ahead, cached expansions, shared cached lines) must give exactly what a plain pass gives.

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "layout/compose/compose_story.hpp"
#include "layout/compose/document_composition.hpp"
#include "layout/compose/gathered_story.hpp"
#include "layout/compose/paragraph_preparation.hpp"
#include "layout/compose/tests/document_fixtures.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/pages.hpp"
#include "layout/model/text_edit.hpp"
#include "text_engine/font_collection.hpp"

namespace layout::compose {
namespace {

using model::Id;

constexpr Id kStory = 7;

std::string words(std::size_t n, std::size_t seed) {
    static const char* list[] = {"quiet",  "river", "stone",         "lantern", "harbour", "meadow",
                                 "copper", "of",    "extraordinary", "window",  "a",       "unbelievably",
                                 "and",    "to",    "hyphenation"};
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += list[(i * 7 + seed * 3 + i / 5) % 15];
    }
    return out;
}

model::Item text_frame(Id id, model::Rect bounds, std::uint16_t columns) {
    model::Item item;
    item.id = id;
    item.kind =
        model::TextFrame{kStory, columns, 12.0, model::VerticalAlign::Top, false, false, std::nullopt};
    item.bounds = bounds;
    return item;
}

constexpr double kMixedWidths[] = {300, 220, 300, 380};

// Enough paragraphs for several batches prepared ahead, in frames of three widths by default (so breaks
// chosen for one width are wrong in the others), one frame with two columns, with justified, hyphenated,
// drop-capped and kept paragraphs.
model::Document mixed_document(std::size_t paragraphs, std::span<const double> widths = kMixedWidths) {
    model::Document doc;
    model::Story story;
    story.id = kStory;
    for (std::size_t p = 0; p < 12; ++p) {
        model::Page page;
        const double w = widths[p % widths.size()];
        page.items = model::ItemList(
            std::vector<model::Item>{text_frame(100 + p, {20, 20, 20 + w, 320}, p == 5 ? 2 : 1)});
        doc.pages.push_back(std::move(page));
        story.frames.push_back(100 + p);
    }
    for (std::size_t i = 0; i < paragraphs; ++i) {
        model::Para para = model::new_paragraph(std::nullopt, words(20 + (i * 13) % 70, i));
        para.runs.front().props->size = 9.0f + static_cast<float>(i % 3);
        para.runs.front().props->font = model::FontRequest{"Liberation Serif", 400, false, 100};
        if (i % 2 == 0) para.props->align = model::Align::justify(model::AlignKind::Left);
        if (i % 3 == 0) para.props->hyphenation = model::Hyphenation{true, 5, 2, 2, 3, false, 50.0f};
        if (i % 17 == 4) para.props->drop_cap = model::DropCap{3, 1};
        if (i % 11 == 6) para.props->keep = model::Keep{1, false, 2, 2};
        story.blocks.emplace_back(std::move(para));
    }
    doc.stories.push_back(base::Cow<model::Story>(std::move(story)));
    return doc;
}

ComposedStory compose(LayoutContext& context, const model::Document& doc) {
    const model::Story* story = model::find_story(doc, kStory);
    return compose_story(context, doc, CompositionJob{}, kStory, std::nullopt,
                         story_chain_frames(doc, *story));
}

void put(std::string& out, float v) {
    char buffer[32];
    buffer[0] = ' ';
    const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, v, std::chars_format::hex).ptr;
    out.append(buffer, end);
}

void put(std::string& out, std::uint64_t v) {
    out += ' ';
    out += std::to_string(v);
}

// Every value of every line, floats exactly, fonts by face; with a page, only the lines up to it.
std::string describe(const ComposedStory& story, std::optional<std::uint64_t> through_page = std::nullopt) {
    std::string out;
    for (const StoryLine& entry : story.lines) {
        if (through_page && (entry.chain_frame >= story.frames.size() ||
                             story.frames[entry.chain_frame].page_index > *through_page))
            continue;
        const text_engine::ComposedLine& line = entry.line;
        out += "line";
        for (std::uint64_t v :
             std::initializer_list<std::uint64_t>{entry.block, entry.chain_frame, line.paragraph, line.start,
                                                  line.end, line.next_start, line.frame, line.column})
            put(out, v);
        for (float v : {line.x, line.width, line.baseline, line.ascent, line.descent, line.ratio})
            put(out, v);
        put(out, std::uint64_t{line.hyphenated});
        for (const LinkRange& link : entry.link_ranges()) {
            out += " link";
            put(out, link.start);
            put(out, link.end);
            if (const auto* url = std::get_if<model::UrlLink>(&link.link))
                out += " " + url->url;
            else
                put(out, std::get<model::PageLink>(link.link).index);
        }
        for (const auto& run : line.glyph_runs) {
            out += "\n run";
            put(out, run.font ? run.font->source_id : 0);
            put(out, run.style);
            put(out, run.size);
            for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
                const auto& g = run.glyphs[i];
                put(out, std::uint64_t{g.cluster});
                put(out, std::uint64_t{g.glyph});
                put(out, g.x);
                put(out, text_engine::glyph_y(line, run, i));
                put(out, g.advance);
            }
        }
        for (const auto& c : text_engine::line_clusters(line)) {
            put(out, std::uint64_t{c.start});
            put(out, c.x0);
            put(out, c.x1);
        }
        for (const auto& d : line.decorations) {
            put(out, d.x0);
            put(out, text_engine::decoration_y(line, d));
        }
        out += '\n';
    }
    if (through_page) return out;
    for (const auto& p : story.placements) {
        put(out, p.placed);
        put(out, p.page_index);
        put(out, static_cast<float>(p.y));
    }
    for (const auto& f : story.frames) put(out, static_cast<float>(f.content_bottom));
    out += story.overset ? " overset" : " fits";
    out += story.lines_in_frame_order ? " in frame order" : " out of frame order";
    for (const auto& run : story.numbered_elsewhere)
        for (std::uint64_t v : {run.line_begin, run.line_end, run.first_block, run.last_block}) put(out, v);
    for (const auto& object : story.inline_objects) {
        out += "\nobject";
        for (std::uint64_t v : {object.item.id, object.frame, object.block, object.anchor}) put(out, v);
        for (double v : object.transform) put(out, static_cast<float>(v));
    }
    for (const auto& note : story.footnote_refs) {
        out += "\nnote " + note.text;
        for (std::uint64_t v : {note.block, note.offset, std::uint64_t{note.number}}) put(out, v);
    }
    for (const auto& text : story.texts) out += "\n" + *text;
    return out;
}

// Empty when equal, else the first line where they differ.
std::string first_difference(const std::string& a, const std::string& b) {
    std::size_t line = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t ea = a.find('\n', from);
        const std::size_t eb = b.find('\n', from);
        const std::string la = a.substr(from, ea == std::string::npos ? std::string::npos : ea - from);
        const std::string lb = b.substr(from, eb == std::string::npos ? std::string::npos : eb - from);
        if (la != lb || ea != eb)
            return "line " + std::to_string(line) + ":\n" + la.substr(0, 300) + "\n" + lb.substr(0, 300);
        if (ea == std::string::npos) return {};
        from = ea + 1;
        ++line;
    }
}

// A composition on one thread with nothing cached: the plain pass.
std::string plain(const model::Document& doc) {
    const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    LayoutContext fresh(text_engine::scan_system_fonts());
    return describe(compose(fresh, doc));
}

TEST(CompositionFastPaths, PreparingAheadOnWorkerThreadsGivesThePlainResult) {
    if (preparation_concurrency() < 2) GTEST_SKIP() << "one thread only";
    // In frames all alike the breaks chosen ahead hold everywhere, and are taken as they are; so are the
    // lines' contents made ahead.
    const double alike[] = {300};
    struct Case {
        const char* name;
        std::span<const double> widths;
        bool lines_built_ahead;
    } cases[] = {{"frames of three widths", kMixedWidths, false},
                 {"frames all alike", alike, false},
                 {"frames of three widths, lines made ahead", kMixedWidths, true},
                 {"frames all alike, lines made ahead", alike, true}};
    for (const auto& c : cases) {
        const model::Document doc = mixed_document(260, c.widths);
        LayoutContext& context = testing::clean_context();
        context.build_lines_ahead = c.lines_built_ahead;
        const ComposedStory story = compose(context, doc);
        context.build_lines_ahead = false;
        ASSERT_GT(story.lines.size(), 200u) << c.name;
        EXPECT_TRUE(story.overset) << c.name;
        EXPECT_EQ(first_difference(describe(story), plain(doc)), "") << c.name;
    }
}

TEST(CompositionFastPaths, AFirstCompositionExpandedOnAllCoresGivesThePlainResult) {
    if (preparation_concurrency() < 2) GTEST_SKIP() << "one thread only";
    // Long enough that its blocks are expanded ahead; a list and a note early on number themselves and
    // every block after them as on one thread.
    model::Document doc = mixed_document(600);
    model::Story* story = model::find_story_mut(doc, kStory);
    for (const std::size_t i : {3, 4, 5})
        std::get<model::Para>(story->blocks.make_mut(i)).list = model::List{model::Numbered{}, 0, 18.0};
    model::Run note;
    note.special = model::Footnote{"A note."};
    std::get<model::Para>(story->blocks.make_mut(7)).runs.push_back(std::move(note));
    LayoutContext& context = testing::clean_context();
    context.build_lines_ahead = true;
    const ComposedStory composed = compose(context, doc);
    context.build_lines_ahead = false;
    ASSERT_EQ(composed.footnote_refs.size(), 1u);
    EXPECT_EQ(first_difference(describe(composed), plain(doc)), "");
}

TEST(CompositionFastPaths, TheWorkersWordShapesGoWhenADocumentIsComposedAndComeBackTheSame) {
    if (preparation_concurrency() < 2) GTEST_SKIP() << "one thread only";
    const model::Document doc = mixed_document(260, kMixedWidths);
    LayoutContext& context = testing::clean_context();
    const auto story_of = [](const std::vector<ComposedStory>& stories) {
        for (const ComposedStory& story : stories)
            if (story.story_id == kStory) return describe(story);
        return std::string();
    };
    const std::string expected = plain(doc);
    for (int round = 0; round < 2; ++round) {
        context.stories.clear();  // so that every paragraph is prepared again
        const std::string composed = story_of(compose_document(context, doc, CompositionJob{}));
        EXPECT_FALSE(context.worker_fonts) << round;
        EXPECT_EQ(first_difference(composed, expected), "") << round;
    }
}

TEST(CompositionFastPaths, RecomposingAfterEditsGivesThePlainResult) {
    model::Document doc = mixed_document(90);
    LayoutContext& context = testing::clean_context();
    compose(context, doc);
    struct Edit {
        const char* name;
        std::size_t block;
        int kind;  // 0 one more character, 1 new text, 2 new drop cap, 3 style set changed, 4 text linked
    };
    const Edit edits[] = {{"one character", 40, 0}, {"longer text", 12, 1}, {"drop cap", 3, 2},
                          {"first block", 0, 0},    {"styles", 0, 3},       {"last block", 89, 1},
                          {"link", 20, 4},          {"other link", 20, 5}};
    for (const Edit& edit : edits) {
        model::Document changed = doc;
        model::Story* story = model::find_story_mut(changed, kStory);
        auto& para = std::get<model::Para>(story->blocks.make_mut(edit.block));
        if (edit.kind == 0) para.runs.front().text.insert(para.runs.front().text.size() / 2, "x");
        if (edit.kind == 1) para.runs.front().text = words(140, edit.block + 5);
        if (edit.kind == 2) para.props->drop_cap = model::DropCap{2, 2};
        if (edit.kind == 4) para.runs.front().link = model::Link{model::UrlLink{"https://folvane.example"}};
        if (edit.kind == 5) para.runs.front().link = model::Link{model::PageLink{2}};
        if (edit.kind == 3) {
            model::ParagraphStyle style;
            style.id = "Body";
            style.name = "Body";
            style.props.paragraph.space_after = 6.0f;
            changed.styles.sheet.paragraph_styles.push_back(style);
            for (auto& block : story->blocks.make_mut_all()) std::get<model::Para>(block).style = "Body";
        }
        const ComposedStory incremental = compose(context, changed);
        EXPECT_EQ(first_difference(describe(incremental), plain(changed)), "") << edit.name;
        doc = changed;
    }
}

// At the end of the text that fits, an edit moves a paragraph's lines out of the frames or into them,
// so a block gains or loses all its lines while no block is added or removed.
TEST(CompositionFastPaths, ABlockThatGainsOrLosesAllItsLinesGivesThePlainResult) {
    model::Document doc = mixed_document(200);
    LayoutContext& context = testing::clean_context();
    const ComposedStory first = compose(context, doc);
    ASSERT_TRUE(first.overset);
    std::size_t last_placed = 0;
    for (const StoryLine& line : first.lines) last_placed = std::max<std::size_t>(last_placed, line.block);
    ASSERT_GT(last_placed, 2u);
    struct Edit {
        const char* name;
        std::size_t block;
        std::size_t words;
    } edits[] = {
        {"the last paragraph that fits pushed out by a longer one before it", last_placed - 1, 400},
        {"the paragraph before made short again, so it comes back", last_placed - 1, 3},
        {"the first paragraph past the frames typed into", last_placed + 1, 60},
    };
    for (const Edit& edit : edits) {
        model::Story* story = model::find_story_mut(doc, kStory);
        std::get<model::Para>(story->blocks.make_mut(edit.block)).runs.front().text =
            words(edit.words, edit.block);
        const ComposedStory incremental = compose(context, doc);
        EXPECT_EQ(first_difference(describe(incremental), plain(doc)), "") << edit.name;
    }
}

// Long enough that the blocks are compared with the cached ones on several threads; a few paragraphs hold
// inline objects and footnotes, whose results come from the cached expansions.
model::Document long_document() {
    model::Document doc = mixed_document(800);
    model::Story* story = model::find_story_mut(doc, kStory);
    for (std::size_t i = 3; i < 800; i += 97) {
        auto& para = std::get<model::Para>(story->blocks.make_mut(i));
        model::Run note;
        note.special = model::Footnote{"Note " + std::to_string(i) + "."};
        para.runs.push_back(std::move(note));
        if (i % 2 == 1) {
            model::Item picture;
            picture.id = 5000 + i;
            picture.kind = model::ImageFrame{};
            picture.bounds = {0, 0, 12, 9};
            model::Run object;
            object.special = model::AnchoredObject{picture};
            para.runs.push_back(std::move(object));
        }
    }
    return doc;
}

TEST(CompositionFastPaths, SwitchingBetweenLongVersionsGivesThePlainResult) {
    const model::Document original = long_document();
    const std::string unedited = plain(original);
    LayoutContext& context = testing::clean_context();
    const ComposedStory first = compose(context, original);
    ASSERT_TRUE(first.placements[120].placed);
    ASSERT_FALSE(first.placements[700].placed);
    ASSERT_FALSE(first.inline_objects.empty());
    ASSERT_FALSE(first.footnote_refs.empty());
    // Edits near the start, deep in the frames and past them; every version is composed twice in a row, and
    // the original comes back in between, as when undoing.
    for (const std::size_t block : {2u, 120u, 700u}) {
        model::Document edited = original;
        auto& para = std::get<model::Para>(model::find_story_mut(edited, kStory)->blocks.make_mut(block));
        para.runs.front().text.insert(para.runs.front().text.size() / 2, "x");
        const std::string expected = plain(edited);
        EXPECT_EQ(first_difference(describe(compose(context, edited)), expected), "") << block;
        EXPECT_EQ(first_difference(describe(compose(context, edited)), expected), "") << block;
        EXPECT_EQ(first_difference(describe(compose(context, original)), unedited), "") << block;
    }
}

TEST(CompositionFastPaths, ResultsShareCachedLinesAndNeverSeeVerticalAlignmentInTheCache) {
    model::Document doc = mixed_document(30);
    auto& frame_item = doc.pages.make_mut(0).items.make_mut()[0];
    std::get<model::TextFrame>(frame_item.kind).vertical = model::VerticalAlign::Bottom;
    LayoutContext& context = testing::clean_context();
    const ComposedStory first = compose(context, doc);
    const ComposedStory second = compose(context, doc);
    ASSERT_FALSE(first.lines.empty());
    // Lines of blocks outside the aligned frame are the cached ones themselves.
    ASSERT_NE(first.lines.back().chain_frame, 0u);
    EXPECT_EQ(&first.lines.back(), &second.lines.back());
    // Aligned lines moved once, not again on each reuse.
    EXPECT_EQ(first_difference(describe(first), describe(second)), "");
    EXPECT_EQ(first_difference(describe(second), plain(doc)), "");
}

// A book's chain: pages of one frame each, all alike but the first, which is narrower. Body paragraphs
// are justified and hyphenated with widow and orphan control; some are headings kept with the next, some
// numbered.
model::Document book_document(std::size_t pages, std::size_t paragraphs) {
    model::Document doc;
    model::ParagraphStyle heading;
    heading.id = "Heading";
    heading.name = "Heading";
    heading.props.paragraph.space_before = 14.0f;
    heading.props.paragraph.space_after = 4.0f;
    heading.props.paragraph.keep = model::Keep{1, true, 0, 0};
    heading.props.character.size = 15.0f;
    doc.styles.sheet.paragraph_styles.push_back(heading);
    model::Story story;
    story.id = kStory;
    for (std::size_t p = 0; p < pages; ++p) {
        model::Page page;
        const double right = p == 0 ? 240 : 300;
        page.items = model::ItemList(std::vector<model::Item>{text_frame(100 + p, {20, 20, right, 120}, 1)});
        doc.pages.push_back(std::move(page));
        story.frames.push_back(100 + p);
    }
    for (std::size_t i = 0; i < paragraphs; ++i) {
        model::Para para = model::new_paragraph(std::nullopt, words(6 + (i * 29) % 26, i));
        para.runs.front().props->font = model::FontRequest{"Liberation Serif", 400, false, 100};
        para.props->align = model::Align::justify(model::AlignKind::Left);
        para.props->hyphenation = model::Hyphenation{true, 5, 2, 2, 3, false, 50.0f};
        para.props->keep = model::Keep{0, false, 2, 2};
        para.props->indent_first = 12.0f;
        if (i % 9 == 4) para.style = "Heading";
        // Short numbered lists, whose numbers an edit before them may change.
        if (i % 9 == 6 || i % 9 == 7) para.list = model::List{model::Numbered{}, 0, 18.0};
        story.blocks.emplace_back(std::move(para));
    }
    doc.stories.push_back(base::Cow<model::Story>(std::move(story)));
    return doc;
}

// One random edit as typing makes it: characters typed or deleted, Return, a paragraph joined to the one
// before, a paragraph's style changed, three paragraphs pasted, or a selection across paragraphs
// deleted.
std::string random_edit(model::Story& story, std::mt19937& random) {
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const std::size_t b = pick(story.blocks.size());
    auto& para = std::get<model::Para>(story.blocks.make_mut(b));
    std::string& text = para.runs.front().text;
    const std::size_t at = pick(text.size() + 1);
    switch (pick(8)) {
        case 6: {
            model::Para tail = para;
            tail.runs.front().text = text.substr(at);
            text.erase(at);
            text += words(5, b);
            const auto after = story.blocks.begin() + static_cast<std::ptrdiff_t>(b + 1);
            std::vector<model::Block> pasted;
            for (std::size_t k = 0; k < 2; ++k) {
                model::Para line = tail;
                line.runs.front().text = words(8 + 11 * k, b + k);
                pasted.emplace_back(std::move(line));
            }
            tail.runs.front().text = words(3, b) + tail.runs.front().text;
            pasted.emplace_back(std::move(tail));
            story.blocks.insert(after, pasted.begin(), pasted.end());
            return "three paragraphs pasted in " + std::to_string(b);
        }
        case 7: {
            const std::size_t last = std::min(story.blocks.size() - 1, b + 1 + pick(4));
            if (last == b) return "nothing";
            const std::string& end_text = std::get<model::Para>(story.blocks[last]).runs.front().text;
            const std::string rest = end_text.substr(pick(end_text.size() + 1));
            text.erase(at);
            text += rest;
            story.blocks.erase(story.blocks.begin() + static_cast<std::ptrdiff_t>(b + 1),
                               story.blocks.begin() + static_cast<std::ptrdiff_t>(last + 1));
            return "deleted from " + std::to_string(b) + " to " + std::to_string(last);
        }
        case 0:
            text.insert(at, "x");
            return "typed in " + std::to_string(b);
        case 1:
            text.insert(at, " several more words of text");
            return "words typed in " + std::to_string(b);
        case 2:
            if (text.size() > 1) text.erase(std::min(at, text.size() - 1), 1 + pick(30));
            return "deleted in " + std::to_string(b);
        case 3: {
            model::Para tail = para;
            tail.runs.front().text = text.substr(at);
            text.erase(at);
            story.blocks.insert(story.blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
            return "return in " + std::to_string(b);
        }
        case 4: {
            if (b == 0) return "nothing";
            const std::string joined = text;
            story.blocks.erase(story.blocks.begin() + static_cast<std::ptrdiff_t>(b));
            std::get<model::Para>(story.blocks.make_mut(b - 1)).runs.front().text += joined;
            return "joined " + std::to_string(b);
        }
        default:
            para.style = para.style ? std::nullopt : std::optional<std::string>("Heading");
            return "style of " + std::to_string(b);
    }
}

// A random edit, or now and then the last one taken back as Undo does: the story's blocks as they were,
// sharing their chunks with the blocks after.
std::string random_edit_or_undo(model::Story& story, std::vector<model::BlockList>& undo,
                                std::mt19937& random) {
    if (!undo.empty() && std::uniform_int_distribution<int>(0, 4)(random) == 0) {
        story.blocks = std::move(undo.back());
        undo.pop_back();
        return "undo";
    }
    undo.push_back(story.blocks);
    return random_edit(story, random);
}

TEST(CompositionFastPaths, RandomEditsInABookGiveThePlainResult) {
    model::Document doc = book_document(7, 40);
    LayoutContext& context = testing::clean_context();
    ASSERT_TRUE(compose(context, doc).overset);
    // The plain passes share one context, its story cache emptied before each.
    LayoutContext fresh(text_engine::scan_system_fonts());
    std::mt19937 random(83);
    std::vector<model::BlockList> undo;
    for (int n = 0; n < 200; ++n) {
        const std::string edit = random_edit_or_undo(*model::find_story_mut(doc, kStory), undo, random);
        const ComposedStory incremental = compose(context, doc);
        fresh.stories.clear();
        const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        ASSERT_EQ(first_difference(describe(incremental), describe(compose(fresh, doc))), "")
            << n << ": " << edit;
    }
}

// Results share their records with the cache and with the results before them: none of them changes
// while later edits are composed, and taking the edits back one by one, as undo does, gives each earlier
// result again.
TEST(CompositionFastPaths, EarlierResultsStayAsTheyWereThroughLaterEditsAndTheirUndo) {
    model::Document doc = book_document(7, 40);
    LayoutContext& context = testing::clean_context();
    std::mt19937 random(85);
    struct Kept {
        model::Document doc;
        ComposedStory composed;
        std::string described;
        std::string edit;
    };
    std::vector<Kept> kept;
    for (int n = 0; n < 60; ++n) {
        std::string edit = n == 0 ? "none" : random_edit(*model::find_story_mut(doc, kStory), random);
        ComposedStory composed = compose(context, doc);
        std::string described = describe(composed);
        kept.push_back({doc, std::move(composed), std::move(described), std::move(edit)});
    }
    for (std::size_t n = 0; n < kept.size(); ++n)
        ASSERT_EQ(first_difference(describe(kept[n].composed), kept[n].described), "")
            << "kept result " << n << " after " << kept[n].edit;
    for (std::size_t n = kept.size(); n-- > 0;)
        ASSERT_EQ(first_difference(describe(compose(context, kept[n].doc)), kept[n].described), "")
            << "undone to " << n << " after " << kept[n].edit;
}

// Composition asked only for the pages up to one: those pages are as a full pass lays them, and passes
// that go on in slices, with edits (and Undo) coming before the slices are done or between them, end at
// the full result.
TEST(CompositionFastPaths, CompositionStoppedPastTheNeededPagesGoesOnToThePlainResult) {
    model::Document doc = book_document(45, 300);
    LayoutContext& context = testing::clean_context();
    compose(context, doc);
    LayoutContext fresh(text_engine::scan_system_fonts());
    std::mt19937 random(84);
    std::vector<model::BlockList> undo;
    bool stopped_once = false;
    for (int n = 0; n < 60; ++n) {
        const std::string edit = random_edit_or_undo(*model::find_story_mut(doc, kStory), undo, random);
        const std::uint64_t needed = std::uniform_int_distribution<std::uint64_t>(0, 20)(random);
        context.needed_through_page = needed;
        ComposedStory composed = compose(context, doc);
        fresh.stories.clear();
        ComposedStory full;
        {
            const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
            full = compose(fresh, doc);
        }
        ASSERT_EQ(first_difference(describe(composed, needed), describe(full, needed)), "")
            << n << ": " << edit;
        stopped_once |= composed.deferred_page.has_value();
        // Every other edit, the rest is composed a few pages at a time before the next edit; after some
        // others, a few slices only.
        const int slices = n % 2 == 0 ? 100 : n % 3 == 0 ? 2 : 0;
        for (int slice = 0; slice < slices && composed.deferred_page; ++slice) {
            EXPECT_GT(*composed.deferred_page, needed);
            context.needed_through_page = *composed.deferred_page + 3;
            composed = compose(context, doc);
            ASSERT_EQ(first_difference(describe(composed, *context.needed_through_page),
                                       describe(full, *context.needed_through_page)),
                      "")
                << n << ", slice " << slice << ": " << edit;
        }
        context.needed_through_page.reset();
        if (n % 2 == 0) {
            ASSERT_FALSE(composed.deferred_page) << n;
            ASSERT_EQ(first_difference(describe(composed), describe(full)), "") << n << ": " << edit;
        }
    }
    EXPECT_TRUE(stopped_once);
    // Composed without a limit, an unfinished story is finished.
    const ComposedStory finished = compose(context, doc);
    EXPECT_FALSE(finished.deferred_page);
    EXPECT_EQ(first_difference(describe(finished), plain(doc)), "");
}

// A result gathered in place from the results a flow changed is the one gathered from every result, also
// after edits and Returns whose flow stopped past the needed pages, leaving later lines numbered for the
// blocks they stood for before, and after enough Returns in a row that the runs they added before later
// blocks are written into those blocks.
TEST(CompositionFastPaths, AResultGatheredInPlaceIsTheOneGatheredFromEveryBlock) {
    model::Document doc = book_document(45, 300);
    LayoutContext& context = testing::clean_context();
    compose(context, doc);
    std::mt19937 random(86);
    bool numbered_elsewhere = false;
    // Composed as far as a page no later than `last_needed` asks for, or whole for 0; the difference between
    // the result and the one gathered from every block, none when equal.
    const auto compose_and_compare = [&](std::uint64_t last_needed) {
        context.needed_through_page.reset();
        if (last_needed > 0)
            context.needed_through_page =
                std::uniform_int_distribution<std::uint64_t>(0, last_needed)(random);
        const ComposedStory composed = compose(context, doc);
        numbered_elsewhere |= !composed.numbered_elsewhere.empty();
        StoryCacheEntry entry = context.stories.at(StoryCacheKey{kStory, std::nullopt});
        entry.gathered.reset();
        ComposedStory walked;
        walked.overset = composed.overset;
        std::vector<ChainFrame> frames = entry.built_frames->chain;
        const std::vector<double> bottoms =
            gather_story(walked, entry, model::find_story(doc, kStory)->blocks.size(), frames,
                         entry.built_frames)
                .bottoms();
        for (std::size_t f = 0; f < frames.size(); ++f) frames[f].content_bottom = bottoms[f];
        walked.frames = std::move(frames);
        return first_difference(describe(composed), describe(walked));
    };
    std::vector<model::BlockList> undo;
    for (int n = 0; n < 80; ++n) {
        const std::string edit = random_edit_or_undo(*model::find_story_mut(doc, kStory), undo, random);
        ASSERT_EQ(compose_and_compare(n % 5 != 4 ? 20 : 0), "") << n << ": " << edit;
    }
    for (int n = 0; n < 40; ++n) {
        model::Story& story = *model::find_story_mut(doc, kStory);
        const auto b = std::uniform_int_distribution<std::size_t>(0, 40)(random);
        model::Para tail = std::get<model::Para>(story.blocks[b]);
        std::string& text = std::get<model::Para>(story.blocks.make_mut(b)).runs.front().text;
        tail.runs.front().text = text.substr(text.size() / 2);
        text.erase(text.size() / 2);
        story.blocks.insert(story.blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
        ASSERT_EQ(compose_and_compare(3), "") << "return " << n << " in " << b;
    }
    context.needed_through_page.reset();
    EXPECT_TRUE(numbered_elsewhere);
}

// Slices told that input is waiting stop early, each past the page it reached, and the next goes on from
// there: they take more slices and end at the result of slices left to run their course.
TEST(CompositionFastPaths, SlicesStoppedForWaitingInputGoOnToTheResultOfWholeSlices) {
    model::Document doc = book_document(45, 300);
    model::Document edited = doc;
    model::Story& story = *model::find_story_mut(edited, kStory);
    // A Return early on, which moves every line after it.
    auto& para = std::get<model::Para>(story.blocks.make_mut(3));
    model::Para tail = para;
    tail.runs.front().text = para.runs.front().text.substr(20);
    para.runs.front().text.erase(20);
    story.blocks.insert(story.blocks.begin() + 4, model::Block(std::move(tail)));
    LayoutContext fresh(text_engine::scan_system_fonts());
    ComposedStory full;
    {
        const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        full = compose(fresh, edited);
    }

    // Input waits on every `waiting_every`th ask; 0: never.
    auto slices_to_the_end = [&](int waiting_every) {
        LayoutContext context(text_engine::scan_system_fonts());
        compose(context, doc);
        context.needed_through_page = 1;
        ComposedStory composed = compose(context, edited);
        int asked = 0;
        if (waiting_every > 0) context.input_waiting = [&] { return ++asked % waiting_every == 0; };
        int slices = 0;
        for (; composed.deferred_page && slices < 200; ++slices) {
            const std::uint64_t from = *composed.deferred_page;
            context.needed_through_page = from + 6;
            composed = compose(context, edited);
            if (composed.deferred_page) {
                EXPECT_GT(*composed.deferred_page, from) << waiting_every << ", slice " << slices;
                const std::uint64_t shown = *composed.deferred_page - 1;
                EXPECT_EQ(first_difference(describe(composed, shown), describe(full, shown)), "")
                    << waiting_every << ", slice " << slices;
            }
        }
        EXPECT_EQ(first_difference(describe(composed), describe(full)), "") << waiting_every;
        return slices;
    };
    const int whole = slices_to_the_end(0);
    EXPECT_GT(whole, 3);
    for (const int waiting_every : {1, 3})
        EXPECT_GT(slices_to_the_end(waiting_every), whole) << waiting_every;
}

TEST(CompositionFastPaths, ParagraphsAfterALineAddedMoveTheirLinesUnbroken) {
    model::Document doc = book_document(40, 300);
    LayoutContext& context = testing::clean_context();
    compose(context, doc);
    auto& para = std::get<model::Para>(model::find_story_mut(doc, kStory)->blocks.make_mut(3));
    para.runs.front().text += " and a good many more words typed at its end";
    context.paragraphs_this_pass = 0;
    const ComposedStory edited = compose(context, doc);
    // The edited paragraph, and those in the last two frames, which may break against the chain's end.
    EXPECT_LT(context.paragraphs_this_pass, 30u);
    EXPECT_EQ(first_difference(describe(edited), plain(doc)), "");
}

// Pages added or moved around a story's frames: where the frames keep their order of pages, the lines
// stay as they were and are only kept; where they do not, paragraphs forced onto a next page may land
// elsewhere. Either way the result is the plain one, and so is the story's once the edit is undone.
TEST(CompositionFastPaths, PagesAddedOrMovedAroundTheFramesGiveThePlainResult) {
    struct Case {
        const char* name;
        void (*edit)(model::Document&);
        bool kept;
        bool next_page_starts = true;
        std::size_t paragraphs = 300;  // more than the pages hold
    };
    const Case cases[] = {
        {"a blank page after page 12", [](model::Document& d) { (void)model::insert_pages(d, 12, 1, {}); },
         true},
        {"a blank page after page 12 of a text that fits, no paragraph starting on a next page",
         [](model::Document& d) { (void)model::insert_pages(d, 12, 1, {}); }, true, false, 100},
        {"two blank pages before the first",
         [](model::Document& d) { (void)model::insert_pages(d, std::nullopt, 2, {}); }, true},
        {"a blank page after the last",
         [](model::Document& d) { (void)model::insert_pages(d, d.pages.size() - 1, 1, {}); }, true},
        {"page 5 moved after page 20",
         [](model::Document& d) {
             model::Page page = d.pages[5];
             d.pages.erase(d.pages.begin() + 5);
             d.pages.insert(d.pages.begin() + 20, std::move(page));
         },
         false},
    };
    for (const Case& c : cases) {
        model::Document doc = book_document(40, c.paragraphs);
        auto& blocks = model::find_story_mut(doc, kStory)->blocks;
        for (std::size_t i = 6; c.next_page_starts && i < blocks.size(); i += 11)
            std::get<model::Para>(blocks.make_mut(i)).start = model::ParaStart::NextPage;
        LayoutContext& context = testing::clean_context();
        compose(context, doc);
        const model::Document before = doc;
        c.edit(doc);
        context.paragraphs_this_pass = 0;
        const ComposedStory edited = compose(context, doc);
        EXPECT_EQ(first_difference(describe(edited), plain(doc)), "") << c.name;
        // Kept: the flow lays the paragraphs about the first renumbered frame again, then meets the rest.
        if (c.kept) {
            EXPECT_LT(context.paragraphs_this_pass, 30u) << c.name;
        }
        context.paragraphs_this_pass = 0;
        const ComposedStory undone = compose(context, before);
        EXPECT_EQ(first_difference(describe(undone), plain(before)), "") << c.name << ", undone";
        if (c.kept) {
            EXPECT_LT(context.paragraphs_this_pass, 30u) << c.name << ", undone";
        }
    }
}

void set_start(model::BlockList& blocks, std::size_t b, model::ParaStart at) {
    std::get<model::Para>(blocks.make_mut(b)).start = at;
}

void move_item(model::Document& doc, Id id, double dx, double dy) {
    const Id ids[] = {id};
    model::move_items(doc, ids, dx, dy);
}

constexpr Id kPicture = 900;

// Every other paragraph on a baseline grid, few enough to fit with lines on it.
void on_baseline_grid(model::Document& doc) {
    doc.setup.baseline_grid = model::BaselineGrid{23.0, 13.0, false};
    auto& blocks = model::find_story_mut(doc, kStory)->blocks;
    blocks.erase(blocks.begin() + 120, blocks.end());
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        std::get<model::Para>(blocks.make_mut(i)).props->grid = true;
}

// The frame on page 14 turned a little: moved, its lines stay where they are in it, and so do its keys.
void turned(model::Document& doc) {
    doc.pages.make_mut(14).items.make_mut().front().transform = {0.998, 0.05, -0.05, 0.998, 4.0, -2.0};
}

// A story's frames moved, resized or set about with a wrapped picture, step by step as a drag shows them
// on the same cache, then the state before it shown again: every result is the plain one. Where the frames
// keep their size, pages and regions, the flow lays only the paragraphs about them and takes the rest back.
TEST(CompositionFastPaths, FramesMovedOrResizedGiveThePlainResult) {
    struct Case {
        const char* name;
        void (*drag)(model::Document&, double step);  // the document at this step of the drag
        bool laid_near = false;
        void (*prepare)(model::Document&) = nullptr;
    };
    const Case cases[] = {
        {"moved on its page", [](model::Document& d, double s) { move_item(d, 112, 3.7 * s, 5.3 * s); },
         true},
        {"moved sideways", [](model::Document& d, double s) { move_item(d, 112, 11.1 * s, 0); }, true},
        {"moved up", [](model::Document& d, double s) { move_item(d, 112, 0, -2.9 * s); }, true},
        {"the first moved", [](model::Document& d, double s) { move_item(d, 100, 1.5 * s, 2.5 * s); }, true},
        {"the last moved", [](model::Document& d, double s) { move_item(d, 144, -4.5 * s, 1.5 * s); }, true},
        {"two moved",
         [](model::Document& d, double s) {
             move_item(d, 112, 2.5 * s, 0);
             move_item(d, 114, 0, 3.5 * s);
         },
         true},
        // By whole grid steps its lines keep their places on the grid; by less they take others.
        {"moved on a baseline grid by its steps",
         [](model::Document& d, double s) { move_item(d, 112, 1.0, 13.0 * s); }, true, on_baseline_grid},
        {"moved on a baseline grid", [](model::Document& d, double s) { move_item(d, 112, 1.0, 3.1 * s); },
         false, on_baseline_grid},
        {"turned and moved", [](model::Document& d, double s) { move_item(d, 114, 6.5 * s, 4.5 * s); }, true,
         turned},
        {"narrowed",
         [](model::Document& d, double s) {
             model::set_item_bounds(d, 112, {20, 20, 300 - 9 * s, 120});
         }},
        {"made taller",
         [](model::Document& d, double s) {
             model::set_item_bounds(d, 112, {20, 20, 300, 120 + 4 * s});
         }},
        {"moved onto a wrapped picture", [](model::Document& d, double s) { move_item(d, 112, 20 * s, 0); }},
        {"a wrapped picture moved onto it",
         [](model::Document& d, double s) { move_item(d, kPicture, -25 * s, 0); }},
        {"moved onto a later page",
         [](model::Document& d, double s) {
             move_item(d, 113, 2.5 * s, 3 * s);
             auto& from = d.pages.make_mut(13).items.make_mut();
             d.pages.make_mut(40).items.make_mut().push_back(from.front());
             from.erase(from.begin());
         }},
        {"given a second column",
         [](model::Document& d, double s) {
             move_item(d, 112, s, 0);
             auto& item = d.pages.make_mut(12).items.make_mut().front();
             std::get<model::TextFrame>(item.kind).columns = 2;
         }},
    };
    LayoutContext fresh(text_engine::scan_system_fonts());
    for (const Case& c : cases) {
        model::Document start = book_document(45, 180);
        // Paragraphs that start on a next page look for it among every frame, the moved one too.
        auto& blocks = model::find_story_mut(start, kStory)->blocks;
        for (std::size_t i = 6; i < blocks.size(); i += 23) set_start(blocks, i, model::ParaStart::NextPage);
        start.pages.make_mut(12).items.make_mut().push_back(
            testing::wrapped_picture(kPicture, {330, 40, 390, 90}, {4, 4, 4, 4}));
        if (c.prepare) c.prepare(start);
        LayoutContext& context = testing::clean_context();
        compose(context, start);
        for (int step = 1; step <= 5; ++step) {
            model::Document doc = start;
            c.drag(doc, step);
            // The last step is composed as far as a page past the frames, then to the end.
            if (step == 5) context.needed_through_page = 14;
            context.paragraphs_this_pass = 0;
            const ComposedStory composed = compose(context, doc);
            const std::string expected = plain(doc);
            if (step < 5) {
                EXPECT_EQ(first_difference(describe(composed), expected), "") << c.name << ", step " << step;
                if (c.laid_near) {
                    EXPECT_LT(context.paragraphs_this_pass, 20u) << c.name << ", step " << step;
                }
                continue;
            }
            fresh.stories.clear();
            EXPECT_EQ(first_difference(describe(composed, 14), describe(compose(fresh, doc), 14)), "")
                << c.name << ", needed pages";
            context.needed_through_page.reset();
            EXPECT_EQ(first_difference(describe(compose(context, doc)), expected), "")
                << c.name << ", finished";
        }
        context.paragraphs_this_pass = 0;
        EXPECT_EQ(first_difference(describe(compose(context, start)), plain(start)), "")
            << c.name << ", taken back";
    }
}

// Paragraphs that start in a new column, frame or page end the run laid together; edits that add, move
// and remove them, one after another on the same cache, give the plain result.
TEST(CompositionFastPaths, ParagraphsStartingAnewBreakTheRunsAsInAPlainPass) {
    struct Case {
        const char* name;
        void (*edit)(model::BlockList&);
    };
    const Case cases[] = {
        {"next frame at 10", [](model::BlockList& b) { set_start(b, 10, model::ParaStart::NextFrame); }},
        {"next page at 11", [](model::BlockList& b) { set_start(b, 11, model::ParaStart::NextPage); }},
        {"anywhere again at 10", [](model::BlockList& b) { set_start(b, 10, model::ParaStart::Anywhere); }},
        {"paragraph inserted before 11",
         [](model::BlockList& b) {
             b.insert(b.begin() + 11, model::new_paragraph(std::nullopt, "inserted"));
         }},
        {"the one at 12 removed", [](model::BlockList& b) { b.erase(b.begin() + 12); }},
        {"next column at 30", [](model::BlockList& b) { set_start(b, 30, model::ParaStart::NextColumn); }},
    };
    model::Document doc = book_document(30, 120);
    LayoutContext& context = testing::clean_context();
    compose(context, doc);
    for (const Case& c : cases) {
        c.edit(model::find_story_mut(doc, kStory)->blocks);
        EXPECT_EQ(first_difference(describe(compose(context, doc)), plain(doc)), "") << c.name;
    }
}

TEST(StoryLines, ReadsLikeAVectorAndDetachesSharedRunsBeforeWriting) {
    auto run = std::make_shared<StoryLines::Run>(3);
    for (std::size_t i = 0; i < 3; ++i) (*run)[i].block = i;
    StoryLines lines;
    lines.append(run);
    for (std::uint64_t b = 3; b < 40; ++b) {
        StoryLine line;
        line.block = b;
        lines.push_back(line);
    }
    StoryLines copy = lines;
    ASSERT_EQ(lines.size(), 40u);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].block, i);
    EXPECT_EQ(lines.end() - lines.begin(), 40);
    lines.mutable_at(1).block = 100;
    lines.mutable_at(20).block = 200;
    EXPECT_EQ((*run)[1].block, 1u);  // the shared run is untouched
    EXPECT_EQ(copy[1].block, 1u);
    EXPECT_EQ(copy[20].block, 20u);
    EXPECT_EQ(lines[1].block, 100u);
    EXPECT_EQ(lines[20].block, 200u);
    EXPECT_EQ(lines.back().block, 39u);
    copy.push_back(StoryLine{});
    EXPECT_EQ(copy.size(), 41u);
    EXPECT_EQ(lines.size(), 40u);
}

// Runs of one line up to many, so that lines are found past several runs from a step line, and across
// a run that ends exactly on one.
TEST(StoryLines, FindsEveryLineThroughRunsOfAnySize) {
    const std::vector<std::size_t> sizes{1, 1, 1, 1, 1, 1, 1, 1, 1, 7, 8, 1, 20, 3, 1, 1, 16, 2};
    std::vector<std::shared_ptr<StoryLines::Run>> runs;
    StoryLines lines;
    std::uint64_t n = 0;
    for (const std::size_t size : sizes) {
        auto run = std::make_shared<StoryLines::Run>(size);
        for (StoryLine& line : *run) line.block = n++;
        runs.push_back(run);
        lines.append(run);
    }
    ASSERT_EQ(lines.size(), n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(lines[i].block, i) << i;
    std::uint64_t expected = 0;
    for (const StoryLine& line : lines) EXPECT_EQ(line.block, expected++);
    EXPECT_EQ(expected, n);
    for (auto it = lines.end(); it != lines.begin();) EXPECT_EQ((--it)->block, --expected);
    for (std::size_t from = 0; from < n; from += 5)
        for (std::ptrdiff_t step : {-9, -1, 0, 1, 4, 13}) {
            const auto to = static_cast<std::ptrdiff_t>(from) + step;
            if (to < 0 || to >= static_cast<std::ptrdiff_t>(n)) continue;
            const auto it = lines.begin() + static_cast<std::ptrdiff_t>(from);
            EXPECT_EQ((it + step)->block, static_cast<std::uint64_t>(to)) << from << " " << step;
            EXPECT_EQ(it[step].block, static_cast<std::uint64_t>(to));
        }
    EXPECT_EQ(lines.front().block, 0u);
    EXPECT_EQ(lines.back().block, n - 1);

    // Another list with the same runs but one replaced in the middle: shared lines counted from each end.
    StoryLines other;
    std::size_t before = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (r == 12) {
            auto copy = std::make_shared<StoryLines::Run>(*runs[r]);
            other.append(copy);
        } else {
            other.append(runs[r]);
        }
        if (r < 12) before += sizes[r];
    }
    EXPECT_EQ(lines.common_front(other), before);
    EXPECT_EQ(lines.common_back(other), n - before - sizes[12]);
    EXPECT_EQ(lines.common_front(lines), n);
    EXPECT_EQ(lines.common_back(lines), n);
    other.mutable_at(0).block = 99;
    EXPECT_EQ(lines.common_front(other), 0u);
    EXPECT_EQ(lines[0].block, 0u);
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.begin(), other.end());
}

// A list built again from the last one keeps the runs they share in the last one's chunks; writes to
// the new list, in place or at its end, never reach the last one's runs.
TEST(StoryLines, BuiltAgainFromTheLastSharesItsRunsAndLeavesThemUnchanged) {
    auto run_of = [](std::uint64_t first, std::size_t size) {
        auto run = std::make_shared<StoryLines::Run>(size);
        for (std::size_t k = 0; k < size; ++k) (*run)[k].block = first + k;
        return run;
    };
    std::vector<std::shared_ptr<StoryLines::Run>> runs;
    for (std::uint64_t r = 0; r < 300; ++r) runs.push_back(run_of(r * 10, 1 + r % 3));
    StoryLines last;
    for (const auto& run : runs) last.append(run);
    const std::vector<StoryLine> before(last.begin(), last.end());

    StoryLines again;
    again.reuse_runs(last);
    for (std::size_t r = 0; r < 250; ++r) again.append(r == 100 ? run_of(5000, 4) : runs[r]);
    ASSERT_EQ(again.back().block, runs[249]->back().block);  // reads as appended before the leftovers go
    again.drop_leftover_runs();
    std::size_t lines_before_100 = 0;
    for (std::size_t r = 0; r < 100; ++r) lines_before_100 += runs[r]->size();
    EXPECT_EQ(again.common_front(last), lines_before_100);
    std::size_t expected_size = 4;
    for (std::size_t r = 0; r < 250; ++r) expected_size += r == 100 ? 0 : runs[r]->size();
    ASSERT_EQ(again.size(), expected_size);
    EXPECT_EQ(again[lines_before_100].block, 5000u);
    EXPECT_EQ(again[lines_before_100 + 4].block, runs[101]->front().block);

    again.mutable_at(0).block = 7;
    again.push_back(StoryLine{});
    again.push_back(StoryLine{});
    StoryLines copy = again;
    copy.push_back(StoryLine{});
    EXPECT_EQ(again.size(), expected_size + 2);
    EXPECT_EQ(copy.size(), expected_size + 3);
    EXPECT_EQ(again[0].block, 7u);
    ASSERT_EQ(last.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(last[i].block, before[i].block) << i;
    EXPECT_EQ((*runs[0])[0].block, 0u);

    // Runs added or removed where the first run differs, and wherever else: the list reads as appended.
    struct Case {
        const char* name;
        std::ptrdiff_t runs_added;
        std::vector<std::size_t> order;  // indices into `runs`, 300 for a new run
    };
    std::vector<std::size_t> inserted, removed, both;
    for (std::size_t r = 0; r < 300; ++r) {
        if (r == 40) inserted.push_back(300);
        inserted.push_back(r);
        if (r != 40 && r != 41) removed.push_back(r);
        if (r != 10) both.push_back(r);
        if (r == 200) both.push_back(300);
    }
    for (const Case& c : {Case{"inserted", 1, inserted}, Case{"removed", -2, removed}, Case{"both", 0, both},
                          Case{"misjudged", 5, removed}}) {
        StoryLines built;
        built.reuse_runs(last, c.runs_added);
        std::vector<std::uint64_t> expected;
        for (const std::size_t r : c.order) {
            const auto run = r == 300 ? run_of(9000, 2) : runs[r];
            built.append(run);
            for (const StoryLine& line : *run) expected.push_back(line.block);
        }
        built.drop_leftover_runs();
        ASSERT_EQ(built.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(built[i].block, expected[i]) << c.name;
        if (c.order.back() == 299) {
            EXPECT_EQ(&built.back(), &last.back()) << c.name;
        }
    }
}

// Runs replaced in a list built whole, at the front, in the middle and at the end, by as many, more or
// fewer: the list reads as if appended anew, every line found through runs of any size, the runs around
// the replaced ones are the very same lines, and the list replaced from is unchanged.
TEST(StoryLines, RunsReplacedInPlaceReadAsAppendedAnew) {
    auto run_of = [](std::uint64_t first, std::size_t size) {
        auto run = std::make_shared<StoryLines::Run>(size);
        for (std::size_t k = 0; k < size; ++k) (*run)[k].block = first + k;
        return run;
    };
    std::vector<std::shared_ptr<const StoryLines::Run>> runs;
    for (std::uint64_t r = 0; r < 200; ++r) runs.push_back(run_of(r * 100, 1 + (r * 7) % 19));
    StoryLines last;
    for (const auto& run : runs) last.append(run);
    const std::vector<StoryLine> before(last.begin(), last.end());
    struct Case {
        std::size_t first;
        std::size_t removed;
        std::vector<std::size_t> added;  // sizes of new runs
    };
    for (const Case& c : {Case{0, 1, {3}}, Case{0, 0, {1, 9}}, Case{57, 1, {1}}, Case{57, 1, {40, 2}},
                          Case{57, 3, {}}, Case{57, 2, {8}}, Case{199, 1, {}}, Case{200, 0, {5}},
                          Case{120, 80, {2}}, Case{0, 200, {1}}, Case{57, 2, {9}}, Case{150, 1, {6}}}) {
        const std::string name = std::to_string(c.first) + "+" + std::to_string(c.removed) + " by " +
                                 std::to_string(c.added.size());
        std::vector<std::shared_ptr<const StoryLines::Run>> added;
        for (const std::size_t size : c.added) added.push_back(run_of(100000 + 100 * added.size(), size));
        std::vector<std::shared_ptr<const StoryLines::Run>> order(runs.begin(), runs.begin() + c.first);
        order.insert(order.end(), added.begin(), added.end());
        order.insert(order.end(), runs.begin() + static_cast<std::ptrdiff_t>(c.first + c.removed),
                     runs.end());
        std::vector<std::uint64_t> expected;
        for (const auto& run : order)
            for (const StoryLine& line : *run) expected.push_back(line.block);

        StoryLines replaced = last;
        replaced.replace_runs(c.first, c.removed, added);
        ASSERT_EQ(replaced.size(), expected.size()) << name;
        for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(replaced[i].block, expected[i]) << name;
        std::size_t i = 0;
        for (const StoryLine& line : replaced) ASSERT_EQ(line.block, expected[i++]) << name;
        if (c.first + c.removed < runs.size()) {
            EXPECT_EQ(&replaced.back(), &last.back()) << name;
        }
        if (c.first > 0) {
            EXPECT_EQ(&replaced.front(), &last.front()) << name;
        }
        // The lines both lists hold as the same objects, counted line by line from each end, the back
        // from each list's own end.
        const std::size_t shorter = std::min(replaced.size(), last.size());
        std::size_t front = 0;
        while (front < shorter && &replaced[front] == &last[front]) ++front;
        std::size_t back = 0;
        while (back < shorter && &replaced[replaced.size() - 1 - back] == &last[last.size() - 1 - back])
            ++back;
        EXPECT_EQ(replaced.common_front(last), front) << name;
        EXPECT_EQ(last.common_front(replaced), front) << name;
        EXPECT_EQ(replaced.common_back(last), back) << name;
        EXPECT_EQ(last.common_back(replaced), back) << name;
        replaced.push_back(StoryLine{});
        EXPECT_EQ(replaced.size(), expected.size() + 1) << name;
        ASSERT_EQ(last.size(), before.size());
        for (std::size_t k = 0; k < before.size(); ++k) ASSERT_EQ(last[k].block, before[k].block) << name;
    }
}

// The list read every way against the runs it should hold, as the very same line objects.
void expect_holds(const StoryLines& lines, const std::vector<std::shared_ptr<const StoryLines::Run>>& runs,
                  const std::string& name) {
    std::vector<const StoryLine*> expected;
    ASSERT_EQ(lines.run_count(), runs.size()) << name;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        ASSERT_EQ(lines.lines_before_run(r), expected.size()) << name << " run " << r;
        for (const StoryLine& line : *runs[r]) expected.push_back(&line);
    }
    ASSERT_EQ(lines.lines_before_run(runs.size()), expected.size()) << name;
    ASSERT_EQ(lines.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(&lines[i], expected[i]) << name << " " << i;
    std::size_t i = 0;
    for (const StoryLine& line : lines) ASSERT_EQ(&line, expected[i++]) << name;
    for (auto it = lines.end(); it != lines.begin();) ASSERT_EQ(&*--it, expected[--i]) << name;
    for (std::size_t from = 0; from < expected.size(); from += 37)
        for (const std::ptrdiff_t step : {-70, -3, 1, 65, 200}) {
            const auto to = static_cast<std::ptrdiff_t>(from) + step;
            if (to < 0 || to >= static_cast<std::ptrdiff_t>(expected.size())) continue;
            ASSERT_EQ(&*(lines.begin() + static_cast<std::ptrdiff_t>(from) + step),
                      expected[static_cast<std::size_t>(to)])
                << name;
        }
}

// Runs replaced, built again with runs added or removed, and lines written, one change after another so
// that the chunks end up cut anywhere, each change at or beside a chunk's edge: the list always reads as
// the plain list of its runs, and the list it was changed from is left as it was.
TEST(StoryLines, ChangesAtChunkEdgesReadAsThePlainListOfRuns) {
    constexpr std::size_t k = StoryLines::runs_per_chunk;
    std::uint64_t next_block = 0;
    auto run_of = [&](std::size_t size) {
        auto run = std::make_shared<StoryLines::Run>(size);
        for (StoryLine& line : *run) line.block = next_block++;
        return std::shared_ptr<const StoryLines::Run>(run);
    };
    auto runs_of = [&](std::size_t count) {
        std::vector<std::shared_ptr<const StoryLines::Run>> out;
        for (std::size_t r = 0; r < count; ++r) out.push_back(run_of(1 + (next_block * 7) % 5));
        return out;
    };
    std::vector<std::shared_ptr<const StoryLines::Run>> runs = runs_of(5 * k);
    StoryLines lines;
    for (const auto& run : runs) lines.append(run);
    expect_holds(lines, runs, "built");

    enum class How { Replace, Rebuild, RebuildMisjudged };
    struct Case {
        How how;
        std::size_t first;
        std::size_t removed;
        std::size_t added;
    };
    const std::vector<Case> cases{
        // A chunk filled up to the largest, then cut in two by two runs more near its front.
        {How::Replace, k + 10, 0, k},
        {How::Replace, k + 10, 0, 2},
        {How::Replace, 0, 1, 1},
        {How::Replace, k - 1, 1, 2},
        {How::Replace, k, 0, 1},
        {How::Replace, k + 1, 2, 0},
        {How::Replace, 2 * k - 1, 3, 3 * k},
        {How::Replace, 0, 0, 2 * k},
        {How::Replace, 3 * k, k + 5, 1},
        {How::Replace, k / 2, 2 * k, 0},
        {How::Rebuild, k, 1, 1},
        {How::Rebuild, 2 * k - 1, 0, 4},
        {How::Rebuild, 3 * k, 5, 0},
        {How::Rebuild, 0, 0, 1},
        {How::RebuildMisjudged, k + 3, 2, 0},
        {How::RebuildMisjudged, 2 * k, 0, 3},
        {How::Replace, 4 * k, 0, 0},
        {How::Rebuild, 4 * k, 0, 0},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        const std::string name = "case " + std::to_string(n);
        const std::size_t first = std::min(c.first, runs.size());
        const std::size_t removed = std::min(c.removed, runs.size() - first);
        const auto added = runs_of(c.added);
        std::vector<std::shared_ptr<const StoryLines::Run>> now(runs.begin(), runs.begin() + first);
        now.insert(now.end(), added.begin(), added.end());
        now.insert(now.end(), runs.begin() + static_cast<std::ptrdiff_t>(first + removed), runs.end());
        StoryLines changed;
        if (c.how == How::Replace) {
            changed = lines;
            changed.replace_runs(first, removed, added);
        } else {
            const std::ptrdiff_t runs_added =
                c.how == How::RebuildMisjudged
                    ? -3
                    : static_cast<std::ptrdiff_t>(c.added) - static_cast<std::ptrdiff_t>(removed);
            changed.reuse_runs(lines, runs_added);
            for (const auto& run : now) changed.append(run);
            changed.drop_leftover_runs();
        }
        expect_holds(changed, now, name);
        expect_holds(lines, runs, name + ", the list before");
        if (first > 0 && !runs.empty()) {
            EXPECT_GE(changed.common_front(lines), lines.lines_before_run(first)) << name;
        }
        lines = changed;
        runs = now;
    }

    // Lines written in place and at the end detach their runs from the list copied before.
    const StoryLines before = lines;
    const std::size_t middle = lines.lines_before_run(2 * k);
    lines.mutable_at(middle).block = 1u << 30;
    lines.push_back(StoryLine{});
    lines.push_back(StoryLine{});
    expect_holds(before, runs, "copied before the writes");
    EXPECT_EQ(lines[middle].block, 1u << 30);
    EXPECT_NE(&lines[middle], &before[middle]);
    EXPECT_EQ(lines.size(), before.size() + 2);
    EXPECT_EQ(lines.run_count(), before.run_count() + 1);
    EXPECT_EQ(lines.lines_before_run(lines.run_count()), lines.size());
    const std::size_t next_run = lines.lines_before_run(2 * k + 1);
    EXPECT_EQ(&lines[next_run], &before[next_run]);
}

// Runs replaced far before the end of a long list, by more, fewer or as many, one change after another:
// the lines after the change, whose chunks the list does not read again, are found where they now stand.
TEST(StoryLines, RunsReplacedFarFromTheEndLeaveTheLaterLinesFound) {
    constexpr std::size_t k = StoryLines::runs_per_chunk;
    std::uint64_t next_block = 0;
    auto runs_of = [&](std::size_t count, std::size_t size) {
        std::vector<std::shared_ptr<const StoryLines::Run>> out;
        for (std::size_t r = 0; r < count; ++r) {
            auto run = std::make_shared<StoryLines::Run>(size + r % 3);
            for (StoryLine& line : *run) line.block = next_block++;
            out.push_back(run);
        }
        return out;
    };
    std::vector<std::shared_ptr<const StoryLines::Run>> runs = runs_of(30 * k, 1);
    StoryLines lines;
    for (const auto& run : runs) lines.append(run);
    struct Case {
        std::size_t first;
        std::size_t removed;
        std::size_t added;
        std::size_t size;  // lines of each added run
    };
    for (const Case& c :
         {Case{k + 3, 1, 2, 4}, Case{2 * k, 0, 2 * k, 1}, Case{k + 3, 2, 1, 9}, Case{5, 3, 0, 1},
          Case{3 * k - 1, 1, 1, 7}, Case{0, k + 1, 1, 2}, Case{4 * k, 0, 1, 1}}) {
        const std::string name =
            std::to_string(c.first) + "+" + std::to_string(c.removed) + " by " + std::to_string(c.added);
        const auto added = runs_of(c.added, c.size);
        std::vector<std::shared_ptr<const StoryLines::Run>> now(runs.begin(), runs.begin() + c.first);
        now.insert(now.end(), added.begin(), added.end());
        now.insert(now.end(), runs.begin() + static_cast<std::ptrdiff_t>(c.first + c.removed), runs.end());
        StoryLines changed = lines;
        changed.replace_runs(c.first, c.removed, added);
        expect_holds(changed, now, name);
        expect_holds(lines, runs, name + ", the list before");
        lines = changed;
        runs = now;
    }
}

}  // namespace
}  // namespace layout::compose
