#include "gui/interface_font.hpp"

namespace gui {

const std::shared_ptr<const std::vector<std::string>>& interface_font_families() {
    static const auto families =
        std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"Inter", "sans-serif"});
    return families;
}

}  // namespace gui
