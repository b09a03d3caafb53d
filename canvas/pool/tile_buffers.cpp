#include "canvas/pool/tile_buffers.hpp"

#include <algorithm>
#include <utility>

namespace canvas::pool {

namespace {

// Takes are counted up to this many: a run of repairs asks for no more buffers than the bound holds.
constexpr std::size_t kMostAsked = 16;
// Repairs walked back through for a buffer: an image is let go of a frame or two after the one repaired
// from it replaced it.
constexpr int kMostRepairsBack = 4;

bool same_owner(const std::weak_ptr<const gui::Image>& a, const std::weak_ptr<const gui::Image>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

std::size_t bytes_of(const std::vector<std::uint32_t>& buffer) {
    return buffer.capacity() * sizeof(std::uint32_t);
}

}  // namespace

std::vector<std::uint32_t> TileBuffers::take(std::size_t words) {
    std::vector<std::uint32_t> taken;
    {
        std::lock_guard lock(mutex_);
        asked_ = std::min(asked_ + 1, kMostAsked);
        auto best = kept_.end();
        if (in_view_) ++view_took_;
        for (auto it = may_take() ? kept_.begin() : kept_.end(); it != kept_.end(); ++it)
            if (it->pixels.capacity() >= words &&
                (best == kept_.end() || it->pixels.capacity() < best->pixels.capacity()))
                best = it;
        if (best != kept_.end()) {
            taken = std::move(best->pixels);
            kept_.erase(best);
            bytes_ -= bytes_of(taken);
        }
    }
    taken.clear();
    if (taken.capacity() < words) taken.reserve(words);
    return taken;
}

std::optional<layout::scene::RepairBuffer> TileBuffers::take_earlier(const gui::Image& base) {
    const auto words = static_cast<std::size_t>(base.width) * static_cast<std::size_t>(base.height);
    std::optional<geometry::Rect> stale;
    std::shared_ptr<const gui::Image> earlier;  // holds each image walked back through while it is read
    const gui::Image* at = &base;
    for (int back = 0; back < kMostRepairsBack && at->redrawn; ++back) {
        const gui::Image::Redrawn& redrawn = *at->redrawn;
        if (at->width != base.width || at->height != base.height) return std::nullopt;
        const geometry::Rect box{static_cast<double>(std::max(redrawn.left, 0)),
                                 static_cast<double>(std::max(redrawn.top, 0)),
                                 static_cast<double>(std::min(redrawn.right, base.width)),
                                 static_cast<double>(std::min(redrawn.bottom, base.height))};
        stale = stale ? stale->united(box) : box;
        {
            std::lock_guard lock(mutex_);
            if (!may_take()) return std::nullopt;
            const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) {
                return kept.pixels.size() == words && same_owner(kept.held, redrawn.from);
            });
            if (found != kept_.end()) {
                asked_ = std::min(asked_ + 1, kMostAsked);
                if (in_view_) ++view_took_;
                layout::scene::RepairBuffer out{std::move(found->pixels), stale};
                bytes_ -= bytes_of(out.pixels);
                kept_.erase(found);
                return out;
            }
        }
        earlier = redrawn.from.lock();
        if (!earlier) return std::nullopt;
        at = earlier.get();
    }
    return std::nullopt;
}

void TileBuffers::give(std::vector<std::uint32_t> buffer, std::weak_ptr<const gui::Image> held) {
    const std::size_t bytes = bytes_of(buffer);
    if (bytes == 0 || bytes > most_bytes_) return;
    std::lock_guard lock(mutex_);
    if (asked_ == 0 || bytes_ + bytes > most_bytes_) return;
    --asked_;
    bytes_ += bytes;
    kept_.push_back({std::move(buffer), std::move(held)});
}

void TileBuffers::give_back() {
    std::vector<Kept> kept;
    {
        std::lock_guard lock(mutex_);
        kept.swap(kept_);
        bytes_ = 0;
        asked_ = 0;
        view_took_lately_ = {};
    }
}

bool TileBuffers::may_take() const {
    return in_view_ || kept_.size() > *std::max_element(view_took_lately_.begin(), view_took_lately_.end());
}

TileBuffers::ViewRepair::ViewRepair(TileBuffers& buffers) : buffers_(buffers) {
    std::lock_guard lock(buffers_.mutex_);
    buffers_.in_view_ = true;
    buffers_.view_took_ = 0;
}

TileBuffers::ViewRepair::~ViewRepair() {
    std::lock_guard lock(buffers_.mutex_);
    buffers_.in_view_ = false;
    auto& lately = buffers_.view_took_lately_;
    std::shift_left(lately.begin(), lately.end(), 1);
    lately.back() = buffers_.view_took_;
}

std::size_t TileBuffers::bytes_kept() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace canvas::pool
