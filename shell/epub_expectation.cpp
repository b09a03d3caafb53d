#include "shell/epub_expectation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/utf8.hpp"
#include "docimport/links.hpp"
#include "docimport/list_labels.hpp"
#include "layout/compose/heading_text.hpp"
#include "layout/compose/text_variables.hpp"
#include "layout/epub/epub_content.hpp"
#include "layout/epub/epub_frame_links.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/scene/item_scene.hpp"

namespace shell {
namespace {

using namespace layout::model;

constexpr std::size_t kListLevels = 9;
constexpr std::size_t kShownCrossRef = 2000;
constexpr std::uint8_t kReaderHeadingLevels = 3;

// The picture formats every reading system shows, by their first bytes.
bool book_holds_picture(const std::vector<std::uint8_t>& bytes) {
    constexpr std::array<std::string_view, 3> signatures{"\x89PNG", "\xFF\xD8", "GIF8"};
    return std::ranges::any_of(signatures, [&](std::string_view signature) {
        return bytes.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), bytes.begin(),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    });
}

// The text as a book's markup carries it: line breaks as breaks, characters XML cannot hold left out.
std::string shown_text(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = base::utf8::next(text, pos);
        if (cp == 0x2028) {
            out += '\n';
        } else if (cp == '\n' || cp == '\t' ||
                   (cp >= 0x20 && (cp < 0x7F || cp > 0x9F) && cp != 0xFFFE && cp != 0xFFFF)) {
            base::utf8::append(out, cp);
        }
    }
    return out;
}

std::string first_characters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::utf8::next(text, pos);
    return std::string(text.substr(0, pos));
}

std::string_view number_format(NumberStyle style) {
    switch (style) {
        case NumberStyle::RomanUpper:
            return "I";
        case NumberStyle::RomanLower:
            return "i";
        case NumberStyle::LettersUpper:
            return "A";
        case NumberStyle::LettersLower:
            return "a";
        case NumberStyle::Arabic:
            break;
    }
    return "1";
}

// The formats a run shows apart from its paragraph; a header cell shows all its text bold.
docimport::RunFlags run_flags(const TextFormat& run, const TextFormat& paragraph, bool header) {
    docimport::RunFlags flags;
    flags.bold = header || (run.font.weight >= 600 && paragraph.font.weight < 600);
    flags.italic = run.font.italic && !paragraph.font.italic;
    flags.underline = run.underline;
    flags.strike = run.strikethrough && !paragraph.strikethrough;
    if (run.position != paragraph.position && run.position == Position::Superscript)
        flags.position = docimport::ImportPosition::Superscript;
    if (run.position != paragraph.position && run.position == Position::Subscript)
        flags.position = docimport::ImportPosition::Subscript;
    return flags;
}

// A reader follows only web and mail addresses; a page link has no page in a book.
std::optional<std::string> run_link(const Link* link) {
    const auto* url = link ? std::get_if<UrlLink>(link) : nullptr;
    if (!url || !docimport::is_outward_link(url->url)) return std::nullopt;
    return url->url;
}

bool is_visible(const docimport::ImportParagraph& paragraph) {
    return std::ranges::any_of(paragraph.runs, [](const docimport::ImportRun& run) {
        return std::ranges::any_of(run.text, [](char c) { return c != ' ' && (c < '\t' || c > '\r'); });
    });
}

class BookExpectation {
  public:
    BookExpectation(const Document& document, const layout::compose::CompositionJob& job)
        : document_(document), job_(job), frame_links_(layout::epub::story_frame_links(document)) {}

    ExpectedBook take() && { return std::move(book_); }

    void add_story(const Story& story, std::size_t number) {
        counters_.fill(0);
        footnote_ = 0;
        const auto framed = frame_links_.find(story.id);
        frame_link_ = framed == frame_links_.end() ? nullptr : &framed->second;
        std::size_t paragraphs = 0;
        std::size_t tables = 0;
        for (const Block& block : story.blocks) {
            std::string place;
            if (const auto* para = std::get_if<Para>(&block)) {
                place = fmt::format("paragraph {} of story {}", ++paragraphs, number);
                add_block(place, docimport::ImportBlock{paragraph(*para, false, false)});
            } else {
                place = fmt::format("table {} of story {}", ++tables, number);
                add_block(place, docimport::ImportBlock{table(std::get<Table>(block))});
            }
            for (std::size_t n = 0; n < notes_.size(); ++n)
                add_block(fmt::format("note {} of {}", n + 1, place), std::move(notes_[n]));
            notes_.clear();
        }
    }

    void add_picture(Id asset) {
        const auto found = std::ranges::find(document_.assets, asset, &PictureAsset::id);
        if (found != document_.assets.end() && book_holds_picture(*found->data))
            book_.pictures.push_back(&*found->data);
    }

