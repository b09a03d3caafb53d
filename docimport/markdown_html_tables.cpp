#include "docimport/markdown_html_tables.hpp"

#include <memory>
#include <string>
#include <utility>

#include "docimport/html_builder.hpp"
#include "docimport/html_tokenizer.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

enum class TableTag { None, Open, Close };

TableTag table_tag(const HtmlToken& token) {
    if (const auto* start = std::get_if<HtmlToken::StartTag>(&token.value))
        return start->name == "table" ? TableTag::Open : TableTag::None;
    if (const auto* end = std::get_if<HtmlToken::EndTag>(&token.value))
        return end->name == "table" ? TableTag::Close : TableTag::None;
    return TableTag::None;
}

bool is_blank_text(const HtmlToken& token) {
    const auto* text = std::get_if<HtmlToken::Text>(&token.value);
    return text != nullptr && trim_white_space(text->text).empty();
}

std::string_view literal_of(cmark_node* node) {
    const char* literal = cmark_node_get_literal(node);
    return literal != nullptr ? literal : "";
}

// Markdown as a viewer renders it; safe rendering gives raw HTML as a comment.
std::string rendered_html(cmark_node* node) {
    cmark_mem* mem = cmark_get_default_mem_allocator();
    const std::unique_ptr<char, void (*)(void*)> html(
        cmark_render_html_with_mem(node, CMARK_OPT_DEFAULT, nullptr, mem), mem->free);
    return html ? std::string(html.get()) : std::string();
}

}  // namespace

cmark_node* MarkdownHtmlTables::closing_node(cmark_node* first) {
    if (searched_parents_.insert(cmark_node_parent(first)).second) find_from(first);
    const auto found = closing_.find(first);
    return found != closing_.end() ? found->second : nullptr;
}

// One pass over the blocks from the first that may open a table: each opening block is paired with the
// block where the table depth falls back to what it was outside it, so nested and unclosed tables cost no
// second pass.
void MarkdownHtmlTables::find_from(cmark_node* first) {
    std::size_t depth = 0;
    std::vector<std::pair<cmark_node*, std::size_t>> open;  // a table's first block, the depth outside it
    for (cmark_node* node = first; node != nullptr; node = cmark_node_next(node)) {
        if (cmark_node_get_type(node) != CMARK_NODE_HTML_BLOCK) continue;
        const std::string_view literal = literal_of(node);
        HtmlTokenizer tokenizer(literal);
        bool first_tag = true;
        while (const auto token = tokenizer.next()) {
            const TableTag tag = table_tag(*token);
            if (tag == TableTag::Open) {
                if (first_tag) open.emplace_back(node, depth);
                ++depth;
            } else if (tag == TableTag::Close && depth > 0) {
                --depth;
                if (!open.empty() && open.back().second == depth) {
                    closing_.emplace(open.back().first, node);
                    open.pop_back();
                }
            }
            if (!is_blank_text(*token)) first_tag = false;
        }
    }
}

std::expected<std::vector<ImportBlock>, ImportError> read_markdown_html_table(cmark_node* first,
                                                                              cmark_node* last) {
    HtmlBuilder builder;
    std::size_t depth = 0;
    bool closed = false;
    for (cmark_node* node = first; node != nullptr && !closed; node = cmark_node_next(node)) {
        // Only the HTML blocks' tags open and close the table, as they did when it was found.
        const bool html = cmark_node_get_type(node) == CMARK_NODE_HTML_BLOCK;
        const std::string piece = html ? std::string(literal_of(node)) : rendered_html(node);
        HtmlTokenizer tokenizer(piece);
        while (auto token = tokenizer.next()) {
            const TableTag tag = html ? table_tag(*token) : TableTag::None;
            if (!builder.handle_html_token(std::move(*token))) return std::unexpected(ImportError::TooLarge);
            if (tag == TableTag::Open) ++depth;
            if (tag == TableTag::Close && depth > 0 && --depth == 0) {
                closed = true;
                break;
            }
        }
        if (node == last) break;
    }
    auto result = std::move(builder).finish();
    if (!result) return std::unexpected(result.error());
    return std::move(result->blocks);
}

}  // namespace docimport
