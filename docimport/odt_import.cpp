#include "docimport/odt_import.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_map>

#include "base/try.hpp"
#include "docimport/links.hpp"
#include "docimport/odt_styles.hpp"
#include "docimport/packaged_document.hpp"
#include "docimport/row_spans.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

constexpr std::uint64_t kContentLimit = 0x4000000;
constexpr std::uint64_t kPictureLimit = 0x10000000;
constexpr int kMaxInlineDepth = 64;
constexpr std::size_t kMaxTitleChars = 256;
constexpr std::size_t kMaxBoxNesting = 4;

struct OdtListContext {
    std::uint8_t depth = 0;
    std::optional<std::string> marker;   // none where the list style marks nothing
    std::optional<std::string> style;    // the list style in force, which nested lists without their own take
    std::vector<std::uint64_t> numbers;  // of the item and the items it is nested in, outermost first
};

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// A count of columns or rows: 1 when absent, unreadable (too large for 16 bits included) or 0; at most
// `most`.
std::uint64_t span_attribute(pugi::xml_node cell, const char* name, std::uint64_t most) {
    const auto text = xml_attribute(cell, name);
    const auto value = text ? parse_unsigned(*text, UINT16_MAX) : std::nullopt;
    if (!value || *value == 0) return 1;
    return std::min<std::uint64_t>(*value, most);
}

// A heading's or a numbered paragraph's level from 1: 1 when absent, unreadable (above 255) or 0.
std::uint64_t level_attribute(pugi::xml_node element, const char* name) {
    const auto text = xml_attribute(element, name);
    const auto value = text ? parse_unsigned(*text, 255) : std::nullopt;
    return value && *value != 0 ? *value : 1;
}

class OdtImport {
  public:
    OdtImport(const archive::ZipReader& package, OdtStyles styles, OdtListStyles list_styles,
              std::optional<std::string> outline_style)
        : package_(package),
          styles_(std::move(styles)),
          list_styles_(std::move(list_styles)),
          outline_style_(std::move(outline_style)) {}

    bool exhausted() const { return exhausted_; }
    const std::optional<ImportError>& error() const { return error_; }

    void read_body(pugi::xml_node node, std::vector<ImportBlock>& out,
                   const std::optional<OdtListContext>& list) {
        for (pugi::xml_node child : node.children()) {
            if (exhausted_) return;
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = local_name(child);
            if (name == "p" || name == "h") {
                read_paragraph(child, name == "h", out, list);
            } else if (name == "list") {
                read_list(child, out, list);
            } else if (name == "table") {
                read_table(child, out);
            } else if (name == "numbered-paragraph") {
                read_numbered_paragraph(child, out);
            } else if (name == "section") {
                // A section set not to show, as LibreOffice writes a hidden one, shows nothing.
                if (xml_attribute(child, "display") != std::optional<std::string>("none") &&
                    xml_attribute(child, "is-hidden") != std::optional<std::string>("true"))
                    read_body(child, out, list);
            } else if (name == "index-body" || name == "index-title" || is_index(name) ||
                       name == "list-item" || name == "deletion") {
                read_body(child, out, list);
            }
        }
    }

  private:
    // The tables of contents, figures and the rest, whose entries LibreOffice keeps as text.
    static bool is_index(std::string_view name) {
        return name == "table-of-content" || name == "illustration-index" || name == "table-index" ||
               name == "object-index" || name == "user-index" || name == "alphabetical-index" ||
               name == "bibliography";
    }

    bool count(std::uint64_t amount) {
        content_bytes_ = saturating_add(content_bytes_, amount);
        if (content_bytes_ > kContentLimit) exhausted_ = true;
        return !exhausted_;
    }

