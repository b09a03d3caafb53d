#include "layout/idml/idml_stories.hpp"

#include <algorithm>
#include <utility>

#include "base/utf8.hpp"
#include "docimport/xml_tree.hpp"
#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_cell_props.hpp"
#include "layout/idml/idml_decor.hpp"
#include "layout/idml/idml_list_indents.hpp"
#include "layout/idml/idml_lists.hpp"
#include "layout/idml/idml_page_items.hpp"
#include "layout/idml/idml_table_styles.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_format.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::size_t kMaxColumns = 1000;
constexpr std::size_t kMaxRows = 10'000;
constexpr std::size_t kMaxCells = 1'000'000;
constexpr std::size_t kMaxFootnoteChars = 10'000;

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A text of the file with its paragraph separators as the model's line feeds.
std::string content_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        if (base::utf8::next(text, pos) == 0x2029) {
            out += '\n';
        } else {
            out.append(text, at, pos - at);
        }
    }
    return out;
}

const std::optional<std::string>& effective_style(const StoryWalk& walk) {
    return walk.paragraph.style ? walk.paragraph.style : walk.paragraph_style;
}

// The leading of the characters of a range: the range's own, or its character style's.
std::optional<Leading> character_leading(const StoryWalk& walk, const std::optional<std::string>& style) {
    if (!walk.character_range) return std::nullopt;
    if (const auto own = read_para_props(walk.character_range).leading) return own;
    if (!style) return std::nullopt;
    const auto found = walk.state.char_style_leadings.find(*style);
    return found == walk.state.char_style_leadings.end() ? std::nullopt : std::optional(found->second);
}

