#include "text_engine/font_face.hpp"

#include <algorithm>

namespace text_engine {

struct FaceCore {
    std::shared_ptr<const FontBytes> bytes;
    std::uint32_t index = 0;
    SfntDirectory directory;
    hb_face_t* hb_face = nullptr;
    std::uint32_t units_per_em = 1000;
    std::uint32_t glyph_count = 0;

    ~FaceCore() {
        if (hb_face != nullptr) hb_face_destroy(hb_face);
    }
};

namespace {

void release_bytes(void* user_data) {
    delete static_cast<std::shared_ptr<const FontBytes>*>(user_data);
}

hb_font_t* make_hb_font(const FaceCore& core, const std::vector<int>& coords) {
    hb_font_t* font = hb_font_create(core.hb_face);
    auto upem = static_cast<int>(core.units_per_em);
    hb_font_set_scale(font, upem, upem);
    if (!coords.empty()) hb_font_set_var_coords_normalized(font, coords.data(), coords.size());
    hb_font_make_immutable(font);
    return font;
}

}  // namespace

FontFace::FontFace(std::shared_ptr<FaceCore> core, std::vector<int> coords)
    : core_(std::move(core)), coords_(std::move(coords)), hb_font_(make_hb_font(*core_, coords_)) {}

FontFace::~FontFace() {
    hb_font_destroy(hb_font_);
}

FacePtr FontFace::open(std::shared_ptr<const FontBytes> data, std::uint32_t index) {
    if (!data) return nullptr;
    auto directory = read_sfnt_directory(data->span(), index);
    if (!directory) return nullptr;
    auto core = std::make_shared<FaceCore>();
    core->bytes = data;
    core->index = index;
    core->directory = std::move(*directory);
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data->bytes.data()),
                                     static_cast<unsigned>(data->bytes.size()), HB_MEMORY_MODE_READONLY,
                                     new std::shared_ptr<const FontBytes>(data), release_bytes);
    // A bare CFF face has no sfnt tables: the shaper gets an empty face and maps nothing.
    core->hb_face =
        core->directory.kind == SfntDirectory::Kind::Sfnt ? hb_face_create(blob, index) : hb_face_get_empty();
    hb_blob_destroy(blob);
    hb_face_make_immutable(core->hb_face);
    auto head = core->directory.table(data->span(), make_tag("head"));
    std::uint16_t upem = read_u16(head, 18).value_or(1000);
    core->units_per_em = upem;
    auto maxp = core->directory.table(data->span(), make_tag("maxp"));
    core->glyph_count = read_u16(maxp, 4).value_or(0);
    return std::make_shared<FontFace>(std::move(core), std::vector<int>{});
}

FacePtr FontFace::instance(std::vector<int> coords) const {
    if (std::all_of(coords.begin(), coords.end(), [](int c) { return c == 0; })) coords.clear();
    return std::make_shared<FontFace>(core_, std::move(coords));
}

Bytes FontFace::data() const {
    return core_->bytes->span();
}
const std::shared_ptr<const FontBytes>& FontFace::bytes() const {
    return core_->bytes;
}
const SfntDirectory& FontFace::directory() const {
    return core_->directory;
}
std::uint32_t FontFace::index() const {
    return core_->index;
}
Bytes FontFace::table(std::uint32_t tag) const {
    return core_->directory.table(data(), tag);
}
bool FontFace::has_tables() const {
    return core_->directory.kind == SfntDirectory::Kind::Sfnt;
}
std::uint32_t FontFace::units_per_em() const {
    return core_->units_per_em;
}
std::uint32_t FontFace::glyph_count() const {
    return core_->glyph_count;
}
hb_face_t* FontFace::hb_face() const {
    return core_->hb_face;
}

}  // namespace text_engine
