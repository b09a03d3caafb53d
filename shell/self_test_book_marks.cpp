#include "shell/self_test_book_marks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/utf8.hpp"
#include "docimport/html_import.hpp"
#include "docimport/html_styles.hpp"
#include "docimport/html_tokenizer.hpp"
#include "docimport/packaged_document.hpp"
#include "layout/compose/heading_text.hpp"
#include "layout/compose/text_variables.hpp"
#include "layout/epub/epub_content.hpp"
#include "layout/epub/epub_frame_links.hpp"
#include "layout/epub/epub_page_targets.hpp"
#include "layout/epub/epub_pictures.hpp"
#include "layout/epub/epub_run_formats.hpp"
#include "layout/epub/epub_table_places.hpp"
#include "layout/epub/epub_text_marks.hpp"
#include "layout/epub/epub_writer.hpp"
#include "layout/model/block_paragraphs.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_format.hpp"
#include "layout/scene/item_scene.hpp"
#include "shell/self_test_book_lists.hpp"

namespace shell {
namespace {

using namespace layout::model;

constexpr std::uint64_t kPartLimit = 0x4000000;
constexpr std::string_view kLinkWithin = "a link within the book";
constexpr std::string_view kNote = "a footnote linked to its note and back";
constexpr std::string_view kHead = "a table's header rows as its head";
constexpr std::string_view kFoot = "a table's footer rows as its foot";

constexpr std::string_view kDropCap = "a drop cap";
// The classes of the formats a book shows by its style sheet alone.
constexpr std::array<std::string_view, 7> kFormatClasses = {"t-",    "v-",     "lig-", "ot-",
                                                            "kern-", "nowrap", "wrap"};

std::string format_kind(std::string_view cls) {
    return fmt::format("text of the class {}", cls);
}

std::string paragraph_format_kind(std::string_view declaration) {
    return fmt::format("a paragraph whose rule sets {}", declaration);
}

// The elements a paragraph is written as, whose class carries its rule.
constexpr std::array<std::string_view, 8> kParagraphTags = {"p", "li", "h1", "h2", "h3", "h4", "h5", "h6"};

// Each kind of mark with the places it is at, in the order met.
using Marks = std::map<std::string, std::vector<std::string>>;

std::string quoted_paragraph(const Para& para) {
    constexpr std::size_t kShown = 40;
    const std::string text = paragraph_text(para);
    std::size_t pos = 0;
    for (std::size_t n = 0; n < kShown && pos < text.size(); ++n) base::utf8::next(text, pos);
    return fmt::format("the paragraph \"{}{}\"", text.substr(0, pos), pos < text.size() ? "..." : "");
}

class DocumentMarks {
  public:
    DocumentMarks(const Document& document, const layout::epub::PageTargets& pages,
                  const layout::compose::CompositionJob& job)
        : document_(document), job_(job), pages_(pages) {
        for (std::size_t p = 0; p < document.pages.size(); ++p) {
            std::vector<const Item*> items;
            layout::epub::collect_visible_items(document_, *document.pages[p].items, items);
            for (const Item* item : items) {
                if (const auto* text = as_text_frame(*item); text && held_.insert(text->story).second)
                    if (const Story* story = find_story(document, text->story)) stories_.push_back(story);
                const auto* image = as_image_frame(*item);
                if (image && image->asset && layout::epub::book_shows_picture(document_, *image->asset) &&
                    item->link && leads_to_page(*item->link))
                    linked_pictures_.push_back(fmt::format("a picture of page {}", p + 1));
            }
        }
        for (const Story* story : stories_) add_targets(*story);
    }

