#include "quirel_app/editor/printing/print_options.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quirel_app::editor::printing {
namespace {

constexpr double mm = 72.0 / 25.4;

constexpr std::array<PaperChoice, 5> papers{{
    {"iso_a4_210x297mm", 210 * mm, 297 * mm},
    {"iso_a3_297x420mm", 297 * mm, 420 * mm},
    {"iso_a5_148x210mm", 148 * mm, 210 * mm},
    {"na_letter_8.5x11in", 612, 792},
    {"na_legal_8.5x14in", 612, 1008},
}};

constexpr double size_tolerance = 2.0;

bool near(double a, double b) {
    return std::abs(a - b) <= size_tolerance;
}

std::size_t page_number(double value, std::optional<std::size_t> page_count) {
    const double rounded = std::isfinite(value) ? std::round(value) : 1.0;
    double number = std::max(rounded, 1.0);
    if (page_count && *page_count > 0) number = std::min(number, static_cast<double>(*page_count));
    // Beyond any real document: the server cuts it to the pages there are.
    return static_cast<std::size_t>(std::min(number, 1e9));
}

}  // namespace

std::span<const PaperChoice> paper_choices() {
    return papers;
}

std::size_t paper_for_page(double width, double height) {
    for (std::size_t i = 0; i < papers.size(); ++i) {
        const PaperChoice& p = papers[i];
        if ((near(width, p.width) && near(height, p.height)) ||
            (near(width, p.height) && near(height, p.width)))
            return i;
    }
    return 0;
}

std::string page_ranges_text(double from, double to, std::optional<std::size_t> page_count) {
    std::size_t first = page_number(from, page_count);
    std::size_t last = page_number(to, page_count);
    if (first > last) std::swap(first, last);
    if (first == last) return std::to_string(first);
    return std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace quirel_app::editor::printing
