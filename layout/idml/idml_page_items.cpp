#include "layout/idml/idml_page_items.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_effects.hpp"
#include "layout/idml/idml_fitting.hpp"
#include "layout/idml/idml_gradients.hpp"
#include "layout/idml/idml_line_ends.hpp"
#include "layout/idml/idml_transform.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;
using geometry::Point;

namespace {

constexpr std::size_t kMaxSubpaths = 1000;
constexpr std::size_t kMaxPoints = 100'000;

std::optional<Point> point_attribute(pugi::xml_node element, std::string_view name) {
    const auto text = idml_attribute(element, name);
    if (!text) return std::nullopt;
    const auto words = split_space(*text);
    if (words.size() != 2) return std::nullopt;
    std::array<double, 2> v{};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto n = parse_decimal(words[i]);
        if (!n || !std::isfinite(*n) || std::abs(*n) >= 10'000'000.0) return std::nullopt;
        v[i] = *n;
    }
    return Point{v[0], v[1]};
}

struct PathPoint {
    Point anchor, left, right;
};

void add_segment(geometry::Path& path, const PathPoint& p, const PathPoint& q) {
    if (p.right == p.anchor && q.left == q.anchor) {
        path.push_back(geometry::LineTo{q.anchor});
    } else {
        path.push_back(geometry::CurveTo{p.right, q.left, q.anchor});
    }
}

std::string_view dash_word(std::string_view type) {
    const std::size_t slash = type.rfind('/');
    return slash == std::string_view::npos ? type : type.substr(slash + 1);
}

DashStyle dash_of(const std::optional<std::string>& type) {
    if (!type) return DashStyle::Solid;
    const std::string_view word = dash_word(*type);
    if (word == "Dashed" || word == "Dashed (3 and 2)" || word == "Dashed (4 and 4)")
        return DashStyle::Dashed;
    if (word == "Dotted" || word == "Japanese Dots") return DashStyle::Dotted;
    if (word == "ThinThin" || word == "ThickThin" || word == "ThinThick" || word == "ThickThick") {
        return DashStyle::Striped;
    }
    return DashStyle::Solid;
}

std::optional<Paint> paint_of(const ColourLookup& colour, float tint) {
    if (std::holds_alternative<ColourNoPaint>(colour)) return Paint{NoPaint{}};
    if (const auto* swatch = std::get_if<std::uint64_t>(&colour))
        return Paint{Solid{SwatchRef{*swatch}, tint}};
    return std::nullopt;
}

void read_appearance(IdmlReadState& state, pugi::xml_node element, Item& item) {
    Appearance& look = item.appearance;
    look.fill = paint_of(lookup_idml_colour(state, idml_attribute(element, "FillColor")),
                         idml_tint(element, "FillTint"));
    if (auto gradient = idml_fill_gradient(state, element)) look.fill = Paint{std::move(*gradient)};
    if (const auto weight = idml_number_attribute(element, "StrokeWeight")) {
        Stroke stroke;
        stroke.width = std::clamp(*weight, 0.0, 1000.0);
        const ColourLookup colour = lookup_idml_colour(state, idml_attribute(element, "StrokeColor"));
        if (const auto* swatch = std::get_if<std::uint64_t>(&colour)) {
            stroke.paint = Solid{SwatchRef{*swatch}, idml_tint(element, "StrokeTint")};
        } else {
            stroke.paint = NoPaint{};
        }
        stroke.dash = dash_of(idml_attribute(element, "StrokeType"));
        stroke.start = read_idml_line_end(idml_attribute(element, "LeftLineEnd"));
        stroke.end = read_idml_line_end(idml_attribute(element, "RightLineEnd"));
        look.stroke = stroke;
    }
    read_idml_effects(state, element, look);
    const pugi::xml_node wrap = idml_child_element(element, "TextWrapPreference");
    if (const auto mode = idml_attribute(wrap, "TextWrapMode")) {
        Wrap w;
        if (*mode == "BoundingBoxTextWrap") w.mode = WrapMode::BoundingBox;
        if (*mode == "Contour") w.mode = WrapMode::Contour;
        if (*mode == "JumpObjectTextWrap" || *mode == "NextColumnTextWrap") w.mode = WrapMode::Jump;
        const pugi::xml_node offset =
            idml_child_element(idml_child_element(wrap, "Properties"), "TextWrapOffset");
        w.offset = {idml_number_attribute(offset, "Top").value_or(0.0),
                    idml_number_attribute(offset, "Left").value_or(0.0),
                    idml_number_attribute(offset, "Bottom").value_or(0.0),
                    idml_number_attribute(offset, "Right").value_or(0.0)};
        look.wrap = w;
    }
    const pugi::xml_node inset = idml_child_element(
        idml_child_element(idml_child_element(element, "TextFramePreference"), "Properties"), "InsetSpacing");
    if (inset) {
        std::vector<double> values;
        for (pugi::xml_node child : inset.children()) {
            std::optional<std::string> text;
            if (is_text(child)) text = std::string(child.value());
            if (child.type() == pugi::node_element) text = first_child_text(child);
            if (!text) continue;
            const auto n = parse_decimal(trim_space(*text));
            if (n) values.push_back(*n);
        }
        if (values.size() == 4 &&
            std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) {
            look.inset = Insets{std::clamp(values[0], 0.0, 1000.0), std::clamp(values[1], 0.0, 1000.0),
                                std::clamp(values[2], 0.0, 1000.0), std::clamp(values[3], 0.0, 1000.0)};
        }
    }
    item.locked = idml_attribute(element, "Locked") == "true";
    item.hidden = idml_attribute(element, "Visible") == "false";
}

