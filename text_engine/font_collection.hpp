#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text_engine/font_bytes.hpp"
#include "text_engine/font_handle.hpp"
#include "text_engine/font_info.hpp"
#include "text_engine/variation.hpp"
#include "text_engine/word_shapes.hpp"

namespace text_engine {

// The CSS generic families by their list index; 6 to 9 and 12 stay empty.
enum class GenericFamily : std::uint8_t {
    Serif = 0,
    SansSerif = 1,
    Monospace = 2,
    Cursive = 3,
    Fantasy = 4,
    SystemUi = 5,
    Emoji = 10,
    Math = 11,
};
constexpr std::size_t kGenericFamilyCount = 13;

struct FontCoverage;

// One font of a family: its file, face and what matching and fallback need. The file is read when the
// face is opened, so the faces of a family never used hold only their character maps.
struct FamilyFont {
    std::string path;
    std::shared_ptr<const FontCoverage> coverage;
    std::uint32_t glyph_count = 0;
    std::uint64_t source_id = 0;
    std::uint32_t face_index = 0;
    FaceInfo info;
};

struct FontFamily {
    std::uint32_t id = 0;
    std::string name;
    std::vector<FamilyFont> fonts;
    std::size_t default_font = 0;
};
using FamilyPtr = std::shared_ptr<const FontFamily>;

// What a query asks of a font: stretch factor, italic or normal, weight 1..1000.
struct QueryAttributes {
    float stretch = 1.0f;
    bool italic = false;
    float weight = 400.0f;
};

// A font offered by a query, with the synthesis that realises the request on it.
struct FontCandidate {
    std::string path;
    std::shared_ptr<const FontCoverage> coverage;
    std::uint64_t source_id = 0;
    std::uint32_t face_index = 0;
    std::uint32_t family_id = 0;
    float width = 1.0f;
    FontStyle style;
    float weight = 400.0f;
    std::vector<AxisSetting> axis_settings;  // wdth, wght, then ital or slnt
    bool embolden = false;
    std::int8_t skew = 0;  // degrees of synthetic oblique, 0 none
    std::uint32_t glyph_count = 0;
};

// Where a query's families come from: by name, by id, or a generic family's lists.
struct FamilyListEntry {
    enum class Kind : std::uint8_t { Name, Id, Generic };
    Kind kind = Kind::Name;
    std::string name;
    std::uint32_t id = 0;
    GenericFamily generic = GenericFamily::SansSerif;

    static FamilyListEntry by_name(std::string n) { return {Kind::Name, std::move(n), 0, {}}; }
    static FamilyListEntry by_id(std::uint32_t i) { return {Kind::Id, {}, i, {}}; }
    static FamilyListEntry by_generic(GenericFamily g) { return {Kind::Generic, {}, 0, g}; }
};

struct FallbackKey {
    std::uint32_t script = 0;
    std::optional<std::string> locale;  // ASCII BCP 47, at most 12 bytes
    bool is_default = false;
    bool remember = false;
};

// A face that the installed-font list offers, before any of its bytes are read.
struct ListedFace {
    std::string path;
    std::uint32_t index = 0;
    std::optional<std::string> family;  // read from the file when absent
    void* charset = nullptr;            // fontconfig's coverage, when the list gave it (owned)
};

// The sources a collection is built from: the installed-font list (none: the list could not be had, and
// no folder is scanned either) and font folders walked to 8 levels.
struct FontScanInput {
    std::optional<std::vector<ListedFace>> listed;
    std::vector<std::string> folders;
    bool use_system_aliases = false;  // look unknown names up through fontconfig's metric aliases
};

struct SharedFontStore;

// The installed fonts by family, with the caches of lookup and fallback. Used by one thread at a time.
class FontCollection {
  public:
    explicit FontCollection(std::shared_ptr<SharedFontStore> store);
    FontCollection(FontCollection&&) noexcept;
    FontCollection& operator=(FontCollection&&) noexcept;
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;
    ~FontCollection();

    // Case-insensitive (Unicode lower case).
    std::optional<std::uint32_t> family_id(std::string_view name) const;
    // The family for a requested name: the name itself, else the first installed metric-compatible alias.
    std::optional<std::uint32_t> resolve_family_name(std::string_view name);
    FamilyPtr family(std::uint32_t id);
    std::vector<std::uint32_t> generic_family(GenericFamily kind) const;
    std::vector<std::string> family_names() const;

    // Visits, for each family in order, its best-matching fonts then its default font, as candidates with
    // synthesis; stops when `visit` returns false.
    void query(const std::vector<std::uint32_t>& families, const QueryAttributes& attributes,
               const std::function<bool(FontCandidate&&)>& visit);

    // The family that covers most of a script's sample text, preferring one made for the script (its
    // name holds the script's name) and, for Han, the locale's regional form: the Linux form of the
    // system's recommendation.
    std::optional<std::uint32_t> family_covering_sample(std::u32string_view sample,
                                                        std::optional<std::string_view> locale,
                                                        std::string_view script_name);

    // Caches; grown for the collection's life.
    struct RequestKey {
        std::string family;
        std::uint16_t weight = 0;
        std::uint16_t width = 0;
        bool italic = false;
        friend bool operator<(const RequestKey& a, const RequestKey& b);
    };
    struct FaceKey {
        std::uint64_t source_id = 0;
        std::uint32_t face_index = 0;
        bool embolden = false;
        bool skew = false;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> axes;  // tag, float bits
        friend bool operator<(const FaceKey& a, const FaceKey& b);
    };
    struct FallbackCacheKey {
        std::uint32_t ch = 0;
        std::uint8_t emoji = 0;
        std::optional<std::string> language;
        std::uint16_t weight = 0;
        std::uint8_t italic = 0;
        friend bool operator<(const FallbackCacheKey& a, const FallbackCacheKey& b);
    };
    struct ScriptFallbackEntry {
        std::optional<std::vector<std::uint32_t>> defaults;
        std::vector<std::pair<std::string, std::vector<std::uint32_t>>> by_locale;
    };
    struct ScriptMemo {
        std::uint32_t script = 0;
        std::optional<std::string> locale;
        std::vector<std::uint32_t> families;
    };

    std::map<RequestKey, FontHandle> request_cache;
    std::map<FaceKey, FontHandle> face_cache;
    std::map<FallbackCacheKey, FontHandle> fallback_cache;
    std::map<std::uint32_t, ScriptFallbackEntry> script_fallback_store;
    std::optional<ScriptMemo> script_memo;
    WordShapeCache word_shapes;
    // Counts of system recommendation queries, so callers can see the store working.
    std::size_t script_recommendation_queries = 0;

    const std::shared_ptr<SharedFontStore>& shared_store() const { return store_; }

  private:
    std::shared_ptr<SharedFontStore> store_;
    std::unordered_map<std::uint32_t, FamilyPtr> families_;
    std::unordered_map<std::string, std::optional<std::uint32_t>> alias_cache_;
};

FontCollection scan_fonts(FontScanInput input);
// The installed fonts: fontconfig's list and the XDG font folders.
FontCollection scan_system_fonts();

// The Unicode lower case of a family name, for case-insensitive lookups.
std::string lower_family_name(std::string_view name);

// The CSS font-matching choice within one family: the indices of every font equal in width, style and
// weight to the best match, in family order.
std::vector<std::size_t> best_matching_fonts(const FontFamily& family, const QueryAttributes& attributes);

// The candidate's synthesis for a request, from the font's axes and style.
void compute_synthesis(FontCandidate& candidate, const FaceInfo& info, const QueryAttributes& attributes);

}  // namespace text_engine
