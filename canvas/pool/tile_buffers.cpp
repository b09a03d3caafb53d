#include "canvas/pool/tile_buffers.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include <tbb/task_arena.h>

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

struct Pages {
    void* first = nullptr;
    std::size_t bytes = 0;
};

// The whole pages of a buffer's room.
Pages pages_of(std::vector<std::uint32_t>& buffer) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(buffer.data()) + page - 1) / page * page;
    const auto last = reinterpret_cast<std::uintptr_t>(buffer.data() + buffer.capacity()) / page * page;
    if (last <= first) return {};
    return {reinterpret_cast<void*>(first), last - first};
}

// Hands a buffer's pages back to the system at once. Freed, the allocator holds them for a while: at every
// key the buffers of tiles past the view that find no room add megabytes to what the process holds.
void let_go_of(std::vector<std::uint32_t>& buffer) {
    if (const Pages pages = pages_of(buffer); pages.bytes > 0)
        (void)madvise(pages.first, pages.bytes, MADV_DONTNEED);
    buffer = {};
}

// Faults a buffer's room in at once, in about half the time its first writes take page by page.
void fault_in(std::vector<std::uint32_t>& buffer) {
    const Pages pages = pages_of(buffer);
    if (pages.bytes > 0 && madvise(pages.first, pages.bytes, MADV_POPULATE_WRITE) == 0) return;
    // An older system: written once.
    buffer.resize(buffer.capacity());
    buffer.clear();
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
        if (const auto best = pick(words); best != kept_.end()) {
            taken = std::move(best->pixels);
            kept_.erase(best);
            bytes_ -= bytes_of(taken);
        }
    }
    taken.clear();
    if (taken.capacity() < words) taken.reserve(words);
    return taken;
}

std::optional<TileBuffers::Earlier> TileBuffers::take_ready(const gui::Image& base) {
    std::shared_ptr<const gui::Image> unbegun;  // let go of after the lock: its last holder gives its buffer
    std::unique_lock lock(mutex_);
    if (const auto planned = std::ranges::find(to_ready_, &base, &std::shared_ptr<const gui::Image>::get);
        planned != to_ready_.end()) {
        unbegun = std::move(*planned);
        to_ready_.erase(planned);
        return std::nullopt;
    }
    made_ready_.wait(lock, [&] { return std::ranges::find(readying_, &base) == readying_.end(); });
    const auto made = std::ranges::find_if(
        ready_, [&](const Ready& ready) { return ready.base == &base && !ready.held.expired(); });
    if (made == ready_.end()) return std::nullopt;
    // As a take: the buffer of the image it replaces is asked for, and counts in the view's share.
    asked_ = std::min(asked_ + 1, kMostAsked);
    if (in_view_) ++view_took_;
    Earlier out{{std::move(made->pixels), geometry::Rect{0, 0, 0, 0}}, std::move(made->held)};
    ready_.erase(made);
    return out;
}

std::vector<std::uint32_t> TileBuffers::take_spare(std::size_t words) {
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        const bool spoken_for = std::ranges::any_of(
            spoken_for_,
            [&](const std::weak_ptr<const gui::Image>& held) { return same_owner(held, it->held); });
        if (it->pixels.capacity() < words || spoken_for) continue;
        if (best == kept_.end() || asker(it->held) < asker(best->held)) best = it;
    }
    if (best == kept_.end()) return {};
    std::vector<std::uint32_t> pixels = std::move(best->pixels);
    bytes_ -= bytes_of(pixels);
    kept_.erase(best);
    return pixels;
}

template <typename Use>
bool TileBuffers::walk_back(const gui::Image& base, const Use& use) {
    const auto words = static_cast<std::size_t>(base.width) * static_cast<std::size_t>(base.height);
    std::optional<geometry::Rect> stale;
    std::shared_ptr<const gui::Image> earlier;  // holds each image walked back through while it is read
    const gui::Image* at = &base;
    for (int back = 0; back < kMostRepairsBack && at->redrawn; ++back) {
        const gui::Image::Redrawn& redrawn = *at->redrawn;
        if (at->width != base.width || at->height != base.height) return false;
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
                use(found, *stale);
                return true;
            }
        }
        earlier = redrawn.from.lock();
        if (!earlier) return false;
        at = earlier.get();
    }
    return false;
}

