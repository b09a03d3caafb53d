#pragma once

#include <algorithm>
#include <cmath>

namespace gui {

struct Point {
    float x = 0;
    float y = 0;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend bool operator==(Point, Point) = default;
};

struct Size {
    float width = 0;
    float height = 0;
    friend bool operator==(Size, Size) = default;
};

struct Bounds {
    Point origin;
    Size size;

    float left() const { return origin.x; }
    float top() const { return origin.y; }
    float right() const { return origin.x + size.width; }
    float bottom() const { return origin.y + size.height; }
    Point center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
    bool contains(Point p) const { return p.x >= left() && p.x < right() && p.y >= top() && p.y < bottom(); }
    bool empty() const { return size.width <= 0 || size.height <= 0; }
    Bounds intersect(const Bounds& other) const {
        const float l = std::max(left(), other.left());
        const float t = std::max(top(), other.top());
        const float r = std::min(right(), other.right());
        const float b = std::min(bottom(), other.bottom());
        return {{l, t}, {std::max(0.0f, r - l), std::max(0.0f, b - t)}};
    }
    // The smallest bounds holding both; an empty one adds nothing.
    Bounds unite(const Bounds& other) const {
        if (other.empty()) return *this;
        if (empty()) return other;
        const float l = std::min(left(), other.left());
        const float t = std::min(top(), other.top());
        return {{l, t}, {std::max(right(), other.right()) - l, std::max(bottom(), other.bottom()) - t}};
    }
    Bounds offset(Point by) const { return {origin + by, size}; }
    Bounds inset(float by) const {
        return {{origin.x + by, origin.y + by},
                {std::max(0.0f, size.width - 2 * by), std::max(0.0f, size.height - 2 * by)}};
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

template <typename T>
struct Edges {
    T top{};
    T right{};
    T bottom{};
    T left{};
    friend bool operator==(const Edges&, const Edges&) = default;
};

template <typename T>
struct Corners {
    T top_left{};
    T top_right{};
    T bottom_right{};
    T bottom_left{};
    friend bool operator==(const Corners&, const Corners&) = default;
};

}  // namespace gui
