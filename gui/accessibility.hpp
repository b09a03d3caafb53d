#pragma once

#include <string>
#include <vector>

#include "gui/geometry.hpp"

namespace gui {

enum class Role : unsigned char {
    None,
    Button,
    Checkbox,
    Switch,
    TabList,
    Tab,
    List,
    ListItem,
    Menu,
    MenuItem,
    RadioGroup,
    RadioButton,
    Toolbar,
    Heading,
    TextInput,
    Slider,
    Dialog,
    Group,
    Image,
    Label,
    Link,
    Tooltip,
};

const char* role_name(Role role);

struct AccessStates {
    bool focused = false;
    bool selected = false;
    bool toggled = false;
    bool disabled = false;
    bool expanded = false;
    bool hovered = false;
    friend bool operator==(const AccessStates&, const AccessStates&) = default;
};

// One node of the tree that assistive technology reads: elements with a role, named by their
// label or else by the text inside them.
struct AccessNode {
    Role role = Role::None;
    std::string name;
    std::string value;
    std::string description;
    AccessStates states;
    Bounds bounds;
    std::vector<AccessNode> children;
};

}  // namespace gui