    Marks marks() {
        const auto frame_links = layout::epub::story_frame_links(document_);
        for (const Story* story : stories_) {
            const auto framed = frame_links.find(story->id);
            frame_link_ = framed == frame_links.end() ? nullptr : &framed->second;
            for (const Block& block : story->blocks) {
                const auto* table = std::get_if<Table>(&block);
                if (table) add_row_groups(*table);
                for_each_paragraph(block, [&](const Para& para) { add_paragraph(para, table != nullptr); });
            }
        }
        if (!linked_pictures_.empty()) {
            auto& within = marks_[std::string(kLinkWithin)];
            within.insert(within.end(), linked_pictures_.begin(), linked_pictures_.end());
        }
        return std::move(marks_);
    }

  private:
    // What a cross-reference can lead to in the book: an anchor of a story's paragraph, or a heading.
    void add_targets(const Story& story) {
        for (const Block& block : story.blocks) {
            const auto* para = std::get_if<Para>(&block);
            if (!para) continue;
            const std::string text = layout::compose::heading_text(*para);
            for (const Run& run : para->runs)
                if (const auto* anchor = run.special ? std::get_if<Anchor>(&*run.special) : nullptr)
                    targets_.try_emplace(layout::compose::cross_ref_key(*anchor), text);
            const ResolvedParagraph resolved = resolve_style(document_.styles, *para);
            if (resolved.has_toc_level && resolved.toc_level > 0 && !text.empty())
                targets_.try_emplace(layout::compose::cross_ref_key(HeadingTarget{text}), text);
        }
    }

    // A cross-reference the book links is one to a target it holds that shows some text: its pattern
    // with the target's text and without the page, which a book does not have.
    bool shows_text(const CrossRef& ref) const {
        const auto found = targets_.find(layout::compose::cross_ref_key(ref.target));
        if (found == targets_.end()) return false;
        const std::string_view pattern = ref.template_;
        for (std::size_t i = 0; i < pattern.size();) {
            if (pattern.substr(i).starts_with("{page}")) {
                i += 6;
            } else if (pattern.substr(i).starts_with("{text}")) {
                if (!found->second.empty()) return true;
                i += 6;
            } else {
                return true;
            }
        }
        return false;
    }

    // A run's link within the book: to a page the book holds the target of, or a cross-reference's to its
    // target, or its frame's to a page; an address of its own comes first, and a cross-reference showing
    // nothing is left out.
    bool links_within(const Run& run, const CrossRef* ref) const {
        const bool found = ref && targets_.contains(layout::compose::cross_ref_key(ref->target));
        if (ref && (found ? !shows_text(*ref) : ref->missing.empty())) return false;
        if (layout::epub::epub_link_address(run.link ? &*run.link : nullptr)) return false;
        if (run.link) return found || leads_to_page(*run.link);
        return found || (frame_link_ && leads_to_page(*frame_link_));
    }

    // Whether the book shows a picture of an item in the text.
    bool shows_picture(const Item& item) const {
        if (layout::scene::item_left_out(document_, item, true)) return false;
        if (const auto* image = as_image_frame(item); image && image->asset)
            return layout::epub::book_shows_picture(document_, *image->asset);
        const auto* group = as_group(item);
        return group &&
               std::ranges::any_of(group->items, [&](const Item& member) { return shows_picture(member); });
    }

    // An item in the text leads where it links, else where its run does, when the book has that place.
    bool picture_links_within(const Item& item, const Run& run) const {
        const auto leads = [&](const std::optional<Link>& link) -> std::optional<bool> {
            if (!link) return std::nullopt;
            if (layout::epub::epub_link_address(&*link)) return false;
            if (leads_to_page(*link)) return true;
            return std::nullopt;
        };
        return leads(item.link).value_or(
            leads(run.link ? std::optional<Link>(*run.link) : std::nullopt).value_or(false));
    }

    bool leads_to_page(const Link& link) const {
        const auto* page = std::get_if<PageLink>(&link);
        return page && pages_.contains(page->index);
    }

    void add_language(const std::optional<std::string>& language, std::string_view around, const Para& para) {
        if (!layout::epub::epub_language_attributes(language, around).empty())
            marks_["text in " + layout::epub::epub_language_tag(*language)].push_back(quoted_paragraph(para));
    }

