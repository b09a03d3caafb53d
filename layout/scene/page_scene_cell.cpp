#include "layout/scene/page_scene_cell.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <new>
#include <thread>
#include <utility>

#include "layout/scene/page_reach.hpp"

namespace layout::scene {
namespace {

std::atomic<std::uint64_t>& serials() {
    static std::atomic<std::uint64_t> last{0};
    return last;
}

std::uint64_t next_serial() {
    return serials().fetch_add(1, std::memory_order_relaxed) + 1;
}

// A function that draws one page, as a drawer.
class FunctionDrawer final : public PageDrawer {
  public:
    explicit FunctionDrawer(std::function<PageScene()> draw) : draw_(std::move(draw)) {}
    PageScene draw(std::size_t) const override { return draw_(); }

  private:
    std::function<PageScene()> draw_;
};

SharedPageDrawer drawer_of(std::function<PageScene()> draw) {
    return draw ? std::make_shared<const FunctionDrawer>(std::move(draw)) : nullptr;
}

PageScene outline_of(const PageScene& scene) {
    PageScene outline;
    outline.page_index = scene.page_index;
    outline.width = scene.width;
    outline.height = scene.height;
    outline.bleed_box = scene.bleed_box;
    return outline;
}

// Blocks of one size, kept for the process once made: freed ones are handed out again, the last freed
// first, so memory the cells of one step let go of serves the cells of a later one. At most as many
// blocks are held as cells were alive at once. The free blocks are kept in an array rather than linked
// through themselves, so taking many reads none of them.
class CellMemory {
  public:
    void* take(std::size_t size) {
        {
            const std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                void* block = free_.back();
                free_.pop_back();
                return block;
            }
        }
        return ::operator new(size);
    }
    // Up to `count` free blocks, added to `out`.
    void take_many(std::size_t count, std::vector<void*>& out) {
        const std::lock_guard lock(mutex_);
        const std::size_t n = std::min(count, free_.size());
        out.insert(out.end(), free_.end() - static_cast<std::ptrdiff_t>(n), free_.end());
        free_.resize(free_.size() - n);
    }
    void give(void* block) {
        const std::lock_guard lock(mutex_);
        free_.push_back(block);
    }

  private:
    std::mutex mutex_;
    std::vector<void*> free_;
};

// The blocks a batch of cells took at once, handed out by the allocator on the batch's thread.
struct BlockStash {
    std::vector<void*> blocks;
    std::size_t wanted = 0;
    std::size_t size = 0;  // of the blocks taken, once taken: a block of another size is not among them
};

BlockStash*& batch_stash() {
    static thread_local BlockStash* stash = nullptr;
    return stash;
}

// Each size its own memory; the render threads free cells until the process ends, so it is never
// destroyed.
template <std::size_t Size>
CellMemory& cell_memory() {
    static auto* memory = new CellMemory;
    return *memory;
}

template <typename T>
struct CellAllocator {
    using value_type = T;
    CellAllocator() = default;
    template <typename U>
    CellAllocator(const CellAllocator<U>&) {}  // NOLINT: rebinding is implicit
    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        CellMemory& memory = cell_memory<sizeof(T)>();
        if (BlockStash* stash = batch_stash(); stash && (stash->size == 0 || stash->size == sizeof(T))) {
            if (stash->size == 0) {
                memory.take_many(stash->wanted, stash->blocks);
                stash->size = sizeof(T);
            }
            if (!stash->blocks.empty()) {
                void* block = stash->blocks.back();
                stash->blocks.pop_back();
                return static_cast<T*>(block);
            }
            return static_cast<T*>(::operator new(sizeof(T)));
        }
        return static_cast<T*>(memory.take(sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) {
        if (n != 1) {
            ::operator delete(block);
            return;
        }
        cell_memory<sizeof(T)>().give(block);
    }
    template <typename U>
    friend bool operator==(const CellAllocator&, const CellAllocator<U>&) {
        return true;
    }
};

// One thread the cell moves run on, in order: handing one over must cost the window thread no more than a
// wake-up, where a task pool's enqueue cost tens of microseconds.
class MoveThread {
  public:
    MoveThread() {
        std::thread([this] { run(); }).detach();
    }
    void post(std::function<void()> work) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        ready_.notify_one();
    }

