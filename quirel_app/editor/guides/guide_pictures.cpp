#include "quirel_app/editor/guides/guide_pictures.hpp"

namespace quirel_app::editor {

std::span<const std::uint8_t> guide_picture(std::size_t) {
    return {};
}

}  // namespace quirel_app::editor
