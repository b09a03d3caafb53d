#include "pdf_engine/picture_encode.hpp"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace pdf_engine {

namespace {

struct PngWrite {
    std::string out;
    std::string error;
};

void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngWrite*>(png_get_io_ptr(png));
    state->out.append(reinterpret_cast<const char*>(data), length);
}
void png_flush_nothing(png_structp) {}
void png_fail(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWrite*>(png_get_error_ptr(png));
    state->error = message ? message : "png error";
    png_longjmp(png, 1);
}
void png_warn(png_structp, png_const_charp) {}

std::expected<std::string, std::string> encode_png(std::string_view samples, std::uint32_t width,
                                                   std::uint32_t height, int channels) {
    if (width == 0 || height == 0 || samples.size() != std::size_t{width} * height * channels) {
        return std::unexpected(std::string("the picture size does not match its samples"));
    }
    PngWrite state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, png_fail, png_warn);
    if (!png) return std::unexpected(std::string("out of memory"));
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::unexpected(std::string("out of memory"));
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::unexpected(state.error);
    }
    png_set_write_fn(png, &state, png_append, png_flush_nothing);
    png_set_IHDR(png, info, width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info(png, info);
    const std::size_t stride = std::size_t{width} * channels;
    for (std::uint32_t y = 0; y < height; ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(samples.data() + y * stride));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::move(state.out);
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    std::string message;
};

void jpeg_fail(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    error->message = text;
    std::longjmp(error->jump, 1);
}

}  // namespace

std::expected<std::string, std::string> encode_rgb_png(std::string_view rgb, std::uint32_t width,
                                                       std::uint32_t height) {
    return encode_png(rgb, width, height, 3);
}

std::expected<std::string, std::string> encode_rgba_png(std::string_view rgba, std::uint32_t width,
                                                        std::uint32_t height) {
    return encode_png(rgba, width, height, 4);
}

std::expected<std::string, std::string> encode_rgb_jpeg(std::string_view rgb, std::uint32_t width,
                                                        std::uint32_t height, int quality) {
    if (width == 0 || height == 0 || rgb.size() != std::size_t{width} * height * 3) {
        return std::unexpected(std::string("the picture size does not match its samples"));
    }
    jpeg_compress_struct cinfo{};
    JpegError error{};
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpeg_fail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return std::unexpected(error.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = std::size_t{width} * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(const_cast<char*>(rgb.data() + cinfo.next_scanline * stride));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

}  // namespace pdf_engine
