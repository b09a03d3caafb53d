#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "base/cow_vector.hpp"
#include "geometry/rect.hpp"

namespace layout::scene {

// Where a page lies on the canvas, in document points.
struct PagePlacement {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::uint64_t page_index = 0;
    std::uint64_t spread = 0;
    friend bool operator==(const PagePlacement&, const PagePlacement&) = default;
};

// What one chunk of placements covers, worked out when the placements are made.
struct PlacementChunk {
    geometry::Rect box;  // every placement, negative sizes turned round
    // Every coordinate and size is a finite number, so the box tells what the chunk can hold.
    bool finite = true;
    std::uint64_t lowest_page = 0;  // the least and greatest page index
    std::uint64_t highest_page = 0;
};

// The placements of a layout, kept in shared chunks with what each chunk covers: a copy costs a few
// pointers, and a look-up by point or page passes over only the chunks that can hold it. Reads look like
// a const std::vector's; the placements are made whole.
class PagePlacements {
  public:
    using List = base::CowVector<PagePlacement>;
    using const_iterator = List::const_iterator;
    using iterator = const_iterator;
    using value_type = PagePlacement;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const PagePlacement&;
    using const_reference = const PagePlacement&;

    PagePlacements() = default;
    PagePlacements(std::vector<PagePlacement> placements);  // NOLINT: implicit by design
    PagePlacements(std::initializer_list<PagePlacement> placements)
        : PagePlacements(std::vector<PagePlacement>(placements)) {}

    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    const PagePlacement& operator[](std::size_t i) const { return list_[i]; }
    const PagePlacement& at(std::size_t i) const { return list_.at(i); }
    const PagePlacement& front() const { return list_.front(); }
    const PagePlacement& back() const { return list_.back(); }
    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }

    // The chunks, and what each covers (one for each chunk of `list()`).
    const List& list() const { return list_; }
    std::span<const PlacementChunk> chunks() const;

    std::vector<PagePlacement> to_vector() const { return list_.to_vector(); }

    friend bool operator==(const PagePlacements& a, const PagePlacements& b) { return a.list_ == b.list_; }

  private:
    List list_;
    std::shared_ptr<const std::vector<PlacementChunk>> chunks_;
};

}  // namespace layout::scene
