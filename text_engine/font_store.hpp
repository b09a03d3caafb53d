#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "text_engine/font_collection.hpp"

namespace text_engine {

struct FaceRef {
    std::string path;
    std::uint32_t index = 0;
    void* charset = nullptr;  // FcCharSet*, owned by the store
};

struct FamilyEntry {
    std::string name;
    std::vector<FaceRef> faces;
    bool load_tried = false;
    FamilyPtr loaded;
};

// What all users of one scan share; every read goes through the mutex.
struct SharedFontStore {
    std::mutex mutex;
    std::vector<FamilyEntry> families;
    std::unordered_map<std::string, std::uint32_t> name_index;
    std::array<std::vector<std::uint32_t>, kGenericFamilyCount> generic;
    bool use_system_aliases = false;

    ~SharedFontStore();
};

// FNV-1a of the path text: the same file keeps its id across collections.
std::uint64_t source_id_for_path(std::string_view path);

}  // namespace text_engine
