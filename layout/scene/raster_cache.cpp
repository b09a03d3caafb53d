#include "layout/scene/raster_cache.hpp"

#include <bit>
#include <random>

#include "geometry/bezier.hpp"
#include "layout/scene/render_glyphs.hpp"

namespace layout::scene {

namespace {

std::uint64_t process_seed() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    return seed;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

std::uint64_t image_bytes(const SharedImage& image) {
    return image ? image->pixels.size() * sizeof(std::uint32_t) : 0;
}

}  // namespace

// Whole before the constructor, which destroys the members again when one of them throws.
struct RasterCache::ThreadGlyphs {
    std::thread::id thread;
    RenderGlyphs glyphs;
    std::uint64_t emptied = 0;
    int leased = 0;  // renders of the thread drawing with them now
};

RasterCache::RasterCache(std::uint64_t picture_budget)
    : pictures_(16, SeededHash{process_seed()}),
      picture_budget_(picture_budget),
      outlines_(1024, SeededHash{process_seed()}),
      masks_(1024, SeededHash{process_seed()}),
      color_glyphs_(64, SeededHash{process_seed()}),
      font_keys_(16, SeededHash{process_seed()}) {}

RasterCache::~RasterCache() = default;

RasterCache::GlyphsLease::GlyphsLease(ThreadGlyphs* kept) : kept_(kept) {
    if (kept_) {
        ++kept_->leased;
        glyphs_ = &kept_->glyphs;
    } else {
        own_ = std::make_unique<RenderGlyphs>();
        glyphs_ = own_.get();
    }
}

RasterCache::GlyphsLease::~GlyphsLease() {
    if (kept_ && --kept_->leased == 0) kept_->glyphs.let_go_held();
}

RasterCache::GlyphsLease RasterCache::lease_glyphs() {
    const std::thread::id self = std::this_thread::get_id();
    ThreadGlyphs* kept = nullptr;
    {
        const std::lock_guard guard(threads_lock_);
        for (const auto& t : threads_)
            if (t->thread == self) kept = t.get();
        if (!kept && threads_.size() < kMostGlyphThreads) {
            threads_.push_back(std::make_unique<ThreadGlyphs>());
            kept = threads_.back().get();
            kept->thread = self;
        }
    }
    // Only this thread touches its own; a render still drawing with them keeps them as they are.
    const std::uint64_t emptied = emptied_.load(std::memory_order_relaxed);
    if (kept && kept->leased == 0 && (kept->emptied != emptied || kept->glyphs.kept() > kMostThreadGlyphs)) {
        kept->glyphs.clear();
        kept->emptied = emptied;
    }
    return GlyphsLease(kept);
}

std::size_t RasterCache::SeededHash::operator()(const PictureKey& k) const {
    return static_cast<std::size_t>(mix(mix(seed, k.id), k.length));
}

std::size_t RasterCache::SeededHash::operator()(const GlyphKey& k) const {
    return static_cast<std::size_t>(mix(mix(mix(seed, k.font), k.glyph), k.bucket));
}

std::size_t RasterCache::SeededHash::operator()(const FaceKey& k) const {
    std::uint64_t h = mix(mix(seed, reinterpret_cast<std::uintptr_t>(k.data)), k.index);
    for (const int c : k.coords) h = mix(h, static_cast<std::uint32_t>(c));
    return static_cast<std::size_t>(h);
}

std::size_t RasterCache::SeededHash::operator()(const MaskKey& k) const {
    std::uint64_t h = mix(mix(mix(seed, k.font), k.glyph), k.phase);
    // −0 equals +0 and must hash alike.
    for (const double v : {k.a, k.b, k.c, k.d}) h = mix(h, v == 0.0 ? 0 : std::bit_cast<std::uint64_t>(v));
    return static_cast<std::size_t>(h);
}

GlyphOutline make_glyph_outline(geometry::Path font_units) {
    using namespace geometry;
    GlyphOutline out;
    out.path.reserve(font_units.size());
    Point current;
    Point start;
    for (const PathElement& element : font_units) {
        if (const auto* m = std::get_if<MoveTo>(&element)) {
            current = start = m->to;
        } else if (const auto* l = std::get_if<LineTo>(&element)) {
            current = l->to;
        } else if (const auto* q = std::get_if<QuadTo>(&element)) {
            const CubicBez c = to_cubic(QuadBez{current, q->control, q->to});
            out.path.push_back(CurveTo{c.p1, c.p2, c.p3});
            current = q->to;
            continue;
        } else if (const auto* c = std::get_if<CurveTo>(&element)) {
            current = c->to;
        } else {
            current = start;
        }
        out.path.push_back(element);
    }
    out.bounds = control_bounds(out.path);
    return out;
}

std::optional<SharedImage> RasterCache::find_picture(std::uint64_t id, std::uint64_t length) {
    const std::lock_guard guard(pictures_lock_);
    auto found = pictures_.find(PictureKey{id, length});
    if (found == pictures_.end()) return std::nullopt;
    return found->second;
}

void RasterCache::store_picture(std::uint64_t id, std::uint64_t length, SharedImage image) {
    const std::lock_guard guard(pictures_lock_);
    const PictureKey key{id, length};
    if (auto found = pictures_.find(key); found != pictures_.end()) {
        picture_bytes_ -= image_bytes(found->second);
        found->second = std::move(image);
        picture_bytes_ += image_bytes(found->second);
    } else {
        picture_bytes_ += image_bytes(image);
        pictures_.emplace(key, std::move(image));
        picture_order_.push_back(key);
    }
    while (picture_bytes_ > picture_budget_ && picture_order_.size() > 1) {
        const PictureKey oldest = picture_order_.front();
        picture_order_.pop_front();
        if (auto found = pictures_.find(oldest); found != pictures_.end()) {
            picture_bytes_ -= image_bytes(found->second);
            pictures_.erase(found);
        }
    }
}

std::uint64_t RasterCache::font_key(const text_engine::FontHandle& font) {
    FaceKey key{font.get(), 0, {}};
    if (font && font->face) {
        const text_engine::FontFace& face = *font->face;
        // The bytes are shared by every face opened from one file, and stay alive with the kept handle.
        if (face.bytes()) key.data = face.bytes().get();
        key.index = face.index();
        key.coords.assign(face.coords().begin(), face.coords().end());
    }
    const std::lock_guard guard(fonts_lock_);
    const auto [at, added] = font_keys_.try_emplace(std::move(key), fonts_.size());
    if (added) fonts_.push_back(font);
    return at->second;
}

std::optional<SharedOutline> RasterCache::find_outline(std::uint64_t font, std::uint32_t glyph) {
    const std::lock_guard guard(outlines_lock_);
    auto found = outlines_.find(GlyphKey{font, glyph, 0});
    if (found == outlines_.end()) return std::nullopt;
    return found->second;
}

void RasterCache::store_outline(std::uint64_t font, std::uint32_t glyph, SharedOutline outline) {
    const std::lock_guard guard(outlines_lock_);
    if (outlines_.size() > kMostOutlines) {
        outlines_.clear();
        emptied_.fetch_add(1, std::memory_order_relaxed);
    }
    outlines_.insert_or_assign(GlyphKey{font, glyph, 0}, std::move(outline));
}

std::optional<SharedGlyphMask> RasterCache::find_mask(std::uint64_t font, std::uint32_t glyph,
                                                      const geometry::Affine& linear, std::uint8_t phase) {
    const std::lock_guard guard(masks_lock_);
    auto found = masks_.find(MaskKey{font, glyph, phase, linear.a, linear.b, linear.c, linear.d});
    if (found == masks_.end()) return std::nullopt;
    return found->second;
}

void RasterCache::store_mask(std::uint64_t font, std::uint32_t glyph, const geometry::Affine& linear,
                             std::uint8_t phase, SharedGlyphMask mask) {
    const std::uint64_t bytes = (mask ? mask->coverage.size() : 0) + 64;
    const std::lock_guard guard(masks_lock_);
    if (mask_bytes_ + bytes > kMostMaskBytes) {
        masks_.clear();
        mask_bytes_ = 0;
        emptied_.fetch_add(1, std::memory_order_relaxed);
    }
    const auto [at, added] = masks_.insert_or_assign(
        MaskKey{font, glyph, phase, linear.a, linear.b, linear.c, linear.d}, std::move(mask));
    if (added) mask_bytes_ += bytes;
}

std::optional<SharedColorGlyph> RasterCache::find_color_glyph(std::uint64_t font, std::uint32_t glyph,
                                                              std::uint16_t bucket) {
    const std::lock_guard guard(color_lock_);
    auto found = color_glyphs_.find(GlyphKey{font, glyph, bucket});
    if (found == color_glyphs_.end()) return std::nullopt;
    return found->second;
}

void RasterCache::store_color_glyph(std::uint64_t font, std::uint32_t glyph, std::uint16_t bucket,
                                    SharedColorGlyph entry) {
    const std::lock_guard guard(color_lock_);
    if (color_glyphs_.size() > kMostColorGlyphs) color_glyphs_.clear();
    color_glyphs_.insert_or_assign(GlyphKey{font, glyph, bucket}, std::move(entry));
}

std::size_t RasterCache::picture_count() {
    const std::lock_guard guard(pictures_lock_);
    return pictures_.size();
}

std::uint64_t RasterCache::picture_bytes() {
    const std::lock_guard guard(pictures_lock_);
    return picture_bytes_;
}

std::size_t RasterCache::outline_count() {
    const std::lock_guard guard(outlines_lock_);
    return outlines_.size();
}

std::size_t RasterCache::font_count() {
    const std::lock_guard guard(fonts_lock_);
    return fonts_.size();
}

}  // namespace layout::scene
