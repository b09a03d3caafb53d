#include "text_engine/font_fallback.hpp"

#include <algorithm>
#include <array>
#include <mutex>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "text_engine/cmap_coverage.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/font_store.hpp"

namespace text_engine {
namespace {

struct ScriptSample {
    const char* tag;
    const char32_t* text;
};

constexpr ScriptSample kSamples[] = {
#include "text_engine/script_samples_table.inc"
};

std::uint32_t tag_of(const char* t) {
    return make_tag(t[0], t[1], t[2], t[3]);
}

}  // namespace

std::u32string_view script_sample_text(std::uint32_t script) {
    const ScriptSample* begin = std::begin(kSamples);
    const ScriptSample* end = std::end(kSamples);
    const ScriptSample* found = std::lower_bound(
        begin, end, script, [](const ScriptSample& s, std::uint32_t t) { return tag_of(s.tag) < t; });
    if (found == end || tag_of(found->tag) != script) return {};
    return found->text;
}

std::optional<FontCandidate> first_font_covering(FontCollection& collection,
                                                 const std::vector<FamilyListEntry>& families,
                                                 const layout::model::TextFormat& format, std::uint32_t ch) {
    std::vector<std::uint32_t> ids;
    for (const auto& entry : families) {
        switch (entry.kind) {
            case FamilyListEntry::Kind::Name:
                if (auto id = collection.resolve_family_name(entry.name)) ids.push_back(*id);
                break;
            case FamilyListEntry::Kind::Id:
                ids.push_back(entry.id);
                break;
            case FamilyListEntry::Kind::Generic:
                for (auto id : collection.generic_family(entry.generic)) ids.push_back(id);
                break;
        }
    }
    std::optional<FontCandidate> found;
    collection.query(ids, query_attributes(format.font), [&](FontCandidate&& candidate) {
        if (!font_maps_char(candidate, ch)) return true;
        found = std::move(candidate);
        return false;
    });
    return found;
}

std::vector<std::uint32_t> script_fallback_families(FontCollection& collection, const FallbackKey& key) {
    if (collection.script_memo && collection.script_memo->script == key.script &&
        collection.script_memo->locale == key.locale) {
        return collection.script_memo->families;
    }
    auto remember_memo = [&](std::vector<std::uint32_t> families) {
        collection.script_memo = FontCollection::ScriptMemo{key.script, key.locale, families};
        return families;
    };
    if (auto entry = collection.script_fallback_store.find(key.script);
        entry != collection.script_fallback_store.end()) {
        if (key.is_default && entry->second.defaults) return remember_memo(*entry->second.defaults);
        if (!key.is_default && key.locale) {
            for (const auto& [locale, families] : entry->second.by_locale) {
                if (locale == *key.locale) return remember_memo(families);
            }
        }
    }
    std::vector<std::uint32_t> answer;
    std::u32string_view sample = script_sample_text(key.script);
    if (!sample.empty()) {
        ++collection.script_recommendation_queries;
        std::optional<std::string_view> locale;
        if (key.locale) locale = *key.locale;
        std::string name;
        {
            char tag[5] = {static_cast<char>(key.script >> 24), static_cast<char>(key.script >> 16),
                           static_cast<char>(key.script >> 8), static_cast<char>(key.script), 0};
            int code = u_getPropertyValueEnum(UCHAR_SCRIPT, tag);
            if (code >= 0) {
                const char* long_name = uscript_getName(static_cast<UScriptCode>(code));
                if (long_name != nullptr) name = long_name;
            }
        }
        if (auto id = collection.family_covering_sample(sample, locale, name)) {
            answer.push_back(*id);
        } else if (key.script == make_tag("Hani") || key.script == make_tag("Hans")) {
            if (auto heiti = collection.family_id("Heiti SC")) answer.push_back(*heiti);
        } else if (key.script == make_tag("Hant")) {
            if (auto heiti = collection.family_id("Heiti TC")) answer.push_back(*heiti);
        }
    }
    if (key.remember) {
        auto& entry = collection.script_fallback_store[key.script];
        if (key.is_default) {
            entry.defaults = answer;
        } else if (key.locale) {
            auto pair = std::find_if(entry.by_locale.begin(), entry.by_locale.end(),
                                     [&](const auto& p) { return p.first == *key.locale; });
            if (pair != entry.by_locale.end()) {
                pair->second = answer;
            } else {
                entry.by_locale.emplace_back(*key.locale, answer);
            }
        }
    }
    return remember_memo(std::move(answer));
}

std::optional<FontHandle> fallback_cache_get(const FontCollection& collection, std::uint32_t ch, bool emoji,
                                             const std::optional<std::string>& language, std::uint16_t weight,
                                             bool italic) {
    FontCollection::FallbackCacheKey key{ch, static_cast<std::uint8_t>(emoji), language, weight,
                                         static_cast<std::uint8_t>(italic)};
    auto found = collection.fallback_cache.find(key);
    if (found == collection.fallback_cache.end()) return std::nullopt;
    return found->second;
}

void fallback_cache_put(FontCollection& collection, std::uint32_t ch, bool emoji,
                        const std::optional<std::string>& language, std::uint16_t weight, bool italic,
                        FontHandle font) {
    FontCollection::FallbackCacheKey key{ch, static_cast<std::uint8_t>(emoji), language, weight,
                                         static_cast<std::uint8_t>(italic)};
    collection.fallback_cache[std::move(key)] = std::move(font);
}

}  // namespace text_engine
