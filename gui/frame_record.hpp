#pragma once

#include <string>
#include <vector>

#include "gui/accessibility.hpp"
#include "gui/geometry.hpp"

namespace gui {

// What one frame drew, element by element, for the accessibility tree and test dumps.
struct FrameNode {
    std::string id;         // the element's own id, or empty
    std::string global_id;  // its id path
    Role role = Role::None;
    std::string label;
    std::string value;
    std::string description;
    std::string text;  // text elements only
    AccessStates states;
    Bounds bounds;
    int parent = -1;
};

struct FrameRecord {
    std::vector<FrameNode> nodes;

    const FrameNode* find(std::string_view id) const;
    // Every node as one indented line: kind#id "label" =value 'text' [x,y wxh] states
    // ~"description".
    std::string dump() const;
    AccessNode accessibility_tree() const;
};

}  // namespace gui
