#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/channel.hpp"
#include "canvas/tile_cache.hpp"
#include "layout/scene/page_raster.hpp"

namespace canvas::pool {

// What a job asks the renderer for: the page renderer's request plus the tile it names.
struct TileRequest {
    layout::scene::TileRequest tile;  // transform and size
    TileKey key;
    std::uint64_t generation = 0;
};

// Document points to the pixels of the tile at `key`: the level's scale and the view's turn, then
// the tile's corner moved to the origin.
TileRequest tile_request(const TileKey& key, std::uint64_t generation, std::uint32_t tile_size);

// Renders tiles of one snapshot; shared by the UI thread and the render threads.
class TileRenderer {
  public:
    virtual ~TileRenderer() = default;
    // None when cancelled, failed or of an unsupported size.
    virtual std::optional<layout::scene::TilePixels> render(
        const TileRequest& request, const std::function<bool()>& is_cancelled) const = 0;
};

// The renderer of the placed pages of a tile source.
class SourceTileRenderer final : public TileRenderer {
  public:
    explicit SourceTileRenderer(std::shared_ptr<const layout::scene::TileSource> source)
        : source_(std::move(source)) {}
    std::optional<layout::scene::TilePixels> render(const TileRequest& request,
                                                    const std::function<bool()>& is_cancelled) const override;
    const layout::scene::TileSource& source() const { return *source_; }

  private:
    std::shared_ptr<const layout::scene::TileSource> source_;
};

// Pixels as words of blue, green, red, alpha bytes, taken as a UI image. A buffer too short for the size
// gives a transparent image of that size.
TileImage rgba_to_ui_image(std::vector<std::uint32_t> pixels, std::uint32_t width, std::uint32_t height);

// A tile's image, and what the cache counts for it.
struct MadeTileImage {
    TileImage image;
    std::uint64_t bytes = 0;
};

class TileBuffers;

// Makes tile images on the render threads. Tiles of one colour throughout, the pasteboard beside a column
// of pages or a page's empty middle close up, share one image: they are often most of a view's tiles.
// The pixels of an image it made go to its buffers once the image is let go of.
class TileImageFactory {
  public:
    TileImageFactory();
    explicit TileImageFactory(std::shared_ptr<TileBuffers> buffers);
    // `base`: the image a repair drew the pixels from, which they match outside the rows drawn again. An
    // image shared with tiles made before counts no bytes.
    MadeTileImage make_image(layout::scene::TilePixels pixels, const TileImage& base = nullptr) const;
    const std::shared_ptr<TileBuffers>& buffers() const { return buffers_; }

  private:
    static constexpr std::size_t kMostColours = 4;
    std::shared_ptr<TileBuffers> buffers_;
    mutable std::mutex mutex_;
    mutable std::vector<TileImage> one_colour_;  // the last used first
};

struct TileJob {
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<const TileRenderer> renderer;
    std::shared_ptr<const TileImageFactory> image_factory;
    std::optional<base::mpsc::Sender<FinishedTile>> sender;
    TileRequest request;
    std::uint64_t job_id = 0;
    TileKey key;
};

// Renders (unless cancelled first) and always reports back, with or without an image.
void run_tile_job(TileJob job);

}  // namespace canvas::pool
