#include "gui/headless.hpp"

#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/text_system.hpp"

namespace gui::headless {

Window& InputDriver::window() const {
    Window* w = app_.window(window_);
    if (!w) base::fatal("the input driver's window is closed");
    return *w;
}

std::optional<Bounds> InputDriver::bounds_of(std::string_view id) const {
    if (const FrameNode* node = window().frame_record().find(id)) return node->bounds;
    return std::nullopt;
}

void InputDriver::move_to(Point position) {
    window().dispatch_mouse(MouseMoveEvent{position, window().pressed_button(), {}}, app_);
    settle();
}

void InputDriver::mouse_down(Point position, MouseButton button, Modifiers modifiers) {
    window().dispatch_mouse(MouseMoveEvent{position, window().pressed_button(), modifiers}, app_);
    window().dispatch_mouse(MouseDownEvent{button, position, modifiers, 1, std::nullopt}, app_);
    settle();
}

void InputDriver::mouse_up(Point position, MouseButton button, Modifiers modifiers) {
    window().dispatch_mouse(MouseUpEvent{button, position, modifiers, 1}, app_);
    settle();
}

void InputDriver::click_at(Point position, MouseButton button, Modifiers modifiers) {
    mouse_down(position, button, modifiers);
    mouse_up(position, button, modifiers);
}

bool InputDriver::click(std::string_view id, MouseButton button, Modifiers modifiers) {
    auto bounds = bounds_of(id);
    if (!bounds) return false;
    click_at(bounds->center(), button, modifiers);
    return true;
}

bool InputDriver::hover(std::string_view id) {
    auto bounds = bounds_of(id);
    if (!bounds) return false;
    move_to(bounds->center());
    return true;
}

void InputDriver::drag(Point from, Point to) {
    mouse_down(from);
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        window().dispatch_mouse(
            MouseMoveEvent{
                {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, MouseButton::Left, {}},
            app_);
        settle();
    }
    mouse_up(to);
}

void InputDriver::scroll(Point at, Point lines) {
    window().dispatch_mouse(MouseMoveEvent{at, std::nullopt, {}}, app_);
    ScrollWheelEvent event;
    event.position = at;
    event.amount = lines;
    event.in_lines = true;
    window().dispatch_mouse(event, app_);
    settle();
}

void InputDriver::press(std::string key, Modifiers modifiers) {
    window().dispatch_key_down(KeyDownEvent{key, "", modifiers, false}, app_);
    window().dispatch_key_up(KeyUpEvent{key, modifiers}, app_);
    settle();
}

void InputDriver::type(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        const std::string ch(text.substr(i, length));
        window().dispatch_key_down(KeyDownEvent{ch == " " ? "space" : ch, ch, {}, false}, app_);
        window().dispatch_key_up(KeyUpEvent{ch, {}}, app_);
        i += length;
    }
    settle();
}

std::string dump_tree(const Window& window) {
    return window.frame_record().dump();
}

namespace {

// The frame, or a copy of the part of it inside `region` in device pixels, owned by the caller.
cairo_surface_t* frame_part(const Window& window, std::optional<Bounds> region) {
    cairo_surface_t* frame = window.surface();
    cairo_surface_flush(frame);
    if (!region) return cairo_surface_reference(frame);
    const float scale = window.scale_factor();
    const int x = static_cast<int>(std::floor(region->origin.x * scale));
    const int y = static_cast<int>(std::floor(region->origin.y * scale));
    const int width = static_cast<int>(std::ceil((region->origin.x + region->size.width) * scale)) - x;
    const int height = static_cast<int>(std::ceil((region->origin.y + region->size.height) * scale)) - y;
    cairo_surface_t* part = cairo_image_surface_create(cairo_image_surface_get_format(frame),
                                                       std::max(width, 1), std::max(height, 1));
    cairo_t* cr = cairo_create(part);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, frame, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(part);
    return part;
}

}  // namespace

bool save_png(const Window& window, const std::filesystem::path& path, std::optional<Bounds> region) {
    cairo_surface_t* part = frame_part(window, region);
    const bool saved = cairo_surface_write_to_png(part, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(part);
    return saved;
}

std::expected<ImageDifference, std::string> compare_with_png(const Window& window,
                                                             const std::filesystem::path& reference,
                                                             int tolerance, std::optional<Bounds> region) {
    cairo_surface_t* expected = cairo_image_surface_create_from_png(reference.c_str());
    if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(expected);
        return std::unexpected("the reference image could not be read");
    }
    // Draw the reference into the frame's format so both compare byte for byte.
    cairo_surface_t* actual = frame_part(window, region);
    const int width = cairo_image_surface_get_width(actual);
    const int height = cairo_image_surface_get_height(actual);
    if (cairo_image_surface_get_width(expected) != width ||
        cairo_image_surface_get_height(expected) != height) {
        cairo_surface_destroy(actual);
        cairo_surface_destroy(expected);
        return std::unexpected("the reference image has another size");
    }
    cairo_surface_t* converted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(converted);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, expected, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(converted);
    const unsigned char* a = cairo_image_surface_get_data(actual);
    const unsigned char* b = cairo_image_surface_get_data(converted);
    const int stride_a = cairo_image_surface_get_stride(actual);
    const int stride_b = cairo_image_surface_get_stride(converted);
    ImageDifference difference;
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int pixel_max = 0;
            for (int c = 0; c < 4; ++c) {
                pixel_max =
                    std::max(pixel_max, std::abs(a[y * stride_a + x * 4 + c] - b[y * stride_b + x * 4 + c]));
            }
            difference.max_channel_difference = std::max(difference.max_channel_difference, pixel_max);
            if (pixel_max > tolerance) ++differing;
        }
    }
    difference.differing_fraction = static_cast<double>(differing) / (static_cast<double>(width) * height);
    cairo_surface_destroy(converted);
    cairo_surface_destroy(actual);
    cairo_surface_destroy(expected);
    return difference;
}

std::shared_ptr<TextSystem> pinned_text_system(const std::filesystem::path& fontconfig_file) {
    return TextSystem::create(fontconfig_file);
}

}  // namespace gui::headless