Id story_for(IdmlReadState& state, const std::string& story) {
    if (const auto found = state.story_ids.find(story); found != state.story_ids.end()) return found->second;
    const Id id = take_id(state.document);
    state.story_ids.emplace(story, id);
    return id;
}

std::optional<std::string> cut_attribute(pugi::xml_node element, std::string_view name) {
    auto value = idml_attribute(element, name);
    if (!value) return std::nullopt;
    return cut_chars(*value, kIdLength);
}

TextFrame read_text_frame(IdmlReadState& state, pugi::xml_node element, Id item_id) {
    TextFrame frame;
    const std::string story = cut_attribute(element, "ParentStory").value_or("");
    frame.story = story_for(state, story);
    if (const pugi::xml_node prefs = idml_child_element(element, "TextFramePreference")) {
        const auto columns = idml_number_attribute(prefs, "TextColumnCount");
        frame.columns = columns ? static_cast<std::uint16_t>(std::clamp(*columns, 1.0, 40.0)) : 1;
        frame.gutter =
            std::clamp(idml_number_attribute(prefs, "TextColumnGutter").value_or(12.0), 0.0, 1000.0);
        const auto vertical = idml_attribute(prefs, "VerticalJustification");
        if (vertical == "CenterAlign") frame.vertical = VerticalAlign::Center;
        if (vertical == "BottomAlign") frame.vertical = VerticalAlign::Bottom;
        if (vertical == "JustifyAlign") frame.vertical = VerticalAlign::Justify;
        const auto sizing = idml_attribute(prefs, "AutoSizingType");
        frame.auto_height = sizing && *sizing != "Off";
        frame.balance = idml_attribute(prefs, "VerticalBalanceColumns") == "true";
    }
    TextFrameLink link;
    link.story = story;
    link.previous = cut_attribute(element, "PreviousTextFrame");
    if (link.previous == "n") link.previous.reset();
    link.item = item_id;
    link.self_id = cut_attribute(element, "Self");
    state.frame_links.push_back(std::move(link));
    return frame;
}

void read_text_path(IdmlReadState& state, pugi::xml_node element, pugi::xml_node text_path, Item& item) {
    const std::string story = cut_attribute(text_path, "ParentStory").value_or("");
    TextFrame frame;
    frame.story = story_for(state, story);
    state.frame_links.push_back({story, std::nullopt, item.id, cut_attribute(text_path, "Self")});
    PathText path;
    for (pugi::xml_node pair :
         idml_child_element(idml_child_element(element, "Properties"), "Label").children()) {
        if (pair.type() != pugi::node_element || idml_attribute(pair, "Key") != "pathText") continue;
        const std::string value = idml_attribute(pair, "Value").value_or("");
        const auto words = split_space(value);
        if (words.size() >= 2) {
            const auto start = parse_decimal(words[0]);
            const auto shift = parse_decimal(words[1]);
            if (start && shift) {
                path.start = std::isfinite(*start) ? std::clamp(*start, 0.0, 1.0) : 0.0;
                path.shift = std::isfinite(*shift) ? std::clamp(*shift, -1000.0, 1000.0) : 0.0;
            }
        }
        break;
    }
    path.flip = idml_attribute(text_path, "FlipPathEffect") == "Flipped";
    frame.path = path;
    item.frame_shape = std::get<Shape>(item.kind);
    item.kind = frame;
}

// A frame made for a picture that has none yet; a text path on it keeps it a shape, so its text is kept.
bool is_empty_picture_frame(pugi::xml_node element) {
    return idml_attribute(element, "ContentType") == "GraphicType" &&
           !idml_child_element(element, "TextPath");
}

}  // namespace