    void read_paragraph(pugi::xml_node element, bool heading, std::vector<ImportBlock>& out,
                        const std::optional<OdtListContext>& list) {
        for (pugi::xml_node child : element.children()) {
            if (is_named(child, "hidden-paragraph") && is_hidden_field(child)) return;
        }
        ImportParagraph paragraph;
        kept_label_followed_by_.reset();
        const std::optional<std::string> style_name = xml_attribute(element, "style-name");
        const std::uint64_t outline_level = heading ? level_attribute(element, "outline-level") : 1;
        if (heading) {
            paragraph.style = ImportStyle::Heading;
            paragraph.heading_level = static_cast<std::uint8_t>(std::min<std::uint64_t>(outline_level, 3));
        } else if (style_name) {
            if (auto level = odt_heading_level(styles_, *style_name)) {
                paragraph.style = ImportStyle::Heading;
                paragraph.heading_level = *level;
            }
        }
        paragraph.align = odt_paragraph_align(styles_, style_name);
        paragraph.indent = odt_paragraph_indent(styles_, style_name);
        const ScriptedFlags flags = odt_run_flags(styles_, style_name, ScriptedFlags{});
        if (list && list->marker) {
            paragraph.marker = list->marker;
            paragraph.list_level = list->depth;
        } else if (heading) {
            if (const auto label = outline_label(element, std::min<std::uint64_t>(outline_level, 10)))
                add_text(paragraph, *label, flags, std::nullopt);
        }
        std::vector<ImportBlock> after;  // the pictures and text boxes the paragraph holds
        read_inline(element, paragraph, flags, std::nullopt, after, 0);
        // A page break typed before the paragraph is written as its style's; a table's cell has no page
        // to start.
        if (cells_ == 0 && odt_page_break(styles_, style_name)) {
            if (!count(SizeAccount::kBlockCost)) return;
            out.push_back(ImportBlock{ImportBlock::PageBreak{}});
        }
        count(SizeAccount::kBlockCost);
        if (exhausted_) return;
        out.push_back(ImportBlock{std::move(paragraph)});
        for (ImportBlock& block : after) out.push_back(std::move(block));
    }

    void read_list(pugi::xml_node element, std::vector<ImportBlock>& out,
                   const std::optional<OdtListContext>& outer) {
        const std::uint8_t depth = outer ? static_cast<std::uint8_t>(std::min(outer->depth + 1, 255)) : 0;
        // A nested list without a style of its own takes the enclosing list's, at its own level; a list
        // with neither takes, item by item, the one its paragraph's style gives.
        std::optional<std::string> style_name = xml_attribute(element, "style-name");
        if (!style_name && outer) style_name = outer->style;
        const std::optional<std::uint64_t> continued =
            depth == 0 ? continued_number(element, style_name) : std::nullopt;
        std::uint64_t number = continued.value_or(0);
        bool first = !continued;
        for (pugi::xml_node child : element.children()) {
            if (exhausted_) return;
            if (!is_named(child, "list-item") && !is_named(child, "list-header")) continue;
            // An item may have a list style of its own, which its nested lists take too.
            const std::optional<std::string> override = xml_attribute(child, "style-override");
            const OdtListLevels* levels = list_levels(override     ? override
                                                      : style_name ? style_name
                                                                   : paragraph_list_style(child));
            OdtListContext context{depth, std::nullopt, override ? override : style_name,
                                   outer ? outer->numbers : std::vector<std::uint64_t>{}};
            if (is_named(child, "list-header")) {
                // A list's header stands in its place without a label and counts for nothing.
                context.numbers.push_back(first ? 0 : number);
                context.marker.emplace();
            } else {
                number = item_number(child, levels, depth, first, number);
                first = false;
                context.numbers.push_back(number);
                context.marker = odt_list_marker(levels, context.numbers);
            }
            read_body(child, out, context);
        }
        if (depth != 0 || first) return;
        if (auto id = xml_attribute(element, "id")) list_ends_by_id_[*id] = number;
        if (style_name) list_ends_by_style_[*style_name] = number;
    }

