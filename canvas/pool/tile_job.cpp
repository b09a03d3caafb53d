#include "canvas/pool/tile_job.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "canvas/pool/tile_buffers.hpp"
#include "canvas/pool/tile_repair.hpp"

namespace canvas::pool {

TileRequest tile_request(const TileKey& key, std::uint64_t generation, std::uint32_t tile_size) {
    const double s = std::ldexp(1.0, key.level);
    double rotation;
    std::memcpy(&rotation, &key.rotation, sizeof rotation);
    const double cos = std::cos(rotation), sin = std::sin(rotation);
    const double t = tile_size;
    const geometry::Affine transform{s * cos, s * sin, -s * sin, s * cos, -key.x * t, -key.y * t};
    return {{transform, tile_size}, key, generation};
}

std::optional<layout::scene::TilePixels> SourceTileRenderer::render(
    const TileRequest& request, const std::function<bool()>& is_cancelled) const {
    return layout::scene::render_canvas_tile(*source_, request.tile, is_cancelled);
}

namespace {

// With `buffers`, the image's pixels go to them when it is let go of.
std::shared_ptr<gui::Image> ui_image_of(std::vector<std::uint32_t> pixels, std::uint32_t width,
                                        std::uint32_t height,
                                        const std::shared_ptr<TileBuffers>& buffers = nullptr) {
    std::shared_ptr<gui::Image> image;
    if (buffers) {
        // The buffer goes back knowing whose pixels it holds, so that a repair of a tile drawn from this
        // image can start from them. The deleter gives away its reference, or the image's count would
        // never be let go of. It holds the buffers weakly: they keep weak references to images, which
        // keep each image's deleter alive, so a strong one here would keep the buffers alive for good.
        auto self = std::make_shared<std::weak_ptr<const gui::Image>>();
        image = std::shared_ptr<gui::Image>(
            new gui::Image, [weak_buffers = std::weak_ptr<TileBuffers>(buffers), self](gui::Image* spent) {
                if (const auto buffers = weak_buffers.lock())
                    buffers->give(std::move(spent->pixels), std::move(*self),
                                  spent->redrawn ? spent->redrawn->from : std::weak_ptr<const gui::Image>{});
                self->reset();
                delete spent;
            });
        *self = image;
    } else
        image = std::make_shared<gui::Image>();
    constexpr std::uint64_t kMostSide = std::numeric_limits<int>::max();
    if (width > kMostSide || height > kMostSide) {
        // No such image could be allocated; a single transparent pixel stands in.
        image->width = image->height = 1;
        image->pixels.assign(1, 0);
        return image;
    }
    const std::size_t needed = std::size_t{width} * height;
    if (pixels.size() < needed) {
        image->width = static_cast<int>(std::max(width, 1u));
        image->height = static_cast<int>(std::max(height, 1u));
        image->pixels.assign(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height),
                             0);
        return image;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    // The words already are cairo's native pixels: the buffer is taken as it is.
    image->pixels = std::move(pixels);
    return image;
}

}  // namespace

TileImage rgba_to_ui_image(std::vector<std::uint32_t> pixels, std::uint32_t width, std::uint32_t height) {
    return ui_image_of(std::move(pixels), width, height);
}

namespace {

bool one_colour(const std::vector<std::uint32_t>& pixels) {
    return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(),
                                          [first = pixels[0]](std::uint32_t p) { return p == first; });
}

}  // namespace

TileImageFactory::TileImageFactory() : TileImageFactory(std::make_shared<TileBuffers>()) {}

TileImageFactory::TileImageFactory(std::shared_ptr<TileBuffers> buffers) : buffers_(std::move(buffers)) {}

MadeTileImage TileImageFactory::make_image(layout::scene::TilePixels pixels, const TileImage& base) const {
    if (pixels.same_as_base && base) {
        // The repair drew nothing new: the buffer it was given is kept for the next.
        if (buffers_) buffers_->give(std::move(pixels.pixels));
        std::lock_guard lock(mutex_);
        const bool shared = std::find(one_colour_.begin(), one_colour_.end(), base) != one_colour_.end();
        return {base, shared ? 0 : base->pixels.size() * 4};
    }
    if (one_colour(pixels.pixels) && pixels.pixels.size() == std::size_t{pixels.width} * pixels.height) {
        std::lock_guard lock(mutex_);
        const auto same = std::find_if(one_colour_.begin(), one_colour_.end(), [&](const TileImage& image) {
            return std::cmp_equal(image->width, pixels.width) &&
                   std::cmp_equal(image->height, pixels.height) && image->pixels[0] == pixels.pixels[0];
        });
        if (same != one_colour_.end()) {
            std::rotate(one_colour_.begin(), same, same + 1);
            if (buffers_) buffers_->give(std::move(pixels.pixels));
            return {one_colour_.front(), 0};
        }
        TileImage image = ui_image_of(std::move(pixels.pixels), pixels.width, pixels.height, buffers_);
        if (one_colour_.size() == kMostColours) one_colour_.pop_back();
        one_colour_.insert(one_colour_.begin(), image);
        return {image, image->pixels.size() * 4};
    }
    std::shared_ptr<gui::Image> image =
        ui_image_of(std::move(pixels.pixels), pixels.width, pixels.height, buffers_);
    if (base && pixels.redrawn_rows && base->width == image->width && base->height == image->height) {
        const auto columns = pixels.redrawn_columns.value_or(
            std::pair<std::uint32_t, std::uint32_t>{0, static_cast<std::uint32_t>(image->width)});
        image->redrawn = gui::Image::Redrawn{
            base, static_cast<int>(pixels.redrawn_rows->first), static_cast<int>(pixels.redrawn_rows->second),
            static_cast<int>(columns.first), static_cast<int>(columns.second)};
        if (buffers_) buffers_->repaired_from(base);
    }
    const std::uint64_t bytes = image->pixels.size() * 4;
    return {std::move(image), bytes};
}

void run_tile_job(TileJob job) {
    FinishedTile finished{nullptr, 0, job.job_id, job.key, job.request.generation};
    if (!job.cancel->load(std::memory_order_relaxed)) {
        const auto cancel = job.cancel;
        // Asked first: a renderer replaced meanwhile lets go of its bases, and then draws the tile whole.
        const TileImage base = base_of(*job.renderer, job.key);
        auto pixels =
            job.renderer->render(job.request, [&cancel] { return cancel->load(std::memory_order_relaxed); });
        const std::uint32_t size = job.request.tile.size;
        if (pixels && pixels->width == size && pixels->height == size) {
            auto made = job.image_factory->make_image(std::move(*pixels), base);
            finished.image = std::move(made.image);
            finished.bytes = made.bytes;
        }
    }
    // A closed channel means the canvas is gone: the tile goes nowhere.
    if (job.sender) (void)job.sender->send(std::move(finished));
}

}  // namespace canvas::pool
