#include "docimport/markdown_import.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "base/utf8.hpp"
#include "docimport/markdown_html_tables.hpp"
#include "docimport/paragraph_edits.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

constexpr std::size_t kMaxDepth = 256;
constexpr std::size_t kMaxListLevel = 8;
constexpr std::size_t kLinkCharacters = 2048;

struct MarkdownList {
    bool ordered = false;
    std::uint64_t next_number = 1;
};

struct MarkdownTable {
    std::vector<ImportRow> rows;
    std::vector<float> column_widths;
    std::optional<ImportRow> open_row;
    std::optional<std::vector<ImportBlock>> open_cell;
    std::vector<ImportAlign> column_aligns;  // as the delimiter row marks each column
};

// "<br>", "<br/>" or "<br />", in any case.
bool is_html_line_break(const char* literal) {
    if (literal == nullptr) return false;
    std::string tag;
    for (const char* c = literal; *c != '\0' && tag.size() < 8; ++c) {
        if (*c != ' ') tag += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    return tag == "<br>" || tag == "<br/>";
}

// A column's alignment as the delimiter row marks it: ":-:" centred, "-:" right; left or unmarked keep the
// paragraph style's.
std::vector<ImportAlign> column_aligns(cmark_node* table) {
    std::vector<ImportAlign> out(cmark_gfm_extensions_get_table_columns(table), ImportAlign::Start);
    const std::uint8_t* marks = cmark_gfm_extensions_get_table_alignments(table);
    if (marks == nullptr) return out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (marks[i] == 'c') out[i] = ImportAlign::Center;
        if (marks[i] == 'r') out[i] = ImportAlign::Right;
    }
    return out;
}

// The extension nodes, told apart by the names their extensions give them.
enum class ExtensionNode { Table, HeaderRow, Row, Cell, Strikethrough, Other };

ExtensionNode extension_node_of(cmark_node* node) {
    const char* name = cmark_node_get_type_string(node);
    if (name == nullptr) return ExtensionNode::Other;
    if (std::strcmp(name, "table") == 0) return ExtensionNode::Table;
    if (std::strcmp(name, "table_header") == 0) return ExtensionNode::HeaderRow;
    if (std::strcmp(name, "table_row") == 0) return ExtensionNode::Row;
    if (std::strcmp(name, "table_cell") == 0) return ExtensionNode::Cell;
    if (std::strcmp(name, "strikethrough") == 0) return ExtensionNode::Strikethrough;
    return ExtensionNode::Other;
}

std::string first_characters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count && pos < text.size(); ++i) base::utf8::next(text, pos);
    return std::string(text.substr(0, pos));
}

class MarkdownImport {
  public:
    // False once the import has failed.
    bool enter(cmark_node* node);
    bool leave(cmark_node* node);
    std::expected<ImportParagraphs, ImportError> finish() &&;
    // The last node an HTML table took in, once; the walk goes on after it.
    cmark_node* take_table_end() { return std::exchange(table_end_, nullptr); }

  private:
    struct Flags {
        bool bold = false, italic = false, underline = false, strike = false, code = false;
    };

    void start_element(cmark_node* node);
    void end_element(cmark_node* node);
    void append_markdown_text(std::string_view text);
    void finish_markdown_paragraph();
    void emit_code_lines();
    void append_block(ImportBlock block);
    bool read_html_table(cmark_node* node);
    bool add_size(std::uint64_t amount);
    ExtensionNode extension_node(cmark_node* node);
    RunFlags run_flags() const {
        return RunFlags{flags_.bold, flags_.italic, flags_.underline, flags_.strike, flags_.code};
    }
    std::uint8_t open_lists() const {
        return static_cast<std::uint8_t>(std::min<std::size_t>(lists_.size(), 255));
    }

    std::vector<ImportBlock> blocks_;
    std::vector<MarkdownList> lists_;
    std::optional<ImportParagraph> paragraph_;
    std::optional<std::string> link_target_;
    std::optional<std::pair<std::string, std::uint8_t>> pending_marker_;
    std::optional<MarkdownTable> table_;
    std::optional<std::string> title_;
    std::uint64_t size_ = 0;
    bool failed_ = false;
    std::size_t depth_ = 0;
    ImportStyle block_kind_ = ImportStyle::Body;
    std::uint8_t heading_level_ = 0;
    Flags flags_;
    bool title_capture_ = false;
    std::uint8_t quote_depth_ = 0;
    std::unordered_map<int, ExtensionNode> extension_kinds_;
    MarkdownHtmlTables html_tables_;
    cmark_node* table_end_ = nullptr;
};

