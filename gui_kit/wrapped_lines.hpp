#pragma once

#include "gui/text_system.hpp"

namespace gui_kit {

// A line as drawn: the text shown, [start, end), and where the next line starts (after the spaces a
// wrapped line ends in, or after the line feed).
struct VisualLine {
    std::size_t start = 0, end = 0, next = 0;
    friend bool operator==(const VisualLine&, const VisualLine&) = default;
};

// How an input's lines are drawn: a single-line input's text is one line; a multi-line input's lines
// wrap at `room` (none while it is 0, before the first layout).
struct WrapStyle {
    gui::Font font;
    float size = 0;
    float room = 0;
    bool multi_line = true;
};

// The lines of a multi-line text from its first hard line to its last, each wrapped afresh.
std::vector<VisualLine> wrap_text(std::string_view text, const WrapStyle& style, gui::TextSystem& system);

// The lines of an input's text, kept from one frame to the next: a changed text wraps again only the
// hard lines the change reached, so a book-length text costs its edit, not its length.
class WrappedLines {
  public:
    const std::vector<VisualLine>& lines(std::string_view text, const WrapStyle& style,
                                         gui::TextSystem& system);
    // How many hard lines the last call wrapped: what an edit cost.
    std::size_t last_wrapped() const { return last_wrapped_; }

  private:
    void rewrap_change(std::string_view text, gui::TextSystem& system);

    std::string text_;  // the text `lines_` are of
    std::optional<WrapStyle> style_;
    std::vector<VisualLine> lines_;
    std::size_t last_wrapped_ = 0;
};

// The line the offset is drawn on: at a wrap, the start of the next line.
std::size_t line_of(const std::vector<VisualLine>& lines, std::size_t offset);

}  // namespace gui_kit
