// Lays out the boxes of layout_cases/cases.txt and compares with the bounds Chromium gave them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gui/layout_engine.hpp"

namespace gui {
namespace {

struct Box {
    std::string id, parent, style;
};
struct Case {
    std::string name;
    std::vector<Box> boxes;
};

std::string trim(std::string s) {
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

Length length(const std::string& v) {
    if (v == "auto") return auto_length;
    if (v.ends_with("px")) return px(std::stof(v.substr(0, v.size() - 2)));
    if (v.ends_with("%")) return percent(std::stof(v.substr(0, v.size() - 1)));
    if (v.ends_with("rem")) return rems(std::stof(v.substr(0, v.size() - 3)));
    return px(std::stof(v));
}

Edges<Length> edges(const std::string& v) {
    auto w = words(v);
    std::vector<Length> l;
    for (auto& x : w) l.push_back(length(x));
    if (l.size() == 1) return {l[0], l[0], l[0], l[0]};
    if (l.size() == 2) return {l[0], l[1], l[0], l[1]};
    if (l.size() == 3) return {l[0], l[1], l[2], l[1]};
    return {l[0], l[1], l[2], l[3]};
}

Align align(const std::string& v) {
    if (v == "flex-start" || v == "start") return Align::Start;
    if (v == "flex-end" || v == "end") return Align::End;
    if (v == "center") return Align::Center;
    if (v == "baseline") return Align::Baseline;
    return Align::Stretch;
}

LayoutStyle parse_style(const std::string& css) {
    LayoutStyle s;
    std::istringstream in(css);
    for (std::string declaration; std::getline(in, declaration, ';');) {
        const auto colon = declaration.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = trim(declaration.substr(0, colon));
        const std::string value = trim(declaration.substr(colon + 1));
        if (name == "display")
            s.display = value == "none" ? Display::None : Display::Flex;
        else if (name == "grid-columns")
            s.display = Display::Grid, s.grid_columns = std::stoi(value);
        else if (name == "column-span")
            s.column_span = std::stoi(value);
        else if (name == "position")
            s.position = value == "absolute" ? Position::Absolute : Position::Relative;
        else if (name == "flex-direction")
            s.direction = value == "column" ? FlexDirection::Column : FlexDirection::Row;
        else if (name == "flex-wrap")
            s.wrap = value == "wrap" ? FlexWrap::Wrap : FlexWrap::NoWrap;
        else if (name == "flex-grow")
            s.grow = std::stof(value);
        else if (name == "flex-shrink")
            s.shrink = std::stof(value);
        else if (name == "flex-basis")
            s.basis = length(value);
        else if (name == "flex") {
            auto w = words(value);
            s.grow = std::stof(w.at(0));
            s.shrink = std::stof(w.at(1));
            s.basis = length(w.at(2));
        } else if (name == "align-items")
            s.align_items = align(value);
        else if (name == "align-self")
            s.align_self = align(value);
        else if (name == "align-content") {
            s.align_content = value == "flex-start" ? AlignContent::Start
                              : value == "flex-end" ? AlignContent::End
                              : value == "center"   ? AlignContent::Center
                                                    : AlignContent::Stretch;
        } else if (name == "justify-content") {
            s.justify = value == "flex-end"        ? Justify::End
                        : value == "center"        ? Justify::Center
                        : value == "space-between" ? Justify::SpaceBetween
                        : value == "space-around"  ? Justify::SpaceAround
                        : value == "space-evenly"  ? Justify::SpaceEvenly
                                                   : Justify::Start;
        } else if (name == "gap") {
            auto w = words(value);
            s.row_gap = length(w[0]);
            s.column_gap = length(w.size() > 1 ? w[1] : w[0]);
        } else if (name == "padding")
            s.padding = edges(value);
        else if (name == "margin")
            s.margin = edges(value);
        else if (name == "margin-left")
            s.margin.left = length(value);
        else if (name == "margin-top")
            s.margin.top = length(value);
        else if (name == "border-width") {
            const float b = *length(value).resolve(0, 16);
            s.border = {b, b, b, b};
        } else if (name == "width")
            s.width = length(value);
        else if (name == "height")
            s.height = length(value);
        else if (name == "min-width")
            s.min_width = length(value);
        else if (name == "min-height")
            s.min_height = length(value);
        else if (name == "max-width")
            s.max_width = length(value);
        else if (name == "max-height")
            s.max_height = length(value);
        else if (name == "left")
            s.inset.left = length(value);
        else if (name == "right")
            s.inset.right = length(value);
        else if (name == "top")
            s.inset.top = length(value);
        else if (name == "bottom")
            s.inset.bottom = length(value);
        else if (name == "overflow") {
            s.overflow_x = s.overflow_y = value == "scroll" ? Overflow::Scroll : Overflow::Hidden;
        } else {
            ADD_FAILURE() << "unknown property " << name;
        }
    }
    return s;
}

std::vector<Case> read_cases() {
    std::ifstream in(FOLVANE_SOURCE_DIR "/gui/tests/layout_cases/cases.txt");
    std::vector<Case> cases;
    for (std::string line; std::getline(in, line);) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto w = words(line);
        if (w[0] == "case") {
            cases.push_back({w[1], {}});
        } else {
            std::string style;
            if (w.size() > 3) style = line.substr(line.find(w[3], line.find(w[2]) + w[2].size()));
            cases.back().boxes.push_back({w[1], w[2], style});
        }
    }
    return cases;
}

using Expected = std::map<std::string, std::map<std::string, Bounds>>;

Expected read_expected() {
    std::ifstream in(FOLVANE_SOURCE_DIR "/gui/tests/layout_cases/expected.txt");
    Expected out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto w = words(line);
        out[w[0]][w[1]] = {{std::stof(w[2]), std::stof(w[3])}, {std::stof(w[4]), std::stof(w[5])}};
    }
    return out;
}

TEST(LayoutMatchesChromium, EveryCase) {
    const auto cases = read_cases();
    const auto expected = read_expected();
    ASSERT_GE(cases.size(), 10u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::vector<std::string>> children;
        std::map<std::string, std::string> styles;
        for (const auto& box : c.boxes) {
            children[box.parent].push_back(box.id);
            styles[box.id] = box.style;
        }
        LayoutEngine engine;
        std::map<std::string, LayoutId> ids;
        std::map<LayoutId, LayoutId> parent_of;
        std::function<LayoutId(const std::string&)> build = [&](const std::string& id) {
            std::vector<LayoutId> kids;
            for (const auto& child : children[id]) kids.push_back(build(child));
            const LayoutId node = engine.add(parse_style(styles[id]), kids);
            for (LayoutId k : kids) parent_of[k] = node;
            ids[id] = node;
            return node;
        };
        const LayoutId root = build(c.boxes.front().id);
        engine.compute(root, {2000, 2000}, 16);
        const auto& want = expected.at(c.name);
        for (const auto& box : c.boxes) {
            Bounds got = engine.bounds(ids[box.id]);
            for (LayoutId at = ids[box.id]; parent_of.contains(at);) {
                at = parent_of[at];
                got.origin = got.origin + engine.bounds(at).origin;
            }
            const Bounds& w = want.at(box.id);
            const float tolerance = 0.05f;
            EXPECT_NEAR(got.origin.x, w.origin.x, tolerance) << box.id << " x";
            EXPECT_NEAR(got.origin.y, w.origin.y, tolerance) << box.id << " y";
            EXPECT_NEAR(got.size.width, w.size.width, tolerance) << box.id << " width";
            EXPECT_NEAR(got.size.height, w.size.height, tolerance) << box.id << " height";
        }
    }
}

}  // namespace
}  // namespace gui