bool MarkdownImport::add_size(std::uint64_t amount) {
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    size_ = amount > top - size_ ? top : size_ + amount;
    if (size_ > SizeAccount::kLimit) failed_ = true;
    return !failed_;
}

ExtensionNode MarkdownImport::extension_node(cmark_node* node) {
    const int type = cmark_node_get_type(node);
    const auto found = extension_kinds_.find(type);
    ExtensionNode kind = found != extension_kinds_.end() ? found->second : extension_node_of(node);
    if (kind == ExtensionNode::HeaderRow || kind == ExtensionNode::Row) {
        // A row's name depends on its header flag, so rows are not memoised by type.
        return cmark_gfm_extensions_get_table_row_is_header(node) ? ExtensionNode::HeaderRow
                                                                  : ExtensionNode::Row;
    }
    if (found == extension_kinds_.end()) extension_kinds_.emplace(type, kind);
    return kind;
}

void MarkdownImport::append_markdown_text(std::string_view text) {
    if (!add_size(text.size())) return;
    if (title_capture_) {
        if (!title_) title_.emplace();
        title_->append(text);
    }
    if (!paragraph_) {
        ImportParagraph paragraph;
        paragraph.style = block_kind_;
        paragraph.heading_level = block_kind_ == ImportStyle::Heading ? heading_level_ : 0;
        if (pending_marker_) {
            paragraph.marker = std::move(pending_marker_->first);
            paragraph.list_level = pending_marker_->second;
            paragraph.indent = quote_depth_;
            pending_marker_.reset();
        } else {
            paragraph.indent = static_cast<std::uint8_t>(std::min(quote_depth_ + open_lists(), 255));
        }
        paragraph_ = std::move(paragraph);
    }
    add_run(*paragraph_, text, run_flags(), link_target_);
}

void MarkdownImport::append_block(ImportBlock block) {
    if (table_ && table_->open_cell) {
        table_->open_cell->push_back(std::move(block));
    } else {
        blocks_.push_back(std::move(block));
    }
}

// An HTML block that opens a table comes in as the HTML reader reads that table: pandoc writes tables with
// spans so, and viewers show them. Any other HTML block is left out.
bool MarkdownImport::read_html_table(cmark_node* node) {
    cmark_node* last = html_tables_.closing_node(node);
    if (last == nullptr) return false;
    finish_markdown_paragraph();
    auto blocks = read_markdown_html_table(node, last);
    if (!blocks) {
        failed_ = true;
        return true;
    }
    for (ImportBlock& block : *blocks) {
        if (!add_size(SizeAccount::kBlockCost)) return true;
        append_block(std::move(block));
    }
    table_end_ = last;
    return true;
}

void MarkdownImport::finish_markdown_paragraph() {
    if (!paragraph_) return;
    ImportParagraph paragraph = std::move(*paragraph_);
    paragraph_.reset();
    if (paragraph.style != ImportStyle::CodeBlock) trim_paragraph(paragraph);
    if (!add_size(SizeAccount::kBlockCost)) return;
    append_block(ImportBlock{std::move(paragraph)});
}

void MarkdownImport::emit_code_lines() {
    if (!paragraph_) return;
    std::string text = paragraph_->text();
    paragraph_.reset();
    while (text.ends_with('\n')) text.pop_back();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!add_size(SizeAccount::kBlockCost)) return;
        ImportParagraph paragraph;
        paragraph.style = ImportStyle::CodeBlock;
        paragraph.indent = quote_depth_;
        add_run(paragraph, line, RunFlags{}, std::nullopt);
        append_block(ImportBlock{std::move(paragraph)});
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