    // The texts cross-references show: each anchor's paragraph and each heading, the first of a key
    // winning, over the stories the book holds.
    void add_targets(const Story& story) {
        for (const Block& block : story.blocks) {
            const auto* para = std::get_if<Para>(&block);
            if (!para) continue;
            const std::string text = layout::compose::heading_text(*para);
            for (const Run& run : para->runs) {
                if (const auto* anchor = run.special ? std::get_if<Anchor>(&*run.special) : nullptr)
                    targets_.try_emplace(layout::compose::cross_ref_key(*anchor), text);
            }
            if (!text.empty() && resolve_style(document_.styles, *para).has_toc_level)
                targets_.try_emplace(layout::compose::cross_ref_key(HeadingTarget{text}), text);
        }
    }

  private:
    void add_block(std::string place, docimport::ImportBlock block) {
        const auto* para = std::get_if<docimport::ImportParagraph>(&block.value);
        if (para && !is_visible(*para)) return;
        book_.blocks.push_back({std::move(place), std::move(block)});
    }

    void add_anchored_pictures(const Item& item) {
        if (layout::scene::item_left_out(document_, item, true)) return;
        if (const auto* image = as_image_frame(item); image && image->asset) add_picture(*image->asset);
        if (const auto* group = as_group(item))
            for (const Item& member : group->items) add_anchored_pictures(member);
    }

    std::string cross_ref_text(const CrossRef& ref) const {
        const auto found = targets_.find(layout::compose::cross_ref_key(ref.target));
        if (found == targets_.end()) return first_characters(ref.missing, kShownCrossRef);
        std::string out;
        const std::string_view pattern = ref.template_;
        for (std::size_t i = 0; i < pattern.size();) {
            if (pattern.substr(i).starts_with("{page}")) {
                i += 6;
            } else if (pattern.substr(i).starts_with("{text}")) {
                out += found->second;
                i += 6;
            } else {
                out += pattern[i++];
            }
        }
        return first_characters(out, kShownCrossRef);
    }

    void add_footnote(const Footnote& footnote, bool header, docimport::ImportParagraph& out) {
        if (footnote_ < std::numeric_limits<std::uint32_t>::max()) ++footnote_;
        docimport::RunFlags flags;
        flags.bold = header;
        flags.position = docimport::ImportPosition::Superscript;
        docimport::add_run(out, fmt::format("{}", footnote_), flags, std::nullopt);
        docimport::ImportParagraph note;
        docimport::add_run(note, fmt::format("{} {}", footnote_, shown_text(footnote.text)), {},
                           std::nullopt);
        notes_.push_back(docimport::ImportBlock{std::move(note)});
    }

    void add_runs(const Para& para, const TextFormat& format, bool header, docimport::ImportParagraph& out) {
        for (const Run& run : para.runs) {
            std::string_view text = run.text;
            std::string shown;
            const Link* link = run.link ? &*run.link : frame_link_;
            if (run.special) {
                if (const auto* footnote = std::get_if<Footnote>(&*run.special)) {
                    add_footnote(*footnote, header, out);
                    continue;
                }
                if (const auto* object = std::get_if<AnchoredObject>(&*run.special)) {
                    add_anchored_pictures(*object->item);
                    continue;
                }
                if (const auto* ref = std::get_if<CrossRef>(&*run.special)) {
                    shown = cross_ref_text(*ref);
                    // One that leads within the book keeps that link, which a reader drops.
                    if (!run.link && targets_.contains(layout::compose::cross_ref_key(ref->target)))
                        link = nullptr;
                } else {
                    shown = layout::epub::epub_variable_text(document_, *run.special, job_);
                }
                text = shown;
            }
            const std::string kept = shown_text(text);
            if (kept.empty()) continue;
            const TextFormat own =
                resolve_char_format(document_.styles.sheet.character_styles, format, run.style, run.props);
            docimport::add_run(out, kept, run_flags(own, format, header), run_link(link));
        }
    }

    // The number a numbered item shows, counted as the printed pages count it.
    std::string list_marker(const List& list) {
        const std::size_t level = std::min<std::size_t>(list.level, kListLevels - 1);
        const auto* numbered = std::get_if<Numbered>(&list.kind);
        if (!numbered) return "\u2022";
        std::uint32_t& counter = counters_[level];
        if (numbered->start) {
            counter = *numbered->start;
        } else if (counter < std::numeric_limits<std::uint32_t>::max()) {
            ++counter;
        }
        std::fill(counters_.begin() + static_cast<std::ptrdiff_t>(level) + 1, counters_.end(), 0);
        return docimport::list_number_label(counter, number_format(numbered->style));
    }

    // A cell's paragraph is never a heading: a cell holds text, its paragraphs and its lists.
    docimport::ImportParagraph paragraph(const Para& para, bool in_cell, bool header) {
        const ResolvedParagraph resolved = resolve_style(document_.styles, para);
        const bool heading = !in_cell && resolved.has_toc_level && resolved.toc_level > 0;
        docimport::ImportParagraph out;
        if (heading) {
            out.style = docimport::ImportStyle::Heading;
            out.heading_level = std::min(resolved.toc_level, kReaderHeadingLevels);
        } else if (resolved.list) {
            out.marker = list_marker(*resolved.list);
            out.list_level = std::min<std::uint8_t>(resolved.list->level, kListLevels - 1);
        }
        add_runs(para, resolved.format.character, header, out);
        return out;
    }

