#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/printing.hpp"

namespace quirel_app::editor::printing {

// A paper the print sheet offers: its IPP media name and its size in points.
struct PaperChoice {
    std::string_view media;
    double width = 0;
    double height = 0;
};

std::span<const PaperChoice> paper_choices();

// The paper whose size matches a page (either way round, within 2 pt); A4 when none does.
std::size_t paper_for_page(double width, double height);

// The range as IPP writes it, "3-5" or "4": numbers rounded half away from zero, at least 1, put in
// order, and cut to the page count when it is known.
std::string page_ranges_text(double from, double to, std::optional<std::size_t> page_count);

}  // namespace quirel_app::editor::printing
