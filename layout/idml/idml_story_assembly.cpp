#include <algorithm>
#include <map>
#include <unordered_set>

#include "layout/idml/idml_stories.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::size_t kMaxChain = 20'000;

struct FrameEntry {
    std::uint64_t item = 0;
    bool start = false;
    std::optional<std::string> self_id;
};

}  // namespace

void assemble_idml_stories(IdmlReadState& state, StoryParts parts) {
    std::map<std::pair<std::string, std::string>, std::pair<std::uint64_t, std::optional<std::string>>>
        next_frame;
    std::unordered_map<std::string, std::vector<FrameEntry>> by_story;
    for (const TextFrameLink& link : state.frame_links) {
        if (link.previous) next_frame.try_emplace({link.story, *link.previous}, link.item, link.self_id);
        by_story[link.story].push_back({link.item, !link.previous, link.self_id});
    }
    std::vector<std::pair<std::string, std::uint64_t>> stories(state.story_ids.begin(),
                                                               state.story_ids.end());
    std::sort(stories.begin(), stories.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });

    for (const auto& [key, id] : stories) {
        Story story;
        story.id = id;
        const auto frames = by_story.find(key);
        if (frames != by_story.end()) {
            std::vector<const FrameEntry*> starts;
            for (const FrameEntry& entry : frames->second) {
                if (entry.start) starts.push_back(&entry);
            }
            if (starts.empty() && !frames->second.empty()) starts.push_back(&frames->second.front());
            std::unordered_set<std::uint64_t> visited;
            for (const FrameEntry* start : starts) {
                if (!visited.insert(start->item).second) continue;
                story.frames.push_back(start->item);
                std::optional<std::string> current = start->self_id;
                while (current && story.frames.size() <= kMaxChain) {
                    const auto next = next_frame.find({key, *current});
                    if (next == next_frame.end() || visited.contains(next->second.first)) break;
                    visited.insert(next->second.first);
                    story.frames.push_back(next->second.first);
                    current = next->second.second;
                }
            }
        }
        if (auto part = parts.find(key); part != parts.end() && !part->second.empty()) {
            story.blocks = std::move(part->second);
        } else {
            story.blocks.emplace_back(Para{});
        }
        state.document.stories.emplace_back(std::move(story));
    }
}

}  // namespace layout::idml