    // A paragraph numbered on its own, as some writers write a list: its level, and the label it keeps.
    void read_numbered_paragraph(pugi::xml_node element, std::vector<ImportBlock>& out) {
        const auto depth =
            static_cast<std::uint8_t>(std::min<std::uint64_t>(level_attribute(element, "level"), 10) - 1);
        OdtListContext context{
            depth, std::string(list_bullet(depth)), xml_attribute(element, "style-name"), {}};
        if (const pugi::xml_node number = first_child_named(element, "number")) {
            const std::string label(trim_white_space(odt_note_text(number)));
            if (!label.empty()) context.marker = label;
        }
        read_body(element, out, context);
    }

    // The last number of the list this one goes on from: the one it names, or with continue-numbering the
    // last list of its style before it. None for a list that starts anew.
    std::optional<std::uint64_t> continued_number(pugi::xml_node list,
                                                  const std::optional<std::string>& style_name) const {
        if (auto id = xml_attribute(list, "continue-list")) {
            if (const auto found = list_ends_by_id_.find(*id); found != list_ends_by_id_.end())
                return found->second;
        }
        if (xml_attribute(list, "continue-numbering") != std::optional<std::string>("true") || !style_name)
            return std::nullopt;
        const auto found = list_ends_by_style_.find(*style_name);
        return found == list_ends_by_style_.end() ? std::nullopt : std::optional(found->second);
    }

    const OdtListLevels* list_levels(const std::optional<std::string>& style_name) const {
        if (!style_name) return nullptr;
        const auto found = list_styles_.find(*style_name);
        return found == list_styles_.end() ? nullptr : &found->second;
    }

    // The number of a list's item: the one it starts again from, or the one after the item before it;
    // the first item starts at its level's first number.
    static std::uint64_t item_number(pugi::xml_node item, const OdtListLevels* levels, std::uint8_t depth,
                                     bool first, std::uint64_t before) {
        if (auto text = xml_attribute(item, "start-value")) {
            if (auto value = parse_unsigned(*text, UINT32_MAX)) return *value;
        }
        if (!first) return before == UINT64_MAX ? before : before + 1;
        return levels != nullptr && depth < levels->size() ? (*levels)[depth].start : 1;
    }

    // The number the outline style gives a heading, with what follows it, where the file keeps no label of
    // its own; the headings before it count, each at its level (from 1, at most 10).
    std::optional<std::string> outline_label(pugi::xml_node heading, std::uint64_t level) {
        if (xml_attribute(heading, "is-list-header") == std::optional<std::string>("true"))
            return std::nullopt;
        const OdtListLevels* levels = list_levels(outline_style_);
        if (levels == nullptr) return std::nullopt;
        std::uint64_t& number = outline_numbers_[level - 1];
        const auto text = xml_attribute(heading, "start-value");
        if (const auto start = text ? parse_unsigned(*text, UINT32_MAX) : std::nullopt) {
            number = *start;
        } else {
            number = number == 0 ? (*levels)[level - 1].start : number + 1;
        }
        for (std::size_t deeper = level; deeper < outline_numbers_.size(); ++deeper)
            outline_numbers_[deeper] = 0;
        if (first_child_named(heading, "number")) {
            // The file keeps the label: it is followed as the style says, as LibreOffice shows it.
            if ((*levels)[level - 1].kind == OdtListLevel::Kind::Number)
                kept_label_followed_by_ = (*levels)[level - 1].followed_by;
            return std::nullopt;
        }
        std::vector<std::uint64_t> numbers(outline_numbers_.begin(), outline_numbers_.begin() + level);
        for (std::uint64_t& outer : numbers) outer = std::max<std::uint64_t>(outer, 1);
        const OdtListLevel& format = (*levels)[level - 1];
        std::optional<std::string> label = odt_list_marker(levels, numbers);
        if (!label || format.kind != OdtListLevel::Kind::Number) return std::nullopt;
        // A heading's number stands as the file writes it, a full stop only where it gives one.
        if (!format.prefix && !format.suffix && label->ends_with('.')) label->pop_back();
        return *label + format.followed_by;
    }

    // The list style of the item's first paragraph's style.
    std::optional<std::string> paragraph_list_style(pugi::xml_node item) const {
        for (pugi::xml_node child : item.children()) {
            if (!is_named(child, "p") && !is_named(child, "h")) continue;
            const auto style_name = xml_attribute(child, "style-name");
            return style_name ? odt_list_style(styles_, *style_name) : std::nullopt;
        }
        return std::nullopt;
    }