std::optional<TileBuffers::Earlier> TileBuffers::take_earlier(const gui::Image& base) {
    if (auto ready = take_ready(base)) return ready;
    std::optional<Earlier> out;
    (void)walk_back(base, [&](std::vector<Kept>::iterator found, const geometry::Rect& stale) {
        asked_ = std::min(asked_ + 1, kMostAsked);
        out = Earlier{{std::move(found->pixels), stale}, std::move(found->held)};
        bytes_ -= bytes_of(out->buffer.pixels);
        kept_.erase(found);
    });
    return out;
}

std::size_t TileBuffers::plan_ready(std::span<const std::shared_ptr<const gui::Image>> bases) {
    std::vector<std::shared_ptr<const gui::Image>> whole;  // those that would copy the whole image
    std::vector<std::weak_ptr<const gui::Image>> spoken_for;
    for (const auto& base : bases) {
        const auto found = [&](std::vector<Kept>::iterator kept, const geometry::Rect&) {
            spoken_for.push_back(kept->held);
        };
        if (base && !walk_back(*base, found)) whole.push_back(base);
    }
    std::lock_guard lock(mutex_);
    spoken_for_.insert(spoken_for_.end(), spoken_for.begin(), spoken_for.end());
    std::size_t planned = 0;
    for (auto& base : whole) {
        const gui::Image* image = base.get();
        if (std::ranges::find(to_ready_, image, &std::shared_ptr<const gui::Image>::get) != to_ready_.end() ||
            std::ranges::find(readying_, image) != readying_.end() ||
            std::ranges::find(ready_, image, &Ready::base) != ready_.end())
            continue;
        to_ready_.push_back(std::move(base));
        ++planned;
    }
    planned_ = planned_ || planned > 0;
    return planned;
}

void TileBuffers::make_one_ready() {
    std::shared_ptr<const gui::Image> base;
    std::vector<std::uint32_t> pixels;
    {
        std::lock_guard lock(mutex_);
        if (to_ready_.empty()) return;
        base = std::move(to_ready_.back());
        to_ready_.pop_back();
        readying_.push_back(base.get());
        pixels = take_spare(base->pixels.size());
    }
    try {
        if (pixels.capacity() < base->pixels.size()) {
            pixels.reserve(base->pixels.size());
            fault_in(pixels);
        }
        pixels.assign(base->pixels.begin(), base->pixels.end());
    } catch (const std::bad_alloc&) {
        pixels = {};  // the repair copies the image itself, as without
    }
    {
        std::lock_guard lock(mutex_);
        std::erase(readying_, base.get());
        if (planned_ && !pixels.empty()) ready_.push_back({base.get(), std::move(pixels), base});
    }
    made_ready_.notify_all();
    if (pixels.capacity() > 0) let_go_of(pixels);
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
    std::vector<Ready> ready;
    std::vector<std::shared_ptr<const gui::Image>> unbegun;
    {
        std::lock_guard lock(mutex_);
        kept.swap(kept_);
        bytes_ = 0;
        asked_ = 0;
        view_took_lately_ = {};
        planned_ = false;
        spoken_for_.clear();
        ready.swap(ready_);
        unbegun.swap(to_ready_);
    }
}

TileBuffers::ViewRepair::ViewRepair(TileBuffers& buffers) : buffers_(buffers) {
    std::lock_guard lock(buffers_.mutex_);
    buffers_.in_view_ = true;
    buffers_.view_took_ = 0;
}

TileBuffers::ViewRepair::~ViewRepair() {
    std::vector<Ready> unused;
    std::vector<std::shared_ptr<const gui::Image>> unbegun;  // let go of after the lock, as their buffers go
    {
        std::lock_guard lock(buffers_.mutex_);
        buffers_.in_view_ = false;
        auto& lately = buffers_.view_took_lately_;
        std::shift_left(lately.begin(), lately.end(), 1);
        lately.back() = buffers_.view_took_;
        buffers_.planned_ = false;
        buffers_.spoken_for_.clear();
        unused.swap(buffers_.ready_);
        unbegun.swap(buffers_.to_ready_);
    }
    for (Ready& ready : unused) let_go_of(ready.pixels);
}

std::size_t TileBuffers::bytes_kept() const {
    std::lock_guard lock(mutex_);
    std::size_t bytes = bytes_;
    for (const Ready& ready : ready_) bytes += bytes_of(ready.pixels);
    return bytes;
}

void make_ready_for_view(const std::shared_ptr<TileBuffers>& buffers,
                         std::span<const std::shared_ptr<const gui::Image>> bases) {
    if (!buffers) return;
    for (std::size_t n = buffers->plan_ready(bases); n > 0; --n)
        tbb::this_task_arena::enqueue([buffers] { buffers->make_one_ready(); });
}

}  // namespace canvas::pool
