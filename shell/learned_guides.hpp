#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/io_error.hpp"

namespace shell {

using LearnedSet = std::unordered_set<std::string>;

// The identifiers of "learned.json", an array of strings; anything else reads as an empty set.
LearnedSet read_learned_json(std::string_view text);

// The identifiers in ascending byte order, as a pretty JSON array.
std::string learned_json(const LearnedSet& learned);

// The learn panel's completed guides: read from "learned.json" when first asked for, then only grown.
class LearnedGuides {
  public:
    // The data folder's "learned.json".
    LearnedGuides();
    // The file at `file`; none keeps the set in memory only.
    explicit LearnedGuides(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

    const LearnedSet& learned_guides();

    // Adds a completed guide; a new one rewrites the file, and a failure to write is logged as a
    // warning while the set keeps the identifier.
    void mark_completed(std::string id);

  private:
    std::optional<std::filesystem::path> file_;
    std::optional<LearnedSet> learned_;
};

}  // namespace shell