    // The rows in document order, also those of groups inside groups, with whether they are header rows.
    static void collect_rows(pugi::xml_node element, bool header,
                             std::vector<std::pair<pugi::xml_node, bool>>& rows) {
        for (pugi::xml_node child : element.children()) {
            if (is_named(child, "table-row")) {
                rows.emplace_back(child, header);
            } else if (is_named(child, "table-rows") || is_named(child, "table-row-group") ||
                       is_named(child, "table-header-rows")) {
                collect_rows(child, header || is_named(child, "table-header-rows"), rows);
            }
        }
    }

    // The style of each column, in order, the repeated ones as often as they stand.
    static void collect_column_styles(pugi::xml_node element,
                                      std::vector<std::optional<std::string>>& styles) {
        for (pugi::xml_node child : element.children()) {
            if (is_named(child, "table-column")) {
                const std::uint64_t repeated = span_attribute(child, "number-columns-repeated", kMostColumns);
                for (std::uint64_t i = 0; i < repeated && styles.size() < kMostColumns; ++i)
                    styles.push_back(xml_attribute(child, "style-name"));
            } else if (is_named(child, "table-columns") || is_named(child, "table-column-group") ||
                       is_named(child, "table-header-columns")) {
                collect_column_styles(child, styles);
            }
        }
    }

    void read_table(pugi::xml_node element, std::vector<ImportBlock>& out) {
        std::vector<std::pair<pugi::xml_node, bool>> rows;
        collect_rows(element, false, rows);
        ImportTable table;
        std::vector<std::optional<std::string>> column_styles;
        collect_column_styles(element, column_styles);
        table.column_widths = odt_column_widths(styles_, column_styles);
        RowSpans spans;
        const auto table_background = odt_cell_background(styles_, xml_attribute(element, "style-name"));
        for (const auto& [row_node, header] : rows) {
            // Equal rows one under another are written once with their count.
            const std::uint64_t repeated = span_attribute(row_node, "number-rows-repeated", 1000);
            for (std::uint64_t i = 0; i < repeated; ++i) {
                if (!read_row(row_node, header, table_background, table, spans)) return;
            }
        }
        if (!table.rows.empty()) out.emplace_back().value.emplace<ImportTable>(std::move(table));
    }