void count_leading(const StoryWalk& walk, const std::optional<Leading>& leading, std::uint64_t chars) {
    CharacterLeadings& leadings = walk.budget.leadings;
    const ParaProps& props = walk.paragraph.props;
    if (walk.paragraph.runs.empty()) leadings = CharacterLeadings{props.leading, {}, 0};
    if (!leading) {
        leadings.others += chars;
    } else {
        const auto found = std::find_if(leadings.counts.begin(), leadings.counts.end(),
                                        [&](const auto& entry) { return entry.first == *leading; });
        if (found == leadings.counts.end()) {
            leadings.counts.emplace_back(*leading, chars);
        } else {
            found->second += chars;
        }
    }
    const auto most = std::max_element(leadings.counts.begin(), leadings.counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const std::optional<Leading> shown =
        most != leadings.counts.end() && most->second > leadings.others ? most->first : leadings.paragraph;
    // Paragraphs of no settings of their own keep none.
    if (shown != props.leading) walk.paragraph.props->leading = shown;
}

void add_text_run(const StoryWalk& walk, std::string text) {
    Run run;
    run.text = std::move(text);
    if (walk.link) run.link = *walk.link;
    walk.budget.bytes += run.text.size() + 64;
    if (walk.character_range) {
        if (auto applied = idml_attribute(walk.character_range, "AppliedCharacterStyle");
            applied && !ends_with(*applied, "[No character style]")) {
            run.style = idml_style_id(walk.state, *applied);
        }
        const std::string family = run_font_family(walk.state, effective_style(walk), run.style);
        run.props = read_char_props(walk.state, walk.character_range, family);
        if (run.style && !run.props->font) {
            if (const auto found = walk.state.char_style_fonts.find(*run.style);
                found != walk.state.char_style_fonts.end()) {
                run.props->font =
                    FontRequest{family, found->second.weight, found->second.italic, found->second.width};
            }
        }
    }
    if (walk.paragraph.runs.empty() && !walk.paragraph.style) walk.paragraph.style = walk.paragraph_style;
    count_leading(walk, character_leading(walk, run.style), base::utf8::count_code_points(run.text));
    walk.paragraph.runs.push_back(std::move(run));
}

// The page number or section marker a mark of the file stands for.
std::optional<RunSpecial> ace_mark(pugi::xml_node mark) {
    if (std::string_view(mark.name()) != "ACE") return std::nullopt;
    const std::string_view value = trim_space(mark.value());
    if (value == "18") return RunSpecial{PageNumber{PageNumberKind::Current}};
    if (value == "19") return RunSpecial{SectionMarker{}};
    return std::nullopt;
}

// A tab to the right indent, which keeps the words apart.
bool is_right_indent_tab(pugi::xml_node mark) {
    return std::string_view(mark.name()) == "ACE" && trim_space(mark.value()) == "8";
}

// A shape, picture or group in the text, placed where it stands; text frames in the text are left out,
// as the model anchors none.
bool is_anchored_item(pugi::xml_node element) {
    const std::string_view name = local_name(element);
    if (name != "Rectangle" && name != "Oval" && name != "Polygon" && name != "GraphicLine" &&
        name != "Group")
        return false;
    return !first_element_named(element, "TextFrame");
}

void add_anchored_item(const StoryWalk& walk, pugi::xml_node element) {
    std::vector<Item> items;
    if (!read_idml_page_item(walk.state, element, geometry::Affine{}, items) || items.empty()) return;
    walk.budget.bytes += 64;
    Run run;
    run.special = AnchoredObject{std::move(items.front())};
    if (walk.link) run.link = *walk.link;
    walk.paragraph.runs.push_back(std::move(run));
}

// A page number, a section's marker or an anchor where the file has what stands for it.
void add_marker(const StoryWalk& walk, RunSpecial special) {
    Run run;
    run.special = std::move(special);
    if (walk.link) run.link = *walk.link;
    if (walk.character_range) {
        run.props = read_char_props(walk.state, walk.character_range,
                                    run_font_family(walk.state, effective_style(walk), std::nullopt));
    }
    walk.paragraph.runs.push_back(std::move(run));
}

// The text of a Content element, with the marks the file puts in it, as a page number in a folio's
// "Page <?ACE 18?> of 9", where they stand.
void read_content(const StoryWalk& walk, pugi::xml_node content) {
    std::string text;
    bool marked = false;
    for (pugi::xml_node part : content.children()) {
        if (is_text(part)) {
            text += part.value();
        } else if (part.type() == pugi::node_pi && is_right_indent_tab(part)) {
            text += '\t';
        } else if (part.type() == pugi::node_pi) {
            const auto mark = ace_mark(part);
            if (!mark) continue;
            if (!text.empty()) add_text_run(walk, content_text(std::exchange(text, {})));
            add_marker(walk, *mark);
            marked = true;
        }
    }
    if (!marked || !text.empty()) add_text_run(walk, content_text(text));
}

void paragraph_break(const StoryWalk& walk) {
    walk.budget.bytes += 64;
    const bool after_table = walk.budget.after_table;
    walk.budget.after_table = false;
    walk.budget.opened_by_break = true;
    // A column, frame or page break is a break of its own kind on the characters around it.
    walk.budget.break_start =
        read_paragraph_start(walk.character_range, "ParagraphBreakType").value_or(ParaStart::Anywhere);
    if (after_table && walk.paragraph.runs.empty()) return;
    Para next;
    next.start = std::max(walk.budget.break_start, walk.range_start);
    next.style = walk.paragraph.style ? walk.paragraph.style : walk.paragraph_style;
    next.props = walk.paragraph.props;
    // The next paragraph of the range has the range's leading, not the one its characters gave this one.
    const std::optional<Leading>& range_leading = walk.budget.leadings.paragraph;
    if (!walk.paragraph.runs.empty() && range_leading != next.props.get().leading)
        next.props->leading = range_leading;
    walk.budget.leadings = CharacterLeadings{next.props.get().leading, {}, 0};
    next.list = walk.paragraph.list;
    next.decor = walk.paragraph.decor;
    walk.blocks.push_back(std::move(walk.paragraph));
    walk.paragraph = std::move(next);
}

void collect_text(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node child : node.children()) {
        if (is_text(child)) out += child.value();
        if (child.type() == pugi::node_element) collect_text(child, out);
    }
}

void add_footnote(const StoryWalk& walk, pugi::xml_node footnote) {
    std::string joined;
    const auto texts = footnote_content_texts(footnote);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += texts[i];
    }
    std::string kept;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < joined.size() && count < kMaxFootnoteChars;) {
        const std::size_t at = pos;
        const char32_t cp = base::utf8::next(joined, pos);
        if (cp == '\n' || (cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F))) {
            kept.append(joined, at, pos - at);
            ++count;
        }
    }
    walk.budget.bytes += kept.size() + 64;
    Run run;
    run.special = Footnote{std::string(trim_space(kept))};
    walk.paragraph.runs.push_back(std::move(run));
}

