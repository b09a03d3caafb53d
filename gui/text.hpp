#pragma once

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
        std::shared_ptr<const TextLayout> unwrapped;
        std::optional<float> width;
        std::shared_ptr<const TextLayout> layout;  // at `width`, when the text is wider
        bool valid = false;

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