    // False when the table is abandoned.
    bool read_row(pugi::xml_node row_node, bool header, const std::optional<ImportColour>& table_background,
                  ImportTable& table, RowSpans& spans) {
        if (!count(SizeAccount::kBlockCost)) return false;
        auto row_background = odt_cell_background(styles_, xml_attribute(row_node, "style-name"));
        if (!row_background) row_background = table_background;
        ImportRow row;
        row.header = header;
        // The grid column of the next cell, and the end of the last cell's columns: covered cells
        // before it belong to that cell, the others to a cell of a row above.
        std::uint64_t column = 0;
        std::uint64_t cell_end = 0;
        for (pugi::xml_node cell_node : row_node.children()) {
            if (is_named(cell_node, "covered-table-cell")) {
                const std::uint64_t repeated = span_attribute(cell_node, "number-columns-repeated", 1000);
                for (std::uint64_t i = 0; i < repeated; ++i, ++column) {
                    if (column < cell_end) continue;
                    if (const auto cover = spans.covering(column)) {
                        if (!add_covered_cell(table, row, *cover)) return false;
                        cell_end = column + cover->colspan;
                        continue;
                    }
                    if (!count(SizeAccount::kBlockCost)) return false;
                    row.cells.emplace_back();
                    cell_end = column + 1;
                }
                continue;
            }
            if (!is_named(cell_node, "table-cell")) continue;
            // Equal cells side by side are written once with their count.
            const std::uint64_t repeated = span_attribute(cell_node, "number-columns-repeated", 1000);
            for (std::uint64_t i = 0; i < repeated; ++i) {
                // Spans may stand without the covered cells that say where they reach (pandoc
                // writes none): a cell goes after the last one's columns and those covered from above.
                column = std::max(column, cell_end);
                while (const auto cover = spans.covering(column)) {
                    if (!add_covered_cell(table, row, *cover)) return false;
                    column += cover->colspan;
                    cell_end = column;
                }
                if (!count(SizeAccount::kBlockCost)) return false;
                ImportCell cell;
                cell.colspan =
                    static_cast<std::uint16_t>(span_attribute(cell_node, "number-columns-spanned", 1000));
                // A cell of no background shows its row's, or the table's.
                cell.shading = odt_cell_background(styles_, xml_attribute(cell_node, "style-name"));
                if (!cell.shading) cell.shading = row_background;
                spans.add(column, cell.colspan, span_attribute(cell_node, "number-rows-spanned", UINT16_MAX),
                          CellPlace{table.rows.size(), row.cells.size()});
                cell_end = column + cell.colspan;
                // The covered cells after the last copy stand for its other columns.
                column = i + 1 < repeated ? cell_end : column + 1;
                ++cells_;
                read_body(cell_node, cell.blocks, std::nullopt);
                --cells_;
                if (exhausted_) return false;
                row.cells.push_back(std::move(cell));
            }
        }
        // Spans from above that reach past the row's last cell.
        column = std::max(column, cell_end);
        while (const auto next = spans.next_covered(column)) {
            for (; column < *next; ++column) {
                if (!count(SizeAccount::kBlockCost)) return false;
                row.cells.emplace_back();
            }
            const auto cover = spans.covering(column);
            if (!add_covered_cell(table, row, *cover)) return false;
            column += cover->colspan;
        }
        spans.next_row();
        table.rows.push_back(std::move(row));
        return true;
    }

    // An empty cell where a cell of a row above spans down.
    bool add_covered_cell(ImportTable& table, ImportRow& row, const RowSpans::Cover& cover) {
        if (!count(SizeAccount::kBlockCost)) return false;
        row.cells.push_back(ImportCell{{}, cover.colspan});
        grow_row_span(table.rows, cover.origin);
        return true;
    }

    void add_text(ImportParagraph& paragraph, std::string_view text, const ScriptedFlags& flags,
                  const std::optional<std::string>& link) {
        if (!count(text.size())) return;
        add_scripted_run(paragraph, text, flags, link);
    }

