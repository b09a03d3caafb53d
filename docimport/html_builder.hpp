#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docimport/html_column_widths.hpp"
#include "docimport/html_styles.hpp"
#include "docimport/html_tokenizer.hpp"
#include "docimport/import_result.hpp"
#include "docimport/row_spans.hpp"

namespace docimport {

// Whether a list is numbered down from its count of items, which a browser does for a reversed ordered
// list that gives no start.
bool counts_down_from_size(const HtmlToken::StartTag& tag);

// How many items each list numbered down from its count holds, in the order the lists open; the builder
// meets the count only at the list's end.
std::vector<std::uint32_t> reversed_list_sizes(std::string_view text);

// Turns HTML tokens, in document order, into import blocks. It keeps three bounded stacks
// (elements that matter for formatting, lists, tables) and one open paragraph, and builds no
// document tree.
class HtmlBuilder {
  public:
    static constexpr std::uint64_t kSizeLimit = 0x4000000;
    static constexpr std::uint64_t kPictureLimit = 0x10000000;
    static constexpr std::size_t kMaxElements = 1024;
    static constexpr std::size_t kMaxLists = 1024;
    static constexpr std::size_t kMaxTables = 256;

    HtmlBuilder() = default;
    // For a text whose lists numbered down from their counts hold these many items (`reversed_list_sizes`).
    explicit HtmlBuilder(std::vector<std::uint32_t> reversed_sizes)
        : reversed_sizes_(std::move(reversed_sizes)) {}

    // False once a limit was passed; the caller then stops feeding tokens.
    bool handle_html_token(HtmlToken token);

    // Closes open tables, places the open paragraph and gives the result.
    std::expected<ImportParagraphs, ImportError> finish() &&;

  private:
    struct OpenElement {
        std::string name;
        std::optional<std::string> own_link;
        std::optional<std::size_t> link_owner;
        std::optional<ImportStyle> para_style;
        std::uint8_t heading_level = 0;
        RunFlags flags;
        bool pre = false;
        std::optional<ImportAlign> align;
        std::uint8_t indent = 0;
    };
    // What an element brings before it is stacked.
    struct OwnValues {
        std::optional<std::string> own_link;
        std::optional<ImportStyle> para_style;
        std::uint8_t heading_level = 0;
        std::optional<RunFlags> flags;
        bool pre = false;
        std::optional<ImportAlign> align;
        std::uint8_t indent_step = 0;
    };
    struct OpenList {
        std::string number_type = "1";
        std::uint32_t counter = 1;
        bool ordered = false;
        bool descending = false;  // a reversed list
    };
    struct OpenTable {
        std::vector<ImportRow> rows;
        HtmlColumnWidths widths;
        std::optional<std::vector<ImportCell>> open_row;
        std::optional<ImportCell> open_cell;
        // Of the table, the open row group and the open row: a cell of no background shows the nearest.
        std::optional<ImportColour> table_background;
        std::optional<ImportColour> group_background;
        // Of the table, the open row group and the open row: a cell of no alignment of its own takes the
        // nearest.
        std::optional<ImportAlign> table_align, group_align, row_align;
        std::optional<ImportColour> row_background;

        std::optional<ImportColour> background_below_row() const {
            return group_background ? group_background : table_background;
        }
        bool in_thead = false;
        bool row_all_header = true;
        RowSpans spans;
        std::uint64_t column = 0;  // of the next cell of the open row
    };

    void open_element(const std::string& name, const std::vector<HtmlAttribute>& attributes,
                      bool self_closing);
    void close_element(const std::string& name);
    void add_text(std::string_view text);
    bool opens_word_label(HtmlAttributes attributes);
    bool skips_hidden(const HtmlToken& token);
    void finish_word_label();
    void flush_paragraph();
    // A "td" or "th" starts, in its column past the cells of rows above that cover it.
    void open_cell(std::string_view name, HtmlAttributes attributes);
    void close_cell();
    void finish_row(OpenTable& table);
    void add_covered_cell(OpenTable& table, const RowSpans::Cover& cover);
    void end_row_group();
    void close_table();
    // A ruby, its reading or a bracket of the reading starts; the reading open before it ends.
    void open_ruby_part(std::string_view name);
    // The reading of a ruby, in brackets where the page gives it none, ends.
    void close_ruby_reading();
    void push_element(const std::string& name, OwnValues own);
    // The alignment the innermost table gives a cell that has none of its own.
    std::optional<ImportAlign> cell_align(std::string_view name) const;
    void pop_to_name(std::string_view name);
    void cut_at_topmost_cell();
    void open_list(const std::string& name, HtmlAttributes attributes);
    void start_list_item(HtmlAttributes attributes);
    void place_picture(HtmlAttributes attributes);
    void place_block(ImportBlock block);
    bool add_size(std::uint64_t amount);
    ImportParagraph& ensure_paragraph();
    ImportCell& open_cell_of(OpenTable& table);
    RunFlags top_flags() const;
    std::optional<std::string> top_link() const;
    bool top_is_pre() const;

    std::vector<ImportBlock> result_blocks_;
    std::vector<OpenElement> element_stack_;
    std::vector<OpenList> list_stack_;
    std::vector<std::uint32_t> reversed_sizes_;
    std::size_t reversed_lists_met_ = 0;
    std::optional<std::uint32_t> next_reversed_size_;  // of the list whose start tag is being read
    std::vector<OpenTable> table_stack_;
    std::optional<ImportParagraph> open_paragraph_;
    std::optional<std::string> pending_marker_;
    std::uint8_t pending_list_level_ = 0;
    struct HiddenElement {
        std::string name;
        std::size_t open = 0;  // elements of its name open, itself included
    };
    std::optional<HiddenElement> hidden_;          // the element whose content is passed over
    std::size_t quotes_open_ = 0;                  // of "q" elements
    bool ruby_brackets_given_ = false;             // the open ruby's own "rp" brackets
    bool ruby_reading_open_ = false;               // a reading in brackets of our own
    std::optional<std::uint8_t> word_list_level_;  // of the paragraph open, a list item Word saved
    std::optional<std::string> word_label_;        // the text of its label, while the label is read
    std::size_t word_label_spans_ = 0;             // spans open in the label
    std::optional<std::string> title_text_;
    bool title_capture_ = false;
    std::uint64_t size_used_ = 0;
    std::uint64_t picture_bytes_used_ = 0;
    bool too_large_ = false;
    bool in_head_ = false;
};

}  // namespace docimport
