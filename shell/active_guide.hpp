#pragma once

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "gui/app.hpp"
#include "shell/shared_text.hpp"

namespace shell {

struct SharedTextHash {
    std::size_t operator()(const SharedText& text) const {
        return std::hash<std::string_view>{}(text.view());
    }
};

// A guide's checklist as the editor window shows it.
struct GuideRecord {
    std::vector<std::pair<SharedText, SharedText>> tasks;  // (task id, label), in display order
    SharedText id;                                         // "quirel-flyer"
    SharedText title;
    std::unordered_set<SharedText, SharedTextHash> done;  // ids of the tasks ticked
};

// The App global of the guide being shown, if any; made by the first writer.
struct ActiveGuide {
    std::optional<GuideRecord> guide;
};

// Hides the guide: observers run and windows redraw only when one was shown.
void clear_pending_global(gui::App& app);
// The id of the guide being shown; never makes the global.
std::optional<SharedText> read_pending_global(gui::App& app);

}  // namespace shell
