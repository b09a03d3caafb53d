#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "layout/model/ids.hpp"

// What the print check finds; the record alone, so that a tab can keep the last list.
namespace quirel_app::editor::print_check {

struct Overset {
    layout::model::Id story = 0;
    friend bool operator==(const Overset&, const Overset&) = default;
};
struct MissingFont {
    std::string family;
    friend bool operator==(const MissingFont&, const MissingFont&) = default;
};
struct LowResolution {
    double ppi = 0.0;  // whole pixels per inch
    friend bool operator==(const LowResolution&, const LowResolution&) = default;
};
struct MissingPicture {
    friend bool operator==(const MissingPicture&, const MissingPicture&) = default;
};
// Never found by the check; the list has a text for it.
struct ScreenColours {
    friend bool operator==(const ScreenColours&, const ScreenColours&) = default;
};
struct TooMuchInk {
    float ink = 0.0f;  // whole per cent
    friend bool operator==(const TooMuchInk&, const TooMuchInk&) = default;
};
struct OffPage {
    friend bool operator==(const OffPage&, const OffPage&) = default;
};
struct StopsAtEdge {
    friend bool operator==(const StopsAtEdge&, const StopsAtEdge&) = default;
};

// Variants in order of the kinds' values, 0 to 7.
using FindingKind = std::variant<Overset, MissingFont, LowResolution, MissingPicture, ScreenColours,
                                 TooMuchInk, OffPage, StopsAtEdge>;

struct Finding {
    std::optional<std::uint64_t> page;
    std::optional<std::uint64_t> item;
    FindingKind kind;
    bool error = false;  // spoils the print; listed before the warnings
    friend bool operator==(const Finding&, const Finding&) = default;
};

// One list per document state, shared read-only by everyone who shows it.
using Findings = std::shared_ptr<const std::vector<Finding>>;

// The last list of a tab and the change counter it was found at.
struct PrintCheckMemo;  // what the last check found per chunk of pages and of blocks (print_check/)
struct PrintCheckCache {
    std::uint64_t counter = 0;
    Findings findings;
    std::uint64_t computations = 0;
    std::shared_ptr<PrintCheckMemo> memo;
};

}  // namespace quirel_app::editor::print_check