    // The head and foot a reader repeats on each page the table runs over.
    void add_row_groups(const Table& table) {
        const auto groups = layout::epub::row_groups(table);
        if (!groups) return;
        const std::string place = fmt::format("a table of {} rows", table.rows.size());
        if (groups->head > 0) marks_[std::string(kHead)].push_back(place);
        if (groups->body_end < table.rows.size()) marks_[std::string(kFoot)].push_back(place);
    }

    void add_paragraph(const Para& para, bool in_cell) {
        const ResolvedParagraph resolved = resolve_style(document_.styles, para);
        const TextFormat& format = resolved.format.character;
        const std::string& book_language = document_.info.language;
        if (!in_cell) {
            const Direction direction = resolved.format.paragraph.direction;
            if (direction != Direction::Auto)
                marks_[direction == Direction::RightToLeft ? "a paragraph set right to left"
                                                           : "a paragraph set left to right"]
                    .push_back(quoted_paragraph(para));
            add_language(format.language, book_language, para);
            for (const std::string& declaration : layout::epub::paragraph_formats(format))
                marks_[paragraph_format_kind(declaration)].push_back(quoted_paragraph(para));
        }
        const bool heading = resolved.has_toc_level && resolved.toc_level > 0;
        const auto* numbered = resolved.list ? std::get_if<Numbered>(&resolved.list->kind) : nullptr;
        if (numbered && numbered->suffix != "." && (in_cell || !heading))
            marks_[number_suffix_kind(numbered->suffix)].push_back(quoted_paragraph(para));
        for (const Run& run : shown_runs(para, resolved, in_cell)) {
            if (run.special && std::holds_alternative<Footnote>(*run.special))
                marks_[std::string(kNote)].push_back(quoted_paragraph(para));
            const auto* object = run.special ? std::get_if<AnchoredObject>(&*run.special) : nullptr;
            if (object && shows_picture(*object->item) && picture_links_within(*object->item, run))
                marks_[std::string(kLinkWithin)].push_back(quoted_paragraph(para));
            const auto* ref = run.special ? std::get_if<CrossRef>(&*run.special) : nullptr;
            const TextFormat own =
                resolve_char_format(document_.styles.sheet.character_styles, format, run.style, run.props);
            if (shows_words(run, ref))
                for (const layout::epub::BookClass& cls : layout::epub::run_format_classes(own, format))
                    marks_[format_kind(cls.name)].push_back(quoted_paragraph(para));
            if (run.special && !ref) continue;
            if (links_within(run, ref)) marks_[std::string(kLinkWithin)].push_back(quoted_paragraph(para));
            if (own.language && own.language != format.language)
                add_language(own.language, format.language.value_or(book_language), para);
        }
    }

    // The runs as the book writes them: a paragraph's drop cap letters apart from the rest.
    std::vector<Run> shown_runs(const Para& para, const ResolvedParagraph& resolved, bool in_cell) {
        auto split = in_cell ? std::nullopt
                             : layout::epub::drop_cap_runs(para.runs, resolved.format.paragraph.drop_cap);
        if (!split) return para.runs;
        marks_[std::string(kDropCap)].push_back(quoted_paragraph(para));
        auto& [letters, rest] = *split;
        letters.insert(letters.end(), rest.begin(), rest.end());
        return letters;
    }

    // Whether the book shows words for the run, in the run's format.
    bool shows_words(const Run& run, const CrossRef* ref) const {
        if (!run.special) return true;
        if (!ref) return !layout::epub::epub_variable_text(document_, *run.special, job_).empty();
        return targets_.contains(layout::compose::cross_ref_key(ref->target)) ? shows_text(*ref)
                                                                              : !ref->missing.empty();
    }

