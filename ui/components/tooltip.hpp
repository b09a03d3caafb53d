#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"

namespace ui::components::tooltip {

// The texts of one tooltip: a title, and an optional body, keystroke (binding notation) and
// other name of the thing under the pointer.
struct TipTexts {
    std::string title;
    std::optional<std::string> description = std::nullopt;
    std::optional<std::string> shortcut = std::nullopt;
    std::optional<std::string> alias = std::nullopt;
};

// The widths the card is sized by; a key cap, body or alias line only when present.
struct TipMeasures {
    float title = 0;
    std::optional<float> key_cap = std::nullopt;
    std::optional<float> description = std::nullopt;
    std::optional<float> alias = std::nullopt;
};

// The card's width: the widest line plus the side padding, at most 300. A title with keys keeps at
// least 60 px for its key cap.
float tip_card_width(const TipMeasures& measures);

// "Also called: {name}" of the current language with the name filled in.
std::string alias_line(std::string_view alias);

// The tooltip card; it never changes, a new tooltip makes a new one.
class Tip {
  public:
    explicit Tip(TipTexts texts) : texts_(std::move(texts)) {}
    const TipTexts& texts() const { return texts_; }
    gui::AnyElement render(gui::Window& window, gui::Context<Tip>& cx);

  private:
    TipTexts texts_;
};

// A new Tip view for each showing.
gui::AnyView new_tip_entity(std::string title, std::optional<std::string> description,
                            std::optional<std::string> shortcut, std::optional<std::string> alias,
                            gui::App& app);

// What a widget's tooltip hook shows: a new Tip view made from a copy of the texts.
gui::AnyElement tooltip_view(const TipTexts& texts, gui::Window& window, gui::App& app);

// The hook for gui::Div::tooltip, holding the texts.
std::function<gui::AnyElement(gui::Window&, gui::App&)> tip_tooltip(TipTexts texts);

}  // namespace ui::components::tooltip
