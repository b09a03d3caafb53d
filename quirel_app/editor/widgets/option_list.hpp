#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"

namespace quirel_app::editor::widgets {

inline constexpr std::size_t swatch_slot_count = 5;

// Five optional swatch ids that a sheet keeps (the table-options sheet's colours); setting one
// redraws the sheet.
class SwatchSlots {
  public:
    virtual ~SwatchSlots() = default;
    virtual std::optional<std::uint64_t> swatch_slot(std::size_t slot, gui::App& app) const = 0;
    virtual void set_swatch_slot(std::size_t slot, std::optional<std::uint64_t> swatch, gui::Window& window,
                                 gui::App& app) = 0;
};

// A document swatch as the chips show it, its colour already on screen terms.
struct SwatchEntry {
    std::uint64_t id = 0;
    std::string name;
    gui::Rgba color;
};

// A wrapping row of chips choosing the slot's swatch, led by a chip for none. A slot number past
// the last reads and writes slot 0.
gui::AnyElement option_list(std::shared_ptr<SwatchSlots> sheet, std::size_t slot, std::string_view prefix,
                            std::span<const SwatchEntry> swatches, gui::App& app);

}  // namespace quirel_app::editor::widgets
