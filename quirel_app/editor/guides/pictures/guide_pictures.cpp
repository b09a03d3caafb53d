#include "quirel_app/editor/guides/pictures/guide_pictures.hpp"

#include <array>

#define FOLVANE_GUIDE_PICTURE(n)                                       \
    extern "C" const std::uint8_t folvane_guide_picture_##n##_begin[]; \
    extern "C" const std::uint8_t folvane_guide_picture_##n##_end[];
FOLVANE_GUIDE_PICTURE(00)
FOLVANE_GUIDE_PICTURE(01)
FOLVANE_GUIDE_PICTURE(02)
FOLVANE_GUIDE_PICTURE(03)
FOLVANE_GUIDE_PICTURE(04)
FOLVANE_GUIDE_PICTURE(05)
FOLVANE_GUIDE_PICTURE(06)
FOLVANE_GUIDE_PICTURE(07)
FOLVANE_GUIDE_PICTURE(08)
FOLVANE_GUIDE_PICTURE(09)
FOLVANE_GUIDE_PICTURE(10)
FOLVANE_GUIDE_PICTURE(11)
#undef FOLVANE_GUIDE_PICTURE

namespace quirel_app::editor {
namespace {

#define FOLVANE_GUIDE_PICTURE(n) \
    std::span<const std::uint8_t>(folvane_guide_picture_##n##_begin, folvane_guide_picture_##n##_end)

const std::array<std::span<const std::uint8_t>, guide_picture_count> guide_pictures = {
    FOLVANE_GUIDE_PICTURE(00), FOLVANE_GUIDE_PICTURE(01), FOLVANE_GUIDE_PICTURE(02),
    FOLVANE_GUIDE_PICTURE(03), FOLVANE_GUIDE_PICTURE(04), FOLVANE_GUIDE_PICTURE(05),
    FOLVANE_GUIDE_PICTURE(06), FOLVANE_GUIDE_PICTURE(07), FOLVANE_GUIDE_PICTURE(08),
    FOLVANE_GUIDE_PICTURE(09), FOLVANE_GUIDE_PICTURE(10), FOLVANE_GUIDE_PICTURE(11),
};
#undef FOLVANE_GUIDE_PICTURE

}  // namespace

std::span<const std::uint8_t> guide_picture(std::size_t index) {
    return index < guide_pictures.size() ? guide_pictures[index] : std::span<const std::uint8_t>{};
}

}  // namespace quirel_app::editor