  private:
    [[noreturn]] void run() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty(); });
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};

// Moves are posted until the process ends, so it is never destroyed.
MoveThread& move_thread() {
    static auto* thread = new MoveThread;
    return *thread;
}

}  // namespace

SharedPageSceneCell make_page_scene_cell(PageScene outline, SharedPageDrawerSlot slot) {
    return std::allocate_shared<const PageSceneCell>(CellAllocator<PageSceneCell>(), std::move(outline),
                                                     std::move(slot));
}

SharedPageSceneCell make_page_scene_cell(PageScene outline, SharedPageDrawer drawer) {
    return std::allocate_shared<const PageSceneCell>(CellAllocator<PageSceneCell>(), std::move(outline),
                                                     std::move(drawer));
}

void append_page_scene_cells(base::CowVector<SharedPageSceneCell>& cells, std::size_t count,
                             const std::function<PageScene(std::size_t)>& outline,
                             const SharedPageDrawerSlot& slot) {
    if (count == 0) return;
    BlockStash stash;
    stash.wanted = count;
    stash.blocks.reserve(count);
    // Blocks are handed out from the back, so the first cells take the blocks freed last.
    struct Batch {
        explicit Batch(BlockStash& stash) { batch_stash() = &stash; }
        ~Batch() { batch_stash() = nullptr; }
    };
    const std::uint64_t first = serials().fetch_add(count, std::memory_order_relaxed) + 1;
    {
        const Batch batch(stash);
        for (std::size_t i = 0; i < count; ++i)
            cells.push_back(std::allocate_shared<const PageSceneCell>(
                CellAllocator<PageSceneCell>(), outline(i), slot, PageSceneCell::GivenSerial(first + i)));
    }
    for (void* block : stash.blocks) ::operator delete(block);
}

SharedPageDrawer PageDrawerSlot::drawer() const {
    const std::lock_guard lock(mutex_);
    return drawer_;
}

void PageDrawerSlot::point_to(SharedPageDrawer drawer) const {
    SharedPageDrawer earlier;
    const std::lock_guard lock(mutex_);
    // Dropped after the lock: the last reference may free a whole composition.
    earlier = std::exchange(drawer_, std::move(drawer));
}

PageSceneCell::PageSceneCell(SharedPageScene scene)
    : outline_(scene ? outline_of(*scene) : PageScene{}), serial_(next_serial()), scene_(std::move(scene)) {
    reach_ = scene_ ? drawn_reach(*scene_, outline_) : undrawn_reach(outline_, false);
    drawn_once_.store(true, std::memory_order_relaxed);
}

PageSceneCell::PageSceneCell(PageScene outline, std::function<PageScene()> draw)
    : PageSceneCell(std::move(outline), drawer_of(std::move(draw))) {}

PageSceneCell::PageSceneCell(PageScene outline, SharedPageDrawer drawer)
    : outline_(std::move(outline)), serial_(next_serial()), drawer_(std::move(drawer)) {
    outline_.nodes.clear();
}

PageSceneCell::PageSceneCell(PageScene outline, SharedPageDrawerSlot slot)
    : outline_(std::move(outline)), serial_(next_serial()), slot_(std::move(slot)) {
    outline_.nodes.clear();
}

PageSceneCell::PageSceneCell(PageScene outline, SharedPageDrawerSlot slot, GivenSerial serial)
    : outline_(std::move(outline)), serial_(serial.serial), slot_(std::move(slot)) {
    outline_.nodes.clear();
}

SharedPageDrawer PageSceneCell::current_drawer() const {
    const std::lock_guard lock(draw_mutex_);
    if (drawer_) return drawer_;
    return slot_ ? slot_->drawer() : nullptr;
}

const SharedPageScene& PageSceneCell::scene() const {
    std::call_once(drawn_, [this] {
        // Taken out, so that what the drawing read is let go as soon as it is done with.
        SharedPageDrawer drawer;
        SharedPageDrawerSlot slot;
        {
            const std::lock_guard lock(draw_mutex_);
            drawer = std::exchange(drawer_, nullptr);
            slot = std::exchange(slot_, nullptr);
        }
        if (!drawer && slot) drawer = slot->drawer();
        if (drawer) scene_ = std::make_shared<const PageScene>(drawer->draw(outline_.page_index));
        reach_ = scene_ ? drawn_reach(*scene_, outline_) : undrawn_reach(outline_, false);
        drawn_once_.store(true, std::memory_order_release);
    });
    return scene_;
}