    void read_inline(pugi::xml_node node, ImportParagraph& paragraph, const ScriptedFlags& flags,
                     const std::optional<std::string>& link, std::vector<ImportBlock>& after, int depth) {
        if (depth > kMaxInlineDepth) {
            exhausted_ = true;
            return;
        }
        for (pugi::xml_node child : node.children()) {
            if (exhausted_) return;
            if (is_text_node(child)) {
                std::string text = xml_text(child);
                std::replace_if(
                    text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
                    ' ');
                add_text(paragraph, text, flags, link);
                continue;
            }
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = local_name(child);
            // The label a writer kept of the item's number: the marker shows it already.
            if (name == "number" && paragraph.marker) continue;
            if (name == "number" && kept_label_followed_by_) {
                read_inline(child, paragraph, flags, link, after, depth + 1);
                add_text(paragraph, *std::exchange(kept_label_followed_by_, std::nullopt), flags, link);
                continue;
            }
            if (name == "s") {
                std::uint64_t n = 1;
                if (auto text = xml_attribute(child, "c")) {
                    if (auto value = parse_unsigned(*text, UINT64_MAX); value && *value != 0)
                        n = std::min<std::uint64_t>(*value, 1000);
                }
                add_text(paragraph, std::string(static_cast<std::size_t>(n), ' '), flags, link);
            } else if (name == "tab") {
                add_text(paragraph, "\t", flags, link);
            } else if (name == "line-break") {
                add_text(paragraph, "\n", flags, link);
            } else if (name == "span") {
                if (odt_hidden(styles_, xml_attribute(child, "style-name"))) continue;
                read_inline(child, paragraph,
                            odt_run_flags(styles_, xml_attribute(child, "style-name"), flags), link, after,
                            depth + 1);
            } else if (name == "a") {
                // A link's text is in the link's character style, as LibreOffice underlines its links.
                const ScriptedFlags link_flags =
                    odt_run_flags(styles_, xml_attribute(child, "style-name"), flags);
                std::optional<std::string> target = xml_attribute(child, "href");
                if (target && is_outward_link(*target)) {
                    read_inline(child, paragraph, link_flags, target, after, depth + 1);
                } else {
                    read_inline(child, paragraph, link_flags, link, after, depth + 1);
                }
            } else if (name == "frame") {
                read_frame(child, after);
            } else if (name == "ruby") {
                // Ruby text stands after its base in brackets, as a line of text shows it.
                read_inline(first_child_named(child, "ruby-base"), paragraph, flags, link, after, depth + 1);
                if (const pugi::xml_node ruby_text = first_child_named(child, "ruby-text")) {
                    add_text(paragraph, "(", flags, link);
                    read_inline(ruby_text, paragraph,
                                odt_run_flags(styles_, xml_attribute(ruby_text, "style-name"), flags), link,
                                after, depth + 1);
                    add_text(paragraph, ")", flags, link);
                }
            } else if (name == "note") {
                const std::string text = odt_note_text(first_child_named(child, "note-body"));
                if (count(text.size() + SizeAccount::kBlockCost)) add_footnote(paragraph, text);
            } else if (name == "annotation" || name == "bookmark" || name == "bookmark-start" ||
                       name == "bookmark-end" || name == "sequence-decls" || is_hidden_field(child)) {
                continue;
            } else {
                read_inline(child, paragraph, flags, link, after, depth + 1);
            }
        }
    }

    // Text that a condition hides, as the file says it is now.
    static bool is_hidden_field(pugi::xml_node element) {
        return (is_named(element, "hidden-text") || is_named(element, "hidden-paragraph")) &&
               xml_attribute(element, "is-hidden") == std::optional<std::string>("true");
    }

    // A note's paragraphs apart by line feeds, as the note shows their text.
    static std::string odt_note_text(pugi::xml_node body) {
        std::string out;
        const auto walk = [&](const auto& self, pugi::xml_node node, int depth) -> void {
            if (depth > kMaxInlineDepth) return;
            for (pugi::xml_node child : node.children()) {
                if (is_text_node(child)) {
                    for (const char c : xml_text(child)) out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
                    continue;
                }
                const std::string_view name = local_name(child);
                if (name == "p" || name == "h") {
                    if (!out.empty()) out += '\n';
                    self(self, child, depth + 1);
                } else if (name == "s") {
                    out += ' ';
                } else if (name == "tab") {
                    out += '\t';
                } else if (name == "line-break") {
                    out += '\n';
                } else if (name != "note-citation" && name != "note" && name != "annotation") {
                    self(self, child, depth + 1);
                }
            }
        };
        walk(walk, body, 0);
        return out;
    }

    // A frame's picture, or the paragraphs of its text box, which follow the paragraph it stands in.
    void read_frame(pugi::xml_node frame, std::vector<ImportBlock>& after) {
        if (const pugi::xml_node box = first_child_named(frame, "text-box")) {
            if (boxes_open_ >= kMaxBoxNesting) return;
            ++boxes_open_;
            read_body(box, after, std::nullopt);
            --boxes_open_;
            return;
        }
        const auto add_picture = [&](PictureBytes bytes) {
            after.emplace_back().value.emplace<ImportBlock::Picture>().bytes = std::move(bytes);
        };
        const pugi::xml_node image = first_child_named(frame, "image");
        if (!image) return;
        std::optional<std::string> href = xml_attribute(image, "href");
        if (!href) return;
        std::string_view name = *href;
        while (name.starts_with("./")) name.remove_prefix(2);
        const std::string key(name);
        if (const auto cached = picture_cache_.find(key); cached != picture_cache_.end()) {
            if (cached->second) add_picture(cached->second);
            return;
        }
        EntryRead read = read_zip_entry(package_, key, kPictureEntryLimit);
        if (const auto* error = std::get_if<ImportError>(&read)) {
            if (!error_) error_ = *error;
            return;
        }
        if (std::holds_alternative<Missing>(read)) return;
        auto& bytes = std::get<std::vector<std::uint8_t>>(read);
        picture_bytes_ = saturating_add(picture_bytes_, bytes.size());
        if (picture_bytes_ > kPictureLimit) exhausted_ = true;
        if (exhausted_) return;
        PictureBytes shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        picture_cache_.emplace(key, shared);
        add_picture(std::move(shared));
    }