geometry::Path read_idml_path_geometry(pugi::xml_node element) {
    geometry::Path path;
    const pugi::xml_node geometry =
        idml_child_element(idml_child_element(element, "Properties"), "PathGeometry");
    std::size_t subpaths = 0;
    for (pugi::xml_node sub : geometry.children()) {
        if (!is_element_named(sub, "GeometryPathType")) continue;
        if (++subpaths > kMaxSubpaths) break;
        const bool open = idml_attribute(sub, "PathOpen") == "true";
        std::vector<PathPoint> points;
        std::size_t examined = 0;
        for (pugi::xml_node p : idml_child_element(sub, "PathPointArray").children()) {
            if (!is_element_named(p, "PathPointType")) continue;
            if (++examined > kMaxPoints) break;
            const auto anchor = point_attribute(p, "Anchor");
            if (!anchor) continue;
            points.push_back({*anchor, point_attribute(p, "LeftDirection").value_or(*anchor),
                              point_attribute(p, "RightDirection").value_or(*anchor)});
        }
        if (points.empty()) continue;
        path.push_back(geometry::MoveTo{points.front().anchor});
        for (std::size_t i = 1; i < points.size(); ++i) add_segment(path, points[i - 1], points[i]);
        if (!open) {
            add_segment(path, points.back(), points.front());
            path.push_back(geometry::ClosePath{});
        }
    }
    return path;
}

namespace {

bool is_page_item_name(std::string_view name) {
    return name == "Rectangle" || name == "Oval" || name == "Polygon" || name == "GraphicLine" ||
           name == "TextFrame" || name == "Group";
}

}  // namespace

std::uint64_t count_idml_page_items(pugi::xml_node element) {
    std::uint64_t count = 0;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element || !is_page_item_name(local_name(child))) continue;
        ++count;
        if (local_name(child) == "Group") count += count_idml_page_items(child);
    }
    return count;
}

std::expected<void, IdmlError> read_idml_page_item(IdmlReadState& state, pugi::xml_node child,
                                                   const geometry::Affine& parent, std::vector<Item>& out) {
    const std::string_view name = local_name(child);
    if (child.type() != pugi::node_element || !is_page_item_name(name)) return {};
    if (++state.item_count > kMaxItems) return std::unexpected(IdmlError::TooLarge);
    const geometry::Affine m = parent * idml_item_transform(child);
    Item item;
    item.id = take_id(state.document);
    if (const auto self = element_self(child); self && state.item_ids.size() < kMaxItems)
        state.item_ids.emplace(cut_chars(*self, kIdLength), item.id);
    item.layer = state.default_layer;
    if (const auto layer = idml_attribute(child, "ItemLayer")) {
        if (const auto found = state.layer_ids.find(cut_chars(*layer, kIdLength));
            found != state.layer_ids.end())
            item.layer = found->second;
    }
    if (name == "Group") {
        std::vector<Item> members;
        if (auto read = read_idml_page_items(state, child, m, members); !read) return read;
        if (members.empty()) return {};
        item.bounds = union_of_boxes(members);
        item.kind = Group{std::move(members)};
        out.push_back(std::move(item));
        return {};
    }
    if (auto value = idml_attribute(child, "Name"); value && !value->starts_with("$ID/")) {
        item.name = cut_chars(*value, kIdLength);
    }
    geometry::Path outline = read_idml_path_geometry(child);
    item.bounds = geometry::path_bounds(outline).value_or(geometry::Rect{});
    if (name == "TextFrame") {
        item.kind = read_text_frame(state, child, item.id);
    } else {
        Shape shape = name == "Oval"        ? Shape{Ellipse{}}
                      : name == "Rectangle" ? Shape{Rectangle{}}
                                            : Shape{layout::model::Path{std::move(outline)}};
        // Any spline item may hold a picture; an oval or polygon one keeps its outline as the frame's.
        std::optional<ImageFrame> picture = read_idml_picture(state, child, item.bounds);
        if (!picture && is_empty_picture_frame(child))
            picture = ImageFrame{std::nullopt, ImageFit::FillProportionally, {}, 1.0};
        if (picture) {
            // A fit the frame keeps holds when it is resized; the placement read gives the same look.
            picture->fit = read_idml_frame_fitting(child).value_or(picture->fit);
            item.kind = *picture;
            if (name != "Rectangle") item.frame_shape = std::move(shape);
        } else {
            item.kind = std::move(shape);
        }
    }
    if (std::holds_alternative<Shape>(item.kind)) {
        if (const pugi::xml_node text_path = idml_child_element(child, "TextPath")) {
            read_text_path(state, child, text_path, item);
        }
    }
    read_appearance(state, child, item);
    item.transform = m;
    out.push_back(std::move(item));
    return {};
}

std::expected<void, IdmlError> read_idml_page_items(IdmlReadState& state, pugi::xml_node element,
                                                    const geometry::Affine& parent, std::vector<Item>& out) {
    for (pugi::xml_node child : element.children()) {
        if (auto read = read_idml_page_item(state, child, parent, out); !read) return read;
    }
    return {};
}

}  // namespace layout::idml