    const Document& document_;
    const layout::compose::CompositionJob& job_;
    std::unordered_set<Id> held_;
    std::vector<const Story*> stories_;
    std::unordered_map<std::string, std::string> targets_;  // key -> its text
    const layout::epub::PageTargets& pages_;
    std::vector<std::string> linked_pictures_;  // the places of the pictures that link to a page
    const Link* frame_link_ = nullptr;          // the link of the frames of the story looked at
    Marks marks_;
};

struct BookMarks {
    Marks marks;
    std::set<std::string> ids;
    std::vector<std::string> links;  // the ids links within the book lead to
    std::set<std::string> targets;   // the ids any link leads to, notes' ways back included
    std::set<std::string> notes;     // the ids of the footnotes' notes
    // Each link to a note: the note's id and the link's own, which the note leads back to.
    std::vector<std::pair<std::string, std::string>> note_links;
    // Each paragraph class met: the formats its rule sets.
    std::map<std::string, std::vector<std::string>, std::less<>> class_formats;
};

std::string_view attribute_of(const docimport::HtmlToken::StartTag& tag, std::string_view name) {
    return docimport::attribute_value(tag.attributes, name).value_or("");
}

// A footnote is a note to a reading system when its link says so and leads to an aside that is a
// footnote, which leads back to the link.
void add_note_marks(const docimport::HtmlToken::StartTag& tag, BookMarks& out) {
    const std::string_view type = attribute_of(tag, "epub:type");
    if (tag.name == "aside" && type == "footnote") out.notes.emplace(attribute_of(tag, "id"));
    const std::string_view href = attribute_of(tag, "href");
    if (tag.name != "a" || !href.starts_with('#')) return;
    out.targets.emplace(href.substr(1));
    if (type == "noteref") out.note_links.emplace_back(href.substr(1), attribute_of(tag, "id"));
}

// A drop cap, or a run of a format only the style sheet shows, whose class the style sheet has.
void add_class_marks(const docimport::HtmlToken::StartTag& tag, std::string_view css, BookMarks& out) {
    const std::string_view cls = attribute_of(tag, "class");
    if (cls.empty() || css.find(fmt::format(".{} {{", cls)) == std::string_view::npos) return;
    if (cls.starts_with("drop-")) out.marks[std::string(kDropCap)].emplace_back();
    if (std::ranges::any_of(kFormatClasses, [&](std::string_view prefix) { return cls.starts_with(prefix); }))
        out.marks[format_kind(cls)].emplace_back();
}

// The formats the rule of a class sets, of those a paragraph's rule can.
std::vector<std::string> rule_formats(std::string_view css, std::string_view cls) {
    const std::string head = fmt::format(".{} {{", cls);
    const std::size_t at = css.find(head);
    if (at == std::string_view::npos) return {};
    std::string_view rule = css.substr(at + head.size());
    rule = rule.substr(0, rule.find('}'));
    std::vector<std::string> out;
    while (!rule.empty()) {
        const std::size_t end = std::min(rule.find(';'), rule.size() - 1) + 1;
        std::string_view declaration = rule.substr(0, end);
        rule.remove_prefix(end);
        while (declaration.starts_with(' ')) declaration.remove_prefix(1);
        if (layout::epub::is_paragraph_format(declaration)) out.emplace_back(declaration);
    }
    return out;
}

// The formats a paragraph's element shows by the rules of its classes.
void add_paragraph_format_marks(const docimport::HtmlToken::StartTag& tag, std::string_view css,
                                BookMarks& out) {
    if (std::ranges::find(kParagraphTags, tag.name) == kParagraphTags.end()) return;
    std::string_view classes = attribute_of(tag, "class");
    while (!classes.empty()) {
        const std::size_t end = std::min(classes.find(' '), classes.size());
        const std::string_view cls = classes.substr(0, end);
        classes.remove_prefix(std::min(end + 1, classes.size()));
        auto found = out.class_formats.find(cls);
        if (found == out.class_formats.end())
            found = out.class_formats.emplace(std::string(cls), rule_formats(css, cls)).first;
        for (const std::string& declaration : found->second)
            out.marks[paragraph_format_kind(declaration)].emplace_back();
    }
}

void add_book_marks(std::string_view html, std::string_view css, BookMarks& out) {
    docimport::HtmlTokenizer tokens(html);
    while (auto token = tokens.next()) {
        const auto* tag = std::get_if<docimport::HtmlToken::StartTag>(&token->value);
        if (!tag || tag->name == "html") continue;
        add_note_marks(*tag, out);
        add_class_marks(*tag, css, out);
        add_paragraph_format_marks(*tag, css, out);
        if (tag->name == "thead") out.marks[std::string(kHead)].emplace_back();
        if (tag->name == "tfoot") out.marks[std::string(kFoot)].emplace_back();
        for (const docimport::HtmlAttribute& attribute : tag->attributes) {
            if (attribute.name == "id") out.ids.insert(attribute.value);
            if (attribute.name == "dir" && (attribute.value == "rtl" || attribute.value == "ltr"))
                out.marks[attribute.value == "rtl" ? "a paragraph set right to left"
                                                   : "a paragraph set left to right"]
                    .emplace_back();
            if (attribute.name == "lang") out.marks["text in " + attribute.value].emplace_back();
            // Notes and their way back are the book's own links.
            const std::string_view href = attribute.value;
            if (tag->name != "a" || attribute.name != "href" || !href.starts_with('#') ||
                href.starts_with("#note-") || href.starts_with("#noteref-"))
                continue;
            out.marks[std::string(kLinkWithin)].emplace_back();
            out.links.emplace_back(href.substr(1));
        }
    }
}

}  // namespace

std::expected<void, std::string> compare_book_marks(const Document& document,
                                                    const layout::epub::PageTargets& pages,
                                                    std::span<const std::byte> book,
                                                    const layout::compose::CompositionJob& job) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(book.data());
    auto zip = docimport::open_package(std::vector<std::uint8_t>(first, first + book.size()));
    if (!zip) return std::unexpected(std::string("the book cannot be opened as a zip"));
    std::vector<std::string> contents;
    std::string css;
    for (const archive::Entry& entry : zip->entries()) {
        const bool content = entry.name.ends_with(".xhtml");
        if (!content && !entry.name.ends_with(".css")) continue;
        auto read = docimport::read_zip_entry(*zip, entry.name, kPartLimit);
        const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&read);
        if (!bytes) return std::unexpected(fmt::format("{} of the book cannot be read", entry.name));
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (content) {
            contents.push_back(docimport::decode_html_bytes(text));
        } else {
            css += text;
        }
    }
    BookMarks back;
    const auto counters = book_counter_suffixes(css);
    for (const std::string& content : contents) {
        add_book_marks(content, css, back);
        for (const std::string& suffix : book_number_suffixes(content, counters))
            if (suffix != ".") back.marks[number_suffix_kind(suffix)].emplace_back();
    }
    for (const std::string& id : back.links)
        if (!back.ids.contains(id))
            return std::unexpected(fmt::format("a link within the book leads to #{}, which it lacks", id));
    auto& notes = back.marks[std::string(kNote)];
    for (const auto& [note, own] : back.note_links)
        if (back.notes.contains(note) && !own.empty() && back.targets.contains(own)) notes.emplace_back();
    Marks want = DocumentMarks(document, pages, job).marks();
    for (const auto& [kind, places] : want) back.marks.try_emplace(kind);
    for (const auto& [kind, found] : back.marks) {
        const auto wanted = want.find(kind);
        const std::size_t count = wanted == want.end() ? 0 : wanted->second.size();
        if (found.size() == count) continue;
        const std::string first_place =
            found.size() < count ? fmt::format(", the first in {}", wanted->second.front()) : std::string();
        return std::unexpected(
            fmt::format("{} is in the book {} times, not {}{}", kind, found.size(), count, first_place));
    }
    return {};
}

}  // namespace shell
