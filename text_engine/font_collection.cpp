#include "text_engine/font_collection.hpp"

#include <fontconfig/fontconfig.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <tuple>

#include "base/log.hpp"
#include "text_engine/cmap_coverage.hpp"
#include "text_engine/font_store.hpp"

namespace text_engine {

SharedFontStore::~SharedFontStore() {
    for (auto& family : families) {
        for (auto& face : family.faces) {
            if (face.charset != nullptr) FcCharSetDestroy(static_cast<FcCharSet*>(face.charset));
        }
    }
}

std::uint64_t source_id_for_path(std::string_view path) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string lower_family_name(std::string_view name) {
    bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        std::string out(name);
        for (auto& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    text.toLower(icu::Locale::getRoot());
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool operator<(const FontCollection::RequestKey& a, const FontCollection::RequestKey& b) {
    return std::tie(a.family, a.weight, a.width, a.italic) < std::tie(b.family, b.weight, b.width, b.italic);
}
bool operator<(const FontCollection::FaceKey& a, const FontCollection::FaceKey& b) {
    return std::tie(a.source_id, a.face_index, a.embolden, a.skew, a.axes) <
           std::tie(b.source_id, b.face_index, b.embolden, b.skew, b.axes);
}
bool operator<(const FontCollection::FallbackCacheKey& a, const FontCollection::FallbackCacheKey& b) {
    return std::tie(a.ch, a.emoji, a.language, a.weight, a.italic) <
           std::tie(b.ch, b.emoji, b.language, b.weight, b.italic);
}

FontCollection::FontCollection(std::shared_ptr<SharedFontStore> store) : store_(std::move(store)) {}
FontCollection::FontCollection(FontCollection&&) noexcept = default;
FontCollection& FontCollection::operator=(FontCollection&&) noexcept = default;
FontCollection::~FontCollection() = default;

std::optional<std::uint32_t> FontCollection::family_id(std::string_view name) const {
    std::string key = lower_family_name(name);
    std::lock_guard lock(store_->mutex);
    auto found = store_->name_index.find(key);
    if (found == store_->name_index.end()) return std::nullopt;
    return found->second;
}

std::optional<std::uint32_t> FontCollection::resolve_family_name(std::string_view name) {
    if (auto id = family_id(name)) return id;
    if (!store_->use_system_aliases) return std::nullopt;
    std::string key = lower_family_name(name);
    auto cached = alias_cache_.find(key);
    if (cached != alias_cache_.end()) return cached->second;
    std::optional<std::uint32_t> result;
    std::vector<std::string> aliases;
    {
        std::lock_guard lock(store_->mutex);
        FcPattern* pattern = FcPatternCreate();
        std::string text(name);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(text.c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcValue value;
        FcValueBinding binding;
        // Metric-compatible aliases are bound strongly; the weak ones are mere look-alikes and defaults.
        for (int i = 1; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch;
             ++i) {
            if (value.type != FcTypeString) continue;
            std::string alias(reinterpret_cast<const char*>(value.u.s));
            if (alias == "sans-serif" || alias == "serif" || alias == "monospace") break;
            if (binding == FcValueBindingStrong || binding == FcValueBindingSame) aliases.push_back(alias);
        }
        FcPatternDestroy(pattern);
    }
    for (const auto& alias : aliases) {
        if (auto id = family_id(alias)) {
            result = id;
            break;
        }
    }
    alias_cache_[key] = result;
    return result;
}

FamilyPtr FontCollection::family(std::uint32_t id) {
    auto local = families_.find(id);
    if (local != families_.end()) return local->second;
    std::lock_guard lock(store_->mutex);
    if (id >= store_->families.size()) return nullptr;
    FamilyEntry& entry = store_->families[id];
    if (!entry.load_tried) {
        entry.load_tried = true;
        auto family = std::make_shared<FontFamily>();
        family->id = id;
        family->name = entry.name;
        for (const auto& face : entry.faces) {
            auto bytes = read_font_bytes(face.path);
            if (!bytes) {
                base::log(base::LogLevel::Warn, "text_engine",
                          "font file cannot be read, skipped: " + face.path);
                continue;
            }
            auto directory = read_sfnt_directory(bytes->span(), face.index);
            if (!directory) {
                base::log(base::LogLevel::Warn, "text_engine", "damaged font skipped: " + face.path);
                continue;
            }
            FamilyFont font;
            font.info = read_face_info(bytes->span(), *directory);
            font.path = face.path;
            font.coverage = copy_coverage(bytes->span(), *directory, font.info.cmap);
            font.glyph_count = read_u16(directory->table(bytes->span(), make_tag("maxp")), 4).value_or(0);
            font.source_id = source_id_for_path(face.path);
            font.face_index = face.index;
            family->fonts.push_back(std::move(font));
        }
        if (!family->fonts.empty()) {
            auto defaults = best_matching_fonts(*family, QueryAttributes{});
            family->default_font = defaults.empty() ? 0 : defaults.front();
            entry.loaded = std::move(family);
        }
    }
    families_[id] = entry.loaded;
    return entry.loaded;
}

std::vector<std::uint32_t> FontCollection::generic_family(GenericFamily kind) const {
    // The program registers no fonts of its own, so the local override lists stay empty.
    std::lock_guard lock(store_->mutex);
    return store_->generic[static_cast<std::size_t>(kind)];
}

std::vector<std::string> FontCollection::family_names() const {
    std::lock_guard lock(store_->mutex);
    std::vector<std::string> names;
    names.reserve(store_->families.size());
    for (const auto& f : store_->families) names.push_back(f.name);
    return names;
}

void FontCollection::query(const std::vector<std::uint32_t>& families, const QueryAttributes& attributes,
                           const std::function<bool(FontCandidate&&)>& visit) {
    for (std::uint32_t id : families) {
        FamilyPtr fam = family(id);
        if (!fam) continue;
        auto matches = best_matching_fonts(*fam, attributes);
        if (std::find(matches.begin(), matches.end(), fam->default_font) == matches.end()) {
            matches.push_back(fam->default_font);
        }
        for (std::size_t index : matches) {
            const FamilyFont& font = fam->fonts[index];
            FontCandidate candidate;
            candidate.path = font.path;
            candidate.coverage = font.coverage;
            candidate.glyph_count = font.glyph_count;
            candidate.source_id = font.source_id;
            candidate.face_index = font.face_index;
            candidate.family_id = id;
            candidate.width = font.info.width;
            candidate.style = font.info.style;
            candidate.weight = font.info.weight;
            compute_synthesis(candidate, font.info, attributes);
            if (!visit(std::move(candidate))) return;
        }
    }
}

std::optional<std::uint32_t> FontCollection::family_covering_sample(std::u32string_view sample,
                                                                    std::optional<std::string_view> locale,
                                                                    std::string_view script_name) {
    std::string script_word = lower_family_name(script_name);
    std::replace(script_word.begin(), script_word.end(), '_', ' ');
    // Regional Han forms: a family whose name carries the locale's region wins among equal coverage.
    std::string region;
    if (locale) {
        std::string tag = lower_family_name(*locale);
        if (tag.starts_with("ja"))
            region = " jp";
        else if (tag.starts_with("ko"))
            region = " kr";
        else if (tag.find("hant") != std::string::npos || tag.find("-tw") != std::string::npos)
            region = " tc";
        else if (tag.find("-hk") != std::string::npos || tag.find("-mo") != std::string::npos)
            region = " hk";
        else if (tag.starts_with("zh"))
            region = " sc";
    }
    struct Scored {
        std::size_t coverage = 0;
        int preference = 0;
        std::size_t name_length = 0;
        std::string name;
        std::uint32_t id = 0;
    };
    std::optional<Scored> best;
    std::lock_guard lock(store_->mutex);
    for (std::uint32_t id = 0; id < store_->families.size(); ++id) {
        const FamilyEntry& entry = store_->families[id];
        std::size_t coverage = 0;
        for (const auto& face : entry.faces) {
            std::size_t count = 0;
            if (face.charset != nullptr) {
                for (char32_t c : sample)
                    count += FcCharSetHasChar(static_cast<FcCharSet*>(face.charset), c) ? 1 : 0;
            } else {
                auto bytes = read_font_bytes(face.path);
                auto directory = bytes ? read_sfnt_directory(bytes->span(), face.index) : std::nullopt;
                if (directory) {
                    CmapSelection cmap = select_cmap_subtable(bytes->span(), *directory);
                    for (char32_t c : sample) count += font_maps_char(bytes->span(), cmap, c) ? 1 : 0;
                }
            }
            coverage = std::max(coverage, count);
            if (coverage == sample.size()) break;
        }
        if (coverage == 0) continue;
        std::string lower = lower_family_name(entry.name);
        int preference = 0;
        if (!region.empty() && lower.ends_with(region)) preference += 4;
        if (!script_word.empty() && lower.find(script_word) != std::string::npos) preference += 8;
        if (lower.find("sans") != std::string::npos) preference += 2;
        if (lower.find("mono") == std::string::npos) preference += 1;
        Scored scored{coverage, preference, entry.name.size(), entry.name, id};
        auto better = [](const Scored& a, const Scored& b) {
            if (a.coverage != b.coverage) return a.coverage > b.coverage;
            if (a.preference != b.preference) return a.preference > b.preference;
            if (a.name_length != b.name_length) return a.name_length < b.name_length;
            return a.name < b.name;
        };
        if (!best || better(scored, *best)) best = std::move(scored);
    }
    if (!best) return std::nullopt;
    return best->id;
}

}  // namespace text_engine
