#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "gui/events.hpp"
#include "gui/window.hpp"

namespace gui::headless {

// Drives a window as a person would, by element id, and lets the App settle after each step.
class InputDriver {
  public:
    InputDriver(App& app, WindowId window) : app_(app), window_(window) {}

    // The bounds of the element with this id in the last frame.
    std::optional<Bounds> bounds_of(std::string_view id) const;
    void move_to(Point position);
    void mouse_down(Point position, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
    void mouse_up(Point position, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
    void click_at(Point position, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
    // Clicks the centre of the element; false when no such element was drawn.
    bool click(std::string_view id, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
    bool hover(std::string_view id);
    void drag(Point from, Point to);
    void scroll(Point at, Point lines);
    void press(std::string key, Modifiers modifiers = {});
    // Each character as a key press that types it.
    void type(std::string_view text);
    Window& window() const;

  private:
    void settle() { app_.run_until_idle(); }
    App& app_;
    WindowId window_;
};

// The element tree of the last frame: ids, roles, labels, texts, bounds and states.
std::string dump_tree(const Window& window);

// The last frame, or only the part of it inside `region` (rounded out to whole pixels).
bool save_png(const Window& window, const std::filesystem::path& path,
              std::optional<Bounds> region = std::nullopt);

struct ImageDifference {
    int max_channel_difference = 0;
    double differing_fraction = 0;  // of pixels differing by more than the tolerance
};

// Compares the window's last frame, or the part of it inside `region`, with a PNG of the same size.
std::expected<ImageDifference, std::string> compare_with_png(const Window& window,
                                                             const std::filesystem::path& reference,
                                                             int tolerance,
                                                             std::optional<Bounds> region = std::nullopt);

// A text system that sees only the fonts a fontconfig file lists, so drawings match everywhere.
std::shared_ptr<TextSystem> pinned_text_system(const std::filesystem::path& fontconfig_file);

}  // namespace gui::headless