void add_table(const StoryWalk& walk, pugi::xml_node element) {
    if (!walk.paragraph.runs.empty()) {
        walk.blocks.push_back(std::move(walk.paragraph));
        walk.paragraph = Para{};
    }
    if (auto table = read_idml_table(walk.state, element, walk.budget, walk.depth)) {
        walk.blocks.push_back(std::move(*table));
        walk.budget.after_table = true;
        walk.budget.opened_by_break = false;
    }
}

StoryWalk child_walk(const StoryWalk& walk, pugi::xml_node parent) {
    return {walk.state,     parent,          walk.paragraph_style, walk.character_range,
            walk.paragraph, walk.blocks,     walk.budget,          walk.depth + 1,
            walk.link,      walk.range_start};
}

// Text whose conditions the document all hides, as a reviewer's comments or another edition's words; one
// shown condition shows it.
bool hidden_by_condition(const IdmlReadState& state, pugi::xml_node range) {
    if (state.hidden_conditions.empty()) return false;
    const auto applied = idml_attribute(range, "AppliedConditions");
    const auto conditions = applied ? split_space(*applied) : std::vector<std::string_view>{};
    return !conditions.empty() && std::all_of(conditions.begin(), conditions.end(), [&](std::string_view c) {
        return state.hidden_conditions.contains(cut_chars(c, kIdLength));
    });
}

// Where the paragraphs of a range start: as the range sets it, else as its paragraph style does.
ParaStart paragraph_range_start(const IdmlReadState& state, pugi::xml_node range,
                                const std::optional<std::string>& style) {
    if (const auto own = read_paragraph_start(range, "StartParagraph")) return *own;
    const auto found = style ? state.style_starts.find(*style) : state.style_starts.end();
    return found == state.style_starts.end() ? ParaStart::Anywhere : found->second;
}

// The list a paragraph range sets, over the list of its paragraph style.
void read_paragraph_list(const StoryWalk& walk, pugi::xml_node range) {
    Para styled;
    styled.style = walk.paragraph.style;
    const auto list = read_idml_list(range, resolve_style(walk.state.document.styles, styled).list);
    if (list) {
        walk.paragraph.list = *list;
    } else {
        walk.paragraph.list = std::nullopt;
    }
}

}  // namespace

void read_story_nodes(const StoryWalk& walk) {
    if (walk.depth > kStoryDepthLimit || walk.budget.bytes > kStoryTextBudget) return;
    for (pugi::xml_node child : walk.parent.children()) {
        if (child.type() == pugi::node_pi) {
            if (const auto mark = ace_mark(child)) {
                add_marker(walk, *mark);
            } else if (is_right_indent_tab(child)) {
                add_text_run(walk, "\t");
            }
            continue;
        }
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = local_name(child);
        if (name == "Br") {
            paragraph_break(walk);
        } else if (name == "ParagraphStyleRange") {
            std::optional<std::string> style;
            if (auto applied = idml_attribute(child, "AppliedParagraphStyle"))
                style = idml_style_id(walk.state, *applied);
            const ParaStart range_start = paragraph_range_start(walk.state, child, style);
            if (walk.paragraph.runs.empty()) {
                walk.paragraph.style = style;
                walk.paragraph.props = read_para_props(child);
                walk.paragraph.start = std::max(walk.budget.break_start, range_start);
                // Boxed only where the range decorates: most paragraphs have none.
                ParaDecor decor = read_idml_decor(walk.state, child);
                walk.paragraph.decor =
                    decor == ParaDecor{} ? base::Box<ParaDecor>() : base::Box<ParaDecor>(std::move(decor));
                read_paragraph_list(walk, child);
            }
            StoryWalk inner = child_walk(walk, child);
            inner.paragraph_style = style;
            inner.range_start = range_start;
            read_story_nodes(inner);
        } else if (name == "CharacterStyleRange") {
            if (hidden_by_condition(walk.state, child)) continue;
            StoryWalk inner = child_walk(walk, child);
            inner.character_range = child;
            read_story_nodes(inner);
        } else if (name == "Content") {
            read_content(walk, child);
        } else if (name == "HyperlinkTextSource") {
            StoryWalk inner = child_walk(walk, child);
            const auto self = element_self(child);
            const auto found =
                self ? walk.state.hyperlinks.find(cut_chars(*self, kIdLength)) : walk.state.hyperlinks.end();
            if (found != walk.state.hyperlinks.end()) inner.link = &found->second;
            read_story_nodes(inner);
        } else if (name == "HyperlinkTextDestination") {
            if (const auto anchor = idml_attribute(child, "Name"))
                add_marker(walk, Anchor{cut_chars(*anchor, kIdLength)});
        } else if (name == "Footnote") {
            add_footnote(walk, child);
        } else if (name == "Table") {
            add_table(walk, child);
        } else if (name == "TextVariableInstance") {
            if (auto result = idml_attribute(child, "ResultText")) {
                Run run;
                run.text = cut_chars(*result, 1000);
                if (walk.link) run.link = *walk.link;
                walk.paragraph.runs.push_back(std::move(run));
            }
        } else if (is_anchored_item(child)) {
            add_anchored_item(walk, child);
        } else if (name == "Note" || name == "Properties" || name == "HiddenText" ||
                   (name == "Change" && idml_attribute(child, "ChangeType") == "DeletedText")) {
            // Notes, hidden text and text deleted while changes were tracked: the layout shows none of them.
            continue;
        } else {
            read_story_nodes(child_walk(walk, child));
        }
    }
}

