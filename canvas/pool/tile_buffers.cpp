#include "canvas/pool/tile_buffers.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

// Hands a buffer's pages back to the system at once. Freed, the allocator holds them for a while: at every
// key the buffers of tiles past the view that find no room add megabytes to what the process holds.
void let_go_of(std::vector<std::uint32_t>& buffer) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(buffer.data()) + page - 1) / page * page;
    const auto last = reinterpret_cast<std::uintptr_t>(buffer.data() + buffer.capacity()) / page * page;
    if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    buffer = {};
}

}  // namespace

TileBuffers::Asker TileBuffers::asker(const std::weak_ptr<const gui::Image>& held) const {
    const auto found = wanted_.find(held);
    if (found == wanted_.end()) return Asker::none;
    return found->second.in_view ? Asker::view : Asker::job;
}

std::vector<TileBuffers::Kept>::iterator TileBuffers::pick(std::size_t words) {
    const auto free = static_cast<std::size_t>(std::count_if(
        kept_.begin(), kept_.end(), [&](const Kept& kept) { return asker(kept.held) == Asker::none; }));
    const bool past_share = free > *std::max_element(view_took_lately_.begin(), view_took_lately_.end());
    auto best = kept_.end();
    Asker best_asker = Asker::none;
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->pixels.capacity() < words) continue;
        const Asker by = asker(it->held);
        if (!in_view_ && (by == Asker::view || (by == Asker::none && !past_share))) continue;
        if (best == kept_.end() || by < best_asker ||
            (by == best_asker && it->pixels.capacity() < best->pixels.capacity())) {
            best = it;
            best_asker = by;
        }
    }
    return best;
}

std::vector<std::uint32_t> TileBuffers::take(std::size_t words) {
    std::vector<std::uint32_t> taken;
    {
        std::lock_guard lock(mutex_);
        asked_ = std::min(asked_ + 1, kMostAsked);
        if (in_view_) ++view_took_;
        const auto best = pick(words);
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

std::optional<TileBuffers::Earlier> TileBuffers::take_earlier(const gui::Image& base) {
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
            const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) {
                return kept.pixels.size() == words && same_owner(kept.held, redrawn.from);
            });
            if (found != kept_.end()) {
                asked_ = std::min(asked_ + 1, kMostAsked);
                Earlier out{{std::move(found->pixels), stale}, std::move(found->held)};
                bytes_ -= bytes_of(out.buffer.pixels);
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

bool TileBuffers::make_room(std::size_t bytes, Asker by, std::vector<Kept>& dropped) {
    std::size_t spare = 0;  // the bytes of those it may let go of
    for (const Kept& kept : kept_)
        if (asker(kept.held) <= by) spare += bytes_of(kept.pixels);
    if (bytes_ - spare + bytes > most_bytes_) return false;
    while (bytes_ + bytes > most_bytes_) {
        auto spent = kept_.begin();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (asker(it->held) < asker(spent->held)) spent = it;
        bytes_ -= bytes_of(spent->pixels);
        dropped.push_back(std::move(*spent));
        kept_.erase(spent);
    }
    return true;
}

void TileBuffers::give(std::vector<std::uint32_t> buffer, std::weak_ptr<const gui::Image> held,
                       const std::weak_ptr<const gui::Image>& repaired_from) {
    std::vector<Kept> dropped;
    {
        std::lock_guard lock(mutex_);
        keep(buffer, std::move(held), repaired_from, dropped);
    }
    if (buffer.capacity() > 0) let_go_of(buffer);
    for (Kept& spent : dropped) let_go_of(spent.pixels);
}

void TileBuffers::keep(std::vector<std::uint32_t>& buffer, std::weak_ptr<const gui::Image> held,
                       const std::weak_ptr<const gui::Image>& repaired_from, std::vector<Kept>& dropped) {
    const std::size_t bytes = bytes_of(buffer);
    if (const auto asked = wanted_.find(repaired_from); asked != wanted_.end() && --asked->second.images == 0)
        wanted_.erase(asked);
    if (bytes == 0) return;
    const Asker by = asker(held);
    if (by != Asker::none ? !make_room(bytes, by, dropped) : asked_ == 0 || bytes_ + bytes > most_bytes_)
        return;
    if (asked_ > 0) --asked_;
    bytes_ += bytes;
    kept_.push_back({std::move(buffer), std::move(held)});
    buffer = {};
}

void TileBuffers::repaired_from(const std::weak_ptr<const gui::Image>& base) {
    std::lock_guard lock(mutex_);
    Wanted& wanted = wanted_[base];
    ++wanted.images;
    wanted.in_view = wanted.in_view || in_view_;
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
