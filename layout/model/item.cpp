#include "layout/model/item.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace layout::model {

Link link_from_text(std::string_view text, std::size_t page_count) {
    std::uint64_t n = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && text.front() != '+' && text.front() != '-') {
        auto [ptr, ec] = std::from_chars(first, last, n);
        if (ec == std::errc{} && ptr == last && n >= 1 && n <= page_count) return PageLink{n - 1};
    }
    return UrlLink{std::string(text)};
}

Rect picture_placement(const ImageFrame& frame, const Rect& bounds, std::uint32_t width,
                       std::uint32_t height) {
    const double w = std::max<double>(width, 1.0);
    const double h = std::max<double>(height, 1.0);
    const Point center = bounds.center();
    auto centred = [&](double s) {
        const Point origin = center - Point{w / 2.0, h / 2.0} * s;
        return Rect{origin.x, origin.y, origin.x + w * s, origin.y + h * s};
    };
    switch (frame.fit) {
        case ImageFit::Manual: {
            const double s = frame.scale > 0.0 && std::isfinite(frame.scale) ? frame.scale : 1.0;
            const Point origin = bounds.origin() + frame.offset;
            return {origin.x, origin.y, origin.x + w * s, origin.y + h * s};
        }
        case ImageFit::FillProportionally:
            return centred(std::max(bounds.width() / w, bounds.height() / h));
        case ImageFit::FitProportionally:
            return centred(std::min(bounds.width() / w, bounds.height() / h));
        case ImageFit::Center:
            return centred(1.0);
        case ImageFit::Stretch:
            break;
    }
    return bounds;
}

}  // namespace layout::model
