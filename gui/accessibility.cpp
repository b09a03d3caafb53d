#include "gui/accessibility.hpp"

#include <fmt/format.h>
#include <cmath>
#include <functional>

#include "gui/frame_record.hpp"

namespace gui {

const char* role_name(Role role) {
    switch (role) {
        case Role::None:
            return "none";
        case Role::Button:
            return "button";
        case Role::Checkbox:
            return "checkbox";
        case Role::Switch:
            return "switch";
        case Role::TabList:
            return "tablist";
        case Role::Tab:
            return "tab";
        case Role::List:
            return "list";
        case Role::ListItem:
            return "listitem";
        case Role::Menu:
            return "menu";
        case Role::MenuItem:
            return "menuitem";
        case Role::RadioGroup:
            return "radiogroup";
        case Role::RadioButton:
            return "radio";
        case Role::Toolbar:
            return "toolbar";
        case Role::Heading:
            return "heading";
        case Role::TextInput:
            return "textbox";
        case Role::Slider:
            return "slider";
        case Role::Dialog:
            return "dialog";
        case Role::Group:
            return "group";
        case Role::Image:
            return "img";
        case Role::Label:
            return "label";
        case Role::Link:
            return "link";
        case Role::Tooltip:
            return "tooltip";
    }
    return "none";
}

const FrameNode* FrameRecord::find(std::string_view id) const {
    for (const auto& node : nodes) {
        if (node.id == id) return &node;
    }
    return nullptr;
}

namespace {

std::string states_text(const AccessStates& s) {
    std::string out;
    auto add = [&](bool on, const char* name) {
        if (on) out += std::string(" ") + name;
    };
    add(s.focused, "focused");
    add(s.selected, "selected");
    add(s.toggled, "toggled");
    add(s.disabled, "disabled");
    add(s.expanded, "expanded");
    add(s.hovered, "hovered");
    return out;
}

std::string number(float v) {
    if (std::fabs(v - std::round(v)) < 0.005f) return fmt::format("{}", static_cast<long>(std::lround(v)));
    return fmt::format("{:.2f}", v);
}

}  // namespace

std::string FrameRecord::dump() const {
    std::string out;
    std::vector<int> depth(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const FrameNode& n = nodes[i];
        depth[i] = n.parent >= 0 ? depth[n.parent] + 1 : 0;
        out += std::string(static_cast<std::size_t>(depth[i]) * 2, ' ');
        out += n.text.empty() || n.role != Role::None || !n.id.empty() ? role_name(n.role) : "text";
        if (!n.id.empty()) out += "#" + n.id;
        if (!n.label.empty()) out += " \"" + n.label + "\"";
        if (!n.value.empty()) out += " =" + n.value;
        if (!n.text.empty()) out += " '" + n.text + "'";
        out += fmt::format(" [{},{} {}x{}]", number(n.bounds.origin.x), number(n.bounds.origin.y),
                           number(n.bounds.size.width), number(n.bounds.size.height));
        out += states_text(n.states);
        if (!n.description.empty()) out += " ~\"" + n.description + "\"";
        out += "\n";
    }
    return out;
}

AccessNode FrameRecord::accessibility_tree() const {
    std::vector<std::vector<std::size_t>> children(nodes.size());
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        (nodes[i].parent >= 0 ? children[static_cast<std::size_t>(nodes[i].parent)] : roots).push_back(i);
    }
    // The text under a node that no nested role claims names it when it has no label.
    std::function<void(std::size_t, std::string&)> gather_text = [&](std::size_t i, std::string& out) {
        if (!nodes[i].text.empty()) {
            if (!out.empty()) out += " ";
            out += nodes[i].text;
        }
        for (std::size_t c : children[i]) {
            if (nodes[c].role == Role::None) gather_text(c, out);
        }
    };
    std::function<void(std::size_t, AccessNode&)> build = [&](std::size_t i, AccessNode& parent) {
        const FrameNode& n = nodes[i];
        if (n.role == Role::None) {
            for (std::size_t c : children[i]) build(c, parent);
            return;
        }
        AccessNode node;
        node.role = n.role;
        node.name = n.label;
        if (node.name.empty()) gather_text(i, node.name);
        node.value = n.value;
        node.description = n.description;
        node.states = n.states;
        node.bounds = n.bounds;
        for (std::size_t c : children[i]) build(c, node);
        parent.children.push_back(std::move(node));
    };
    AccessNode root;
    root.role = Role::Group;
    for (std::size_t r : roots) build(r, root);
    return root;
}

}  // namespace gui