bool MarkdownImport::enter(cmark_node* node) {
    const cmark_node_type type = cmark_node_get_type(node);
    switch (type) {
        case CMARK_NODE_DOCUMENT:
            break;
        case CMARK_NODE_TEXT:
            append_markdown_text(cmark_node_get_literal(node));
            break;
        case CMARK_NODE_CODE: {
            const Flags saved = flags_;
            flags_.code = true;
            append_markdown_text(cmark_node_get_literal(node));
            flags_ = saved;
            break;
        }
        case CMARK_NODE_SOFTBREAK:
            append_markdown_text(" ");
            break;
        case CMARK_NODE_LINEBREAK:
            append_markdown_text("\u2028");
            break;
        case CMARK_NODE_THEMATIC_BREAK:
            finish_markdown_paragraph();
            if (add_size(SizeAccount::kBlockCost)) append_block(ImportBlock{ImportBlock::Rule{}});
            break;
        case CMARK_NODE_HTML_INLINE:
            // A line break written as HTML, as pipe-table cells have no other; other inline HTML leaves
            // nothing.
            if (is_html_line_break(cmark_node_get_literal(node))) append_markdown_text("\u2028");
            break;
        case CMARK_NODE_FOOTNOTE_REFERENCE:
            break;
        case CMARK_NODE_HTML_BLOCK:
            if (read_html_table(node)) break;
            [[fallthrough]];
        case CMARK_NODE_CODE_BLOCK:
            // Leaves here, but elements with a start and an end in the import's terms.
            start_element(node);
            if (!failed_) end_element(node);
            break;
        default:
            start_element(node);
            break;
    }
    return !failed_;
}

bool MarkdownImport::leave(cmark_node* node) {
    if (cmark_node_get_type(node) != CMARK_NODE_DOCUMENT) end_element(node);
    return !failed_;
}

void MarkdownImport::start_element(cmark_node* node) {
    if (depth_ + 1 > kMaxDepth) {
        failed_ = true;
        return;
    }
    ++depth_;
    switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
            finish_markdown_paragraph();
            return;
        case CMARK_NODE_HEADING: {
            finish_markdown_paragraph();
            const int level = cmark_node_get_heading_level(node);
            block_kind_ = ImportStyle::Heading;
            heading_level_ = level <= 1 ? 1 : level == 2 ? 2 : 3;
            title_capture_ = level == 1 && !title_;
            return;
        }
        case CMARK_NODE_BLOCK_QUOTE:
            finish_markdown_paragraph();
            if (quote_depth_ < 255) ++quote_depth_;
            return;
        case CMARK_NODE_CODE_BLOCK: {
            finish_markdown_paragraph();
            block_kind_ = ImportStyle::CodeBlock;
            const char* literal = cmark_node_get_literal(node);
            if (literal != nullptr && *literal != '\0') append_markdown_text(literal);
            return;
        }
        case CMARK_NODE_LIST: {
            finish_markdown_paragraph();
            const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
            const int start = cmark_node_get_list_start(node);
            lists_.push_back(
                MarkdownList{ordered, ordered ? static_cast<std::uint64_t>(std::max(start, 0)) : 1});
            return;
        }
        case CMARK_NODE_ITEM: {
            finish_markdown_paragraph();
            const std::size_t level = std::min(lists_.empty() ? 0 : lists_.size() - 1, kMaxListLevel);
            std::string marker = "\u2022";
            if (!lists_.empty() && lists_.back().ordered) {
                MarkdownList& list = lists_.back();
                marker = std::to_string(std::min<std::uint64_t>(list.next_number, 4294967295u)) + ".";
                if (list.next_number != std::numeric_limits<std::uint64_t>::max()) ++list.next_number;
            }
            pending_marker_.emplace(std::move(marker), static_cast<std::uint8_t>(level));
            return;
        }
        case CMARK_NODE_EMPH:
            flags_.italic = true;
            return;
        case CMARK_NODE_STRONG:
            flags_.bold = true;
            return;
        case CMARK_NODE_LINK: {
            const char* url = cmark_node_get_url(node);
            const std::string_view target = trim_white_space(url != nullptr ? url : "");
            if (target.starts_with("http://") || target.starts_with("https://") ||
                target.starts_with("mailto:")) {
                link_target_ = first_characters(target, kLinkCharacters);
            }
            return;
        }
        case CMARK_NODE_HTML_BLOCK:
        case CMARK_NODE_IMAGE:
        case CMARK_NODE_FOOTNOTE_DEFINITION:
            return;
        default:
            break;
    }
    switch (extension_node(node)) {
        case ExtensionNode::Table:
            finish_markdown_paragraph();
            table_.emplace();
            table_->column_aligns = column_aligns(node);
            return;
        case ExtensionNode::HeaderRow:
        case ExtensionNode::Row:
            if (table_) table_->open_row = ImportRow{{}, extension_node(node) == ExtensionNode::HeaderRow};
            return;
        case ExtensionNode::Cell:
            if (table_) table_->open_cell.emplace();
            return;
        case ExtensionNode::Strikethrough:
            flags_.strike = true;
            return;
        case ExtensionNode::Other:
            return;
    }
}

