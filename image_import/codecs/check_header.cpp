#include "image_import/codecs/codec.hpp"
#include "image_import/limits.hpp"

namespace image_import::codecs {

std::expected<void, CodecFailure> check_header(const CodecHeader& header, const DecodeContext& context) {
    if (auto checked = check_picture_size(header.width, header.height, bytes_per_pixel(header.colour_type),
                                          context.limits);
        !checked)
        return std::unexpected(CodecFailure{checked.error()});
    return {};
}

}  // namespace image_import::codecs