std::string run_font_family(const IdmlReadState& state, const std::optional<std::string>& paragraph_style,
                            const std::optional<std::string>& character_style) {
    Para para;
    para.style = paragraph_style;
    const ResolvedParagraph resolved = resolve_style(state.document.styles, para);
    return resolve_char_format(state.document.styles.sheet.character_styles, resolved.format.character,
                               character_style, CharProps{})
        .font.family;
}

namespace {

void collect_note_paragraphs(pugi::xml_node node, std::vector<std::string>& texts, int depth) {
    if (depth > 64) return;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        if (name == "Content") {
            collect_text(child, texts.back());
        } else if (name == "Br") {
            texts.emplace_back();
        } else {
            collect_note_paragraphs(child, texts, depth + 1);
        }
    }
}

}  // namespace

std::vector<std::string> footnote_content_texts(pugi::xml_node footnote) {
    // A note's runs of one paragraph are one text, however many ranges format it.
    std::vector<std::string> texts(1);
    collect_note_paragraphs(footnote, texts, 0);
    return texts;
}

namespace {

std::optional<std::uint64_t> cell_index(std::string_view side) {
    if (side.empty()) return std::nullopt;
    if (side.front() == '+') side.remove_prefix(1);
    if (side.empty()) return std::nullopt;
    for (char c : side) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return docimport::parse_unsigned(side, UINT64_MAX);
}

// A table inside a cell: the model has none, so its text follows the cell's own, cell by cell as it reads,
// row by row.
void add_nested_table_text(Table& nested, std::vector<Para>& out) {
    std::stable_sort(nested.cells.begin(), nested.cells.end(), [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (Cell& cell : nested.cells) {
        for (Para& para : cell.paragraphs) out.push_back(std::move(para));
    }
}

std::uint64_t span_of(pugi::xml_node cell, std::string_view name, std::uint64_t room) {
    const auto value = idml_number_attribute(cell, name);
    if (!value) return 1;
    return static_cast<std::uint64_t>(std::clamp(*value, 1.0, static_cast<double>(room)));
}

}  // namespace

std::optional<Table> read_idml_table(IdmlReadState& state, pugi::xml_node element, TextBudget& budget,
                                     std::uint64_t depth) {
    Table table;
    std::vector<pugi::xml_node> cells;
    for (pugi::xml_node child : element.children()) {
        if (is_element_named(child, "Column") && table.columns.size() < kMaxColumns) {
            table.columns.push_back(
                std::clamp(idml_number_attribute(child, "SingleColumnWidth").value_or(72.0), 1.0, 10'000.0));
        } else if (is_element_named(child, "Row") && table.rows.size() < kMaxRows) {
            table.rows.push_back(
                std::clamp(idml_number_attribute(child, "SingleRowHeight").value_or(12.0), 1.0, 10'000.0));
        } else if (is_element_named(child, "Cell") && cells.size() < kMaxCells) {
            cells.push_back(child);
        }
    }
    if (table.rows.empty() || table.columns.empty()) return std::nullopt;
    const double rows = static_cast<double>(table.rows.size());
    if (const auto header = idml_number_attribute(element, "HeaderRowCount")) {
        table.header_rows = static_cast<std::uint64_t>(std::clamp(*header, 0.0, rows));
    }
    if (const auto footer = idml_number_attribute(element, "FooterRowCount")) {
        table.footer_rows = static_cast<std::uint64_t>(std::clamp(*footer, 0.0, rows));
    }
    const IdmlXml look = idml_table_look(state, element);
    for (pugi::xml_node element_cell : cells) {
        const std::string name = idml_attribute(element_cell, "Name").value_or("");
        const std::size_t colon = name.find(':');
        if (colon == std::string::npos) continue;
        const auto column = cell_index(std::string_view(name).substr(0, colon));
        const auto row = cell_index(std::string_view(name).substr(colon + 1));
        if (!column || !row || *column >= table.columns.size() || *row >= table.rows.size()) continue;
        Cell cell;
        cell.row = *row;
        cell.column = *column;
        BlockList blocks;
        Para paragraph;
        const bool story_opened_by_break = std::exchange(budget.opened_by_break, false);
        const ParaStart story_break_start = std::exchange(budget.break_start, ParaStart::Anywhere);
        read_story_nodes(
            {state, element_cell, std::nullopt, pugi::xml_node(), paragraph, blocks, budget, depth + 1});
        budget.after_table = false;
        if (!paragraph.runs.empty() || blocks.empty() || budget.opened_by_break)
            blocks.push_back(std::move(paragraph));
        budget.opened_by_break = story_opened_by_break;
        budget.break_start = story_break_start;
        for (Block& block : blocks.make_mut_all()) {
            if (auto* para = std::get_if<Para>(&block)) {
                cell.paragraphs.push_back(std::move(*para));
            } else {
                add_nested_table_text(std::get<Table>(block), cell.paragraphs);
            }
        }
        if (cell.paragraphs.empty()) cell.paragraphs.emplace_back();
        cell.row_span = span_of(element_cell, "RowSpan", table.rows.size() - cell.row);
        cell.column_span = span_of(element_cell, "ColumnSpan", table.columns.size() - cell.column);
        cell.props = read_idml_cell_props(state, element_cell,
                                          idml_region_cell_style(look.root_element(), table, cell));
        table.cells.push_back(std::move(cell));
    }
    alternate_idml_cells(state, look.root_element(), table);
    // A table of a style the file makes takes it, one of no style none; the program's own styles, and a
    // file that names none, the basic style.
    const auto applied = idml_attribute(element, "AppliedTableStyle");
    const std::string* style =
        applied ? find_idml_style(state.table_style_ids, "TableStyle", *applied) : nullptr;
    if (style) {
        table.style = *style;
    } else if (applied != kNoTableStyle) {
        table.style = "basic-table";
    }
    table.space = 4.0;
    return table;
}

std::unordered_set<std::string> read_idml_hidden_conditions(pugi::xml_node designmap_root) {
    std::unordered_set<std::string> hidden;
    for (pugi::xml_node child : designmap_root.children()) {
        if (!is_element_named(child, "Condition") || idml_attribute(child, "Visible") != "false") continue;
        if (const auto self = element_self(child)) hidden.insert(cut_chars(*self, kIdLength));
    }
    return hidden;
}

BlockList read_idml_story(IdmlReadState& state, pugi::xml_node part) {
    const pugi::xml_node story = find_idml_element(part, {"Story"});
    if (!story) return {};
    BlockList blocks;
    Para paragraph;
    TextBudget budget;
    read_story_nodes({state, story, std::nullopt, pugi::xml_node(), paragraph, blocks, budget, 0});
    // What follows the last break is the story's last paragraph, also when empty; a table that ends the
    // story is followed by none.
    if (!paragraph.runs.empty() || blocks.empty() || budget.opened_by_break)
        blocks.push_back(std::move(paragraph));
    fit_read_list_indents(state.document, blocks);
    return blocks;
}

}  // namespace layout::idml