    // A cell's notes and numbers count from 1, apart from the story's.
    docimport::ImportCell cell(const Table& table, const Cell& cell, bool header) {
        const std::uint32_t story_footnote = std::exchange(footnote_, 0);
        const auto story_counters = std::exchange(counters_, {});
        docimport::ImportCell out;
        out.colspan = static_cast<std::uint16_t>(std::max<std::uint64_t>(cell.column_span, 1));
        const std::uint64_t below = table.rows.size() > cell.row ? table.rows.size() - cell.row : 1;
        out.row_span = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(cell.row_span, 1, below));
        for (const Para& para : cell.paragraphs) {
            docimport::ImportParagraph shown = paragraph(para, true, header);
            if (is_visible(shown)) out.blocks.push_back(docimport::ImportBlock{std::move(shown)});
        }
        footnote_ = story_footnote;
        counters_ = story_counters;
        return out;
    }

    // The table in the form a reader gives it: the rows that hold cells, each cell in its column, and
    // where a cell above reaches down an empty cell of its width.
    docimport::ImportTable table(const Table& table) {
        std::vector<const Cell*> cells;
        for (const Cell& c : table.cells)
            if (c.row < table.rows.size()) cells.push_back(&c);
        std::ranges::stable_sort(cells, [](const Cell* a, const Cell* b) {
            return std::pair(a->row, a->column) < std::pair(b->row, b->column);
        });
        struct Cover {
            std::uint64_t column = 0;
            std::uint64_t until = 0;
            std::uint16_t colspan = 1;
        };
        std::vector<Cover> covers;
        docimport::ImportTable out;
        auto next = cells.begin();
        for (std::uint64_t r = 0; r < table.rows.size(); ++r) {
            std::vector<std::pair<std::uint64_t, docimport::ImportCell>> row;
            for (const Cover& cover : covers)
                if (cover.until > r) row.emplace_back(cover.column, docimport::ImportCell{{}, cover.colspan});
            for (; next != cells.end() && (*next)->row == r; ++next) {
                docimport::ImportCell shown = cell(table, **next, r < table.header_rows);
                if (shown.row_span > 1)
                    covers.push_back({(*next)->column, r + shown.row_span, shown.colspan});
                row.emplace_back((*next)->column, std::move(shown));
            }
            if (row.empty()) continue;
            std::ranges::stable_sort(row, {}, &std::pair<std::uint64_t, docimport::ImportCell>::first);
            // A place left without a cell before a row's last one is an empty cell, so that the cells
            // after it keep their columns.
            docimport::ImportRow shown_row{{}, r < table.header_rows};
            std::uint64_t next_column = 0;
            for (auto& [column, shown] : row) {
                for (; next_column < column; ++next_column)
                    shown_row.cells.push_back(docimport::ImportCell{{}, 1});
                next_column = column + shown.colspan;
                shown_row.cells.push_back(std::move(shown));
            }
            out.rows.push_back(std::move(shown_row));
        }
        return out;
    }

    const Document& document_;
    const layout::compose::CompositionJob& job_;
    ExpectedBook book_;
    std::array<std::uint32_t, kListLevels> counters_{};
    std::uint32_t footnote_ = 0;
    std::vector<docimport::ImportBlock> notes_;
    std::unordered_map<std::string, std::string> targets_;
    std::unordered_map<Id, Link> frame_links_;
    const Link* frame_link_ = nullptr;  // the story's, which its runs without a link of their own take
};

struct ReadingUnit {
    const Item* picture = nullptr;
    const Story* story = nullptr;
};

// The stories and placed pictures in the order the book takes them: page by page, top down.
std::vector<ReadingUnit> reading_order(const Document& document) {
    std::vector<ReadingUnit> units;
    std::unordered_set<Id> seen;
    for (const Page& page : document.pages) {
        std::vector<const Item*> items;
        layout::epub::collect_visible_items(document, *page.items, items);
        layout::epub::sort_items_by_top(items);
        for (const Item* item : items) {
            if (const auto* image = as_image_frame(*item); image && image->asset)
                units.push_back({item, nullptr});
            const auto* text = as_text_frame(*item);
            if (!text || !seen.insert(text->story).second) continue;
            if (const Story* story = find_story(document, text->story)) units.push_back({nullptr, story});
        }
    }
    return units;
}

}  // namespace

ExpectedBook expected_book(const Document& document, const layout::compose::CompositionJob& job) {
    const std::vector<ReadingUnit> units = reading_order(document);
    BookExpectation expectation(document, job);
    for (const ReadingUnit& unit : units)
        if (unit.story) expectation.add_targets(*unit.story);
    std::size_t stories = 0;
    for (const ReadingUnit& unit : units) {
        if (unit.story) {
            expectation.add_story(*unit.story, ++stories);
        } else {
            expectation.add_picture(*as_image_frame(*unit.picture)->asset);
        }
    }
    return std::move(expectation).take();
}

}  // namespace shell