    const archive::ZipReader& package_;
    OdtStyles styles_;
    OdtListStyles list_styles_;
    std::optional<std::string> outline_style_;
    std::array<std::uint64_t, 10> outline_numbers_{};    // of the headings so far, by level
    std::optional<std::string> kept_label_followed_by_;  // after the label a heading keeps of its own
    // The last item number of the lists read so far that are not inside another, for lists that go on.
    std::map<std::string, std::uint64_t> list_ends_by_id_;
    std::map<std::string, std::uint64_t> list_ends_by_style_;
    std::unordered_map<std::string, PictureBytes> picture_cache_;
    std::uint64_t content_bytes_ = 0;
    std::uint64_t picture_bytes_ = 0;
    bool exhausted_ = false;
    std::size_t cells_ = 0;       // the table cells the walk is in
    std::size_t boxes_open_ = 0;  // the text boxes the walk is in
    std::optional<ImportError> error_;
};

pugi::xml_node find_odt_text_body(const XmlTree& tree) {
    const pugi::xml_node root = tree.root();
    for (pugi::xml_node node = next_element_in(root, root); node; node = next_element_in(node, root)) {
        if (local_name(node) == "text" && is_named(node.parent(), "body")) return node;
    }
    return {};
}

}  // namespace

std::optional<std::string> read_odt_title(std::string_view meta_text) {
    const auto tree = parse_odt_xml(meta_text);
    if (!tree) return std::nullopt;
    const pugi::xml_node title = first_descendant_named(tree->root(), "title");
    if (!title || !is_text_node(title.first_child())) return std::nullopt;
    const std::string text = xml_text(title.first_child());
    std::string cut = first_chars(trim_white_space(text), kMaxTitleChars);
    if (cut.empty()) return std::nullopt;
    return cut;
}

std::expected<ImportParagraphs, ImportError> import_odt(std::vector<std::uint8_t> bytes) {
    BASE_TRY_INTO(package, open_package(std::move(bytes)));
    PartBudget budget;
    BASE_TRY_INTO(content, read_main_part(*package, "content.xml", budget));
    BASE_TRY_INTO(styles_tree, read_optional_part(*package, "styles.xml", budget));
    OdtStyles styles;
    OdtListStyles list_styles;
    std::optional<std::string> outline_style;
    if (*styles_tree) {
        read_odt_styles(**styles_tree, styles);
        read_odt_list_styles(**styles_tree, list_styles);
        outline_style = odt_outline_style_name(**styles_tree);
    }
    read_odt_styles(*content, styles);
    read_odt_list_styles(*content, list_styles);
    BASE_TRY_INTO(meta, read_optional_text(*package, "meta.xml", budget));
    ImportParagraphs result;
    if (*meta) result.title = read_odt_title(**meta);
    const pugi::xml_node body = find_odt_text_body(*content);
    if (!body) return std::unexpected(ImportError::Damaged);
    if (!outline_style) outline_style = odt_outline_style_name(*content);
    OdtImport walk(*package, std::move(styles), std::move(list_styles), std::move(outline_style));
    walk.read_body(body, result.blocks, std::nullopt);
    if (walk.error()) return std::unexpected(*walk.error());
    if (walk.exhausted()) return std::unexpected(ImportError::TooLarge);
    return result;
}

}  // namespace docimport
