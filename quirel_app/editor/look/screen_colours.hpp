#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc_format/saved_gradient.hpp"
#include "layout/model/color.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::editor {

// Hue in turns; saturation, lightness and alpha 0..1.
struct Hsla {
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
    float a = 1.0f;
    friend bool operator==(const Hsla&, const Hsla&) = default;
};

// A layer's hexadecimal colour text ("#4f7cff", leading "#"s optional); #4f7cff when it does not read.
Hsla hex_to_hsla(std::string_view text);

// The spot ink names of a swatch book one at a time: its own swatches, then each group's, duplicates
// included.
class InkNames {
  public:
    explicit InkNames(const layout::model::SwatchBook& book) : book_(&book) {}
    std::optional<std::string> next();

  private:
    const layout::model::SwatchBook* book_;
    std::size_t group_ = 0;  // 0: the book's own list, then group - 1
    std::size_t swatch_ = 0;
};

inline InkNames collect_ink_names(const layout::model::Document& document) {
    return InkNames(document.swatches);
}

inline constexpr std::size_t kMostSavedGradients = 200;

// The document's saved gradients, unreadable entries skipped; only the first 200 entries are read.
std::vector<doc_format::Saved> saved_gradients(const layout::model::Document& document);

}  // namespace quirel_app::editor
