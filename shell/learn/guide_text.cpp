#include "shell/learn/guide_text.hpp"

#include "gui/div.hpp"
#include "shell/article_text.hpp"
#include "shell/learn/learn_parts.hpp"

namespace shell::learn {
namespace {

void add_plain(std::vector<RichPiece>& pieces, std::string_view text) {
    if (!text.empty()) pieces.push_back({std::string(text), 400, false});
}

}  // namespace

std::vector<RichPiece> guide_rich_text(std::string_view text) {
    const ArticleRuns runs = article_runs(text);
    const std::string_view plain = runs.text;
    std::vector<RichPiece> pieces;
    std::size_t at = 0;
    for (const ArticleSpan& span : runs.spans) {
        add_plain(pieces, plain.substr(at, span.start - at));
        const std::string piece(plain.substr(span.start, span.end - span.start));
        if (span.kind == RunKind::Keys) {
            pieces.push_back({piece, 500, true});
        } else {
            pieces.push_back({piece, 600, false});
        }
        at = span.end;
    }
    add_plain(pieces, plain.substr(at));
    return pieces;
}

gui::AnyElement rich_text_element(const std::vector<RichPiece>& pieces, const ui::UiPalette& palette) {
    // Words are the wrapping units; a key label stays whole on its chip.
    auto flow = gui::div().flex().flex_row().flex_wrap().items(gui::Align::Baseline).min_w(gui::px(0));
    for (const RichPiece& piece : pieces) {
        if (piece.chip) {
            std::move(flow).child(gui::div()
                                      .font_weight(piece.weight)
                                      .bg(chip_color(palette))
                                      .rounded(4)
                                      .child_text(piece.text));
            continue;
        }
        std::size_t start = 0;
        while (start <= piece.text.size()) {
            std::size_t end = piece.text.find(' ', start);
            if (end == std::string::npos) end = piece.text.size();
            // A word keeps the blank after it, so words sit apart as in running text.
            const bool spaced = end < piece.text.size();
            if (end > start || spaced) {
                std::string word = piece.text.substr(start, end - start) + (spaced ? "\u00a0" : "");
                std::move(flow).child(gui::div().font_weight(piece.weight).child_text(std::move(word)));
            }
            start = end + 1;
        }
    }
    return std::move(flow).into_element();
}

}  // namespace shell::learn