void MarkdownImport::end_element(cmark_node* node) {
    if (depth_ > 0) --depth_;
    switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
            finish_markdown_paragraph();
            return;
        case CMARK_NODE_HEADING:
            finish_markdown_paragraph();
            block_kind_ = ImportStyle::Body;
            title_capture_ = false;
            return;
        case CMARK_NODE_BLOCK_QUOTE:
            finish_markdown_paragraph();
            if (quote_depth_ > 0) --quote_depth_;
            return;
        case CMARK_NODE_CODE_BLOCK:
            emit_code_lines();
            block_kind_ = ImportStyle::Body;
            return;
        case CMARK_NODE_LIST:
            finish_markdown_paragraph();
            if (!lists_.empty()) lists_.pop_back();
            return;
        case CMARK_NODE_ITEM:
            finish_markdown_paragraph();
            pending_marker_.reset();
            return;
        case CMARK_NODE_EMPH:
            flags_.italic = false;
            return;
        case CMARK_NODE_STRONG:
            flags_.bold = false;
            return;
        case CMARK_NODE_LINK:
            link_target_.reset();
            return;
        case CMARK_NODE_HTML_BLOCK:
        case CMARK_NODE_IMAGE:
        case CMARK_NODE_FOOTNOTE_DEFINITION:
            return;
        default:
            break;
    }
    switch (extension_node(node)) {
        case ExtensionNode::Table:
            if (table_) {
                ImportTable table{std::move(table_->rows), std::move(table_->column_widths)};
                table_.reset();
                blocks_.push_back(ImportBlock{std::move(table)});
            }
            return;
        case ExtensionNode::HeaderRow:
        case ExtensionNode::Row:
            if (table_ && table_->open_row) {
                ImportRow row = std::move(*table_->open_row);
                table_->open_row.reset();
                if (add_size(SizeAccount::kBlockCost)) table_->rows.push_back(std::move(row));
            }
            return;
        case ExtensionNode::Cell:
            finish_markdown_paragraph();
            if (table_ && table_->open_cell) {
                std::vector<ImportBlock> blocks = std::move(*table_->open_cell);
                table_->open_cell.reset();
                if (!table_->open_row) return;
                const std::size_t column = table_->open_row->cells.size();
                if (column < table_->column_aligns.size()) {
                    for (ImportBlock& block : blocks)
                        if (auto* para = std::get_if<ImportParagraph>(&block.value))
                            para->align = table_->column_aligns[column];
                }
                table_->open_row->cells.push_back(ImportCell{std::move(blocks), 1});
            }
            return;
        case ExtensionNode::Strikethrough:
            flags_.strike = false;
            return;
        case ExtensionNode::Other:
            return;
    }
}

std::expected<ImportParagraphs, ImportError> MarkdownImport::finish() && {
    finish_markdown_paragraph();
    if (failed_) return std::unexpected(ImportError::TooLarge);
    std::optional<std::string> title;
    if (title_) {
        const std::string_view trimmed = trim_white_space(*title_);
        if (!trimmed.empty()) title = std::string(trimmed);
    }
    return ImportParagraphs{std::move(blocks_), std::move(title)};
}

struct ParserCloser {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeCloser {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct IterCloser {
    void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

std::unique_ptr<cmark_node, NodeCloser> parse_markdown(std::string_view text) {
    static std::once_flag registered;
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
    std::unique_ptr<cmark_parser, ParserCloser> parser(cmark_parser_new(CMARK_OPT_DEFAULT));
    for (const char* name : {"table", "strikethrough"}) {
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
            cmark_parser_attach_syntax_extension(parser.get(), extension);
        }
    }
    cmark_parser_feed(parser.get(), text.data(), text.size());
    return std::unique_ptr<cmark_node, NodeCloser>(cmark_parser_finish(parser.get()));
}

}  // namespace

std::expected<ImportParagraphs, ImportError> import_markdown(std::string_view text) {
    const auto document = parse_markdown(text);
    if (!document) return std::unexpected(ImportError::TooLarge);
    MarkdownImport state;
    std::unique_ptr<cmark_iter, IterCloser> iter(cmark_iter_new(document.get()));
    for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter.get());
        const bool going = event == CMARK_EVENT_ENTER ? state.enter(node) : state.leave(node);
        if (!going) return std::unexpected(ImportError::TooLarge);
        if (cmark_node* last = state.take_table_end()) cmark_iter_reset(iter.get(), last, CMARK_EVENT_EXIT);
    }
    return std::move(state).finish();
}

}  // namespace docimport
