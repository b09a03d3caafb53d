#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/scene.hpp"
#include "gui/subscription.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "shell/app_content.hpp"
#include "shell/learned_guides.hpp"
#include "shell/scroll_reset.hpp"

namespace shell::learn {

// The application's guides: a grouped, searchable list and a page per guide. Every render asks
// the host for the guides afresh; only decoded pictures and the read set are kept.
struct LearnPanel {
    // A standalone panel reading the data folder's "learned.json".
    explicit LearnPanel(gui::Context<LearnPanel>& cx);
    LearnPanel(gui::Context<LearnPanel>& cx, LearnedGuides read_guides);

    std::optional<std::string> current_guide;
    gui::Entity<gui_kit::InputState> search_input;
    gui::Subscription search_subscription;
    std::unordered_map<std::string, std::shared_ptr<const gui::Image>> guide_pictures;
    ScrollReset guide_scroll = std::make_shared<bool>(false);
    LearnedGuides read_guides;
    float available_width = std::numeric_limits<float>::max();
    bool embedded = false;

    gui::AnyElement render(gui::Window& window, gui::Context<LearnPanel>& cx);
};

// The host's guides in their grouped order: the ones without a section first.
std::vector<Article> guide_list(gui::App& app);

// Marks the guide read (saving the read set when it grew), opens it at its top and redraws.
void open_guide(LearnPanel& panel, std::string id, gui::Context<LearnPanel>& cx);
// Back to the list; the read set and the search text stay.
void close_guide(LearnPanel& panel, gui::Context<LearnPanel>& cx);
bool guide_read(LearnPanel& panel, const std::string& id);

// The guide's decoded picture, decoded once for the panel's life; none without or undecodable.
std::shared_ptr<const gui::Image> guide_picture(LearnPanel& panel, const Article& guide);

}  // namespace shell::learn