SharedPageScene PageSceneCell::scene_unkept() const {
    const SharedPageDrawer drawer = current_drawer();
    if (!drawer) return scene();
    return std::make_shared<const PageScene>(drawer->draw(outline_.page_index));
}

void PageSceneCell::draw_from(std::function<PageScene()> draw) const {
    draw_from(drawer_of(std::move(draw)));
}

void PageSceneCell::draw_from(SharedPageDrawer drawer) const {
    SharedPageDrawerSlot earlier;
    const std::lock_guard lock(draw_mutex_);
    // Taken by a drawing already, or made from a scene: nothing earlier is held.
    if (!drawer_ && !slot_) return;
    drawer_ = std::move(drawer);
    earlier = std::exchange(slot_, nullptr);
}

void PageSceneCell::draw_from(SharedPageDrawerSlot slot) const {
    SharedPageDrawer earlier;
    const std::lock_guard lock(draw_mutex_);
    if (!drawer_ && !slot_) return;
    earlier = std::exchange(drawer_, nullptr);
    slot_ = std::move(slot);
}

void PageSceneCell::hold_drawer() const {
    SharedPageDrawerSlot earlier;
    const std::lock_guard lock(draw_mutex_);
    if (!slot_) return;
    if (!drawer_) drawer_ = slot_->drawer();
    earlier = std::exchange(slot_, nullptr);
}

void PageSceneCell::hold_drawer(const SharedPageDrawer& drawer) const {
    SharedPageDrawerSlot earlier;
    const std::lock_guard lock(draw_mutex_);
    if (!slot_) return;
    if (!drawer_) drawer_ = drawer;
    earlier = std::exchange(slot_, nullptr);
}

void PageSceneCell::move_off(std::span<const PageDrawerSlot* const> from,
                             const SharedPageDrawerSlot& to) const {
    SharedPageDrawerSlot earlier;
    const std::lock_guard lock(draw_mutex_);
    if (drawer_ || !slot_ || std::ranges::find(from, slot_.get()) == from.end()) return;
    // Dropped after the lock: the last cell off a slot may free a whole composition.
    earlier = std::exchange(slot_, to);
}

std::vector<std::weak_ptr<const PageDrawerSlot>> CellMove::pending() const {
    if (done_.load(std::memory_order_acquire)) return {};
    return from_;
}

void CellMove::run(const Replaced& replaced, const base::CowVector<SharedPageSceneCell>& cells,
                   std::size_t end) const {
    auto old = replaced.cells.begin();
    old += static_cast<std::ptrdiff_t>(std::min(replaced.from, replaced.cells.size()));
    for (; old != replaced.cells.end(); ++old)
        if (*old && !(*old)->drawn())
            (*old)->hold_drawer(replaced.older && (*old)->serial() <= replaced.older_through
                                    ? replaced.older
                                    : replaced.drawer);
    std::vector<SharedPageDrawerSlot> held;
    for (const auto& slot : from_)
        if (auto locked = slot.lock()) held.push_back(std::move(locked));
    std::vector<const PageDrawerSlot*> from;
    for (const auto& slot : held) from.push_back(slot.get());
    if (!from.empty()) {
        auto cell = cells.begin();
        for (std::size_t i = 0; i < std::min(end, cells.size()); ++i, ++cell)
            if (*cell && !(*cell)->drawn()) (*cell)->move_off(from, to_);
    }
    done_.store(true, std::memory_order_release);
}

void start_cell_move(std::shared_ptr<const CellMove> move, CellMove::Replaced replaced,
                     base::CowVector<SharedPageSceneCell> cells, std::size_t end) {
    move_thread().post([move = std::move(move), replaced = std::move(replaced), cells = std::move(cells),
                        end] { move->run(replaced, cells, end); });
}

std::uint64_t last_cell_serial() {
    return serials().load(std::memory_order_relaxed);
}

}  // namespace layout::scene
