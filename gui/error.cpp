#include "gui/error.hpp"

namespace gui {

std::string Error::to_string() const {
    struct Visitor {
        std::string operator()(EntityReleased) const { return "the entity was released"; }
        std::string operator()(WindowClosed) const { return "the window is closed"; }
        std::string operator()(AppStopped) const { return "the application has stopped"; }
    };
    return std::visit(Visitor{}, variant_);
}

}  // namespace gui
