#pragma once

#include <array>
#include <memory>
#include <string>

#include "gui/element.hpp"
#include "gui/style.hpp"
#include "gui/text_system.hpp"

namespace gui {

// A run of text in the inherited text style, measured by the window's text system.
class Text final : public Element {
  public:
    explicit Text(std::string content) : content_(std::move(content)) {}

    LayoutId request_layout(Window& window, App& app) override;
    void prepaint(Bounds bounds, Window& window, App& app) override;
    void paint(Window& window, App& app) override;

  private:
    struct Measured {
        struct AtWidth {
            float width = 0;
            std::shared_ptr<const TextLayout> layout;  // none: the slot is free
        };
        std::shared_ptr<const TextLayout> unwrapped;
        // The layouts at the last few widths narrower than the text: flex layout asks at several
        // in turn (the narrowest, the basis, the final width).
        std::array<AtWidth, 4> widths;
        std::size_t next = 0;  // the slot to fill next

        const std::shared_ptr<const TextLayout>& at(std::optional<float> width, TextSystem& system,
                                                    const std::string& content, const TextStyle& style,
                                                    float rem);
    };
    std::string content_;
    TextStyle style_;
    float rem_ = 16;
    TextSystem* system_ = nullptr;
    Measured measured_;
    std::shared_ptr<const TextLayout> painted_;
    Bounds bounds_;
};

inline AnyElement text(std::string content) {
    return std::make_unique<Text>(std::move(content));
}

}  // namespace gui
