#include "layout/compose/story_spelling.hpp"

#include <algorithm>
#include <array>

#include "layout/compose/word_chars.hpp"
#include "layout/model/style_resolve.hpp"

namespace layout::compose {
namespace {

constexpr std::size_t kMostMisspellings = 10000;

bool counts(const std::string& language) {
    for (std::size_t pos = 0; pos < language.size();) {
        std::size_t length = 0;
        if (!is_white_space_char(char_at(language, pos, &length))) return true;
        pos += length;
    }
    return false;
}

// Calls `visit(story, block index, para, text, language)` for every paragraph of every story.
template <typename Visit>
void each_paragraph(const model::Document& document, std::uint32_t interface_language, Visit&& visit) {
    for (const auto& story : document.stories) {
        for (std::size_t i = 0; i < story->blocks.size(); ++i) {
            const auto* para = std::get_if<model::Para>(&story->blocks[i]);
            if (para == nullptr) continue;
            if (!visit(*story, i, model::paragraph_text(*para),
                       paragraph_language(document, *para, interface_language))) {
                return;
            }
        }
    }
}

// The misspellings of `text`, given those of `before`, the same paragraph before an edit: only the
// words between the spaces around what changed are asked about again. Words never run across a
// space, and a space byte is never inside a longer character.
std::vector<text_engine::WordRange> misspellings_after_edit(std::string_view before,
                                                            const std::vector<text_engine::WordRange>& was,
                                                            std::string_view text,
                                                            const text_engine::WordChecker& check,
                                                            std::string_view language) {
    const std::size_t shortest = std::min(before.size(), text.size());
    std::size_t head = 0;
    while (head < shortest && before[head] == text[head]) ++head;
    std::size_t tail = 0;
    while (tail < shortest - head && before[before.size() - 1 - tail] == text[text.size() - 1 - tail]) ++tail;
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t from = head;
    while (from > 0 && !space(text[from - 1])) --from;
    std::size_t to = text.size() - tail;
    while (to < text.size() && !space(text[to])) ++to;
    // Past `to`, the text is the old one moved by the edit's length.
    const std::size_t to_before = to + before.size() - text.size();
    std::vector<text_engine::WordRange> found;
    for (const auto& range : was)
        if (range.second <= from) found.push_back(range);
    for (const auto& [start, end] :
         text_engine::find_misspellings(text.substr(from, to - from), check, language))
        found.emplace_back(start + from, end + from);
    for (const auto& [start, end] : was)
        if (start >= to_before) found.emplace_back(start + to - to_before, end + to - to_before);
    return found;
}

// The frames on `pages` (sorted), in chain order. Frames in page order are found by halving: a book's
// other frames would cost every pass.
std::vector<std::uint64_t> frames_on_pages(const ComposedStory& story,
                                           const std::vector<std::uint64_t>& pages) {
    std::vector<std::uint64_t> frames;
    if (story.frames_in_page_order) {
        for (const std::uint64_t page : pages) {
            const auto [first, last] =
                std::ranges::equal_range(story.frames, page, {}, &ChainFrame::page_index);
            for (auto f = first; f != last; ++f)
                frames.push_back(static_cast<std::uint64_t>(f - story.frames.begin()));
        }
        frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
        return frames;
    }
    for (std::uint64_t frame = 0; frame < story.frames.size(); ++frame)
        if (std::binary_search(pages.begin(), pages.end(), story.frames[frame].page_index))
            frames.push_back(frame);
    return frames;
}

}  // namespace

std::string paragraph_language(const model::Document& document, const model::Para& para,
                               std::uint32_t interface_language) {
    bool run_decides = false;
    for (const model::Run& run : para.runs) {
        if (!run.props->language) continue;
        // A run that clears its language decides too: not the style's, go to the document's.
        const std::optional<std::string>& language = *run.props->language;
        if (language && counts(*language)) return *language;
        run_decides = true;
        break;
    }
    if (!run_decides) {
        const auto& language = model::resolve_style(document.styles, para).format.character.language;
        if (language && counts(*language)) return *language;
    }
    if (counts(document.info.language)) return document.info.language;
    static constexpr std::array<const char*, 7> kInterface{"en", "de", "fr", "es", "hu", "sk", "ro"};
    return kInterface[interface_language % kInterface.size()];
}

const model::Block* SpellingMemo::HeldBlocks::at(std::uint64_t index) const {
    const auto found =
        std::ranges::lower_bound(blocks, index, {}, &std::pair<std::uint64_t, const model::Block*>::first);
    return found != blocks.end() && found->first == index ? found->second : nullptr;
}

void SpellingMemo::HeldBlocks::add(const model::BlockList& list, std::uint64_t index) {
    const std::size_t chunk = list.chunk_of(index);
    if (chunks.empty() || chunks.back().get() != list.chunk_id(chunk))
        chunks.push_back(list.chunk_held(chunk));
    const auto place =
        std::ranges::lower_bound(blocks, index, {}, &std::pair<std::uint64_t, const model::Block*>::first);
    if (place == blocks.end() || place->first != index) blocks.insert(place, {index, &list[index]});
}

std::vector<SpellingMark> story_spelling_marks(const model::Document& document,
                                               const std::vector<ComposedStory>& composed,
                                               const text_engine::WordChecker& check,
                                               std::uint32_t interface_language, const SpellingMemo* earlier,
                                               SpellingMemo* made, const std::vector<std::uint64_t>* pages) {
    if (earlier &&
        (earlier->interface_language != interface_language ||
         earlier->document_language != document.info.language || !(earlier->styles == document.styles)))
        earlier = nullptr;
    if (made) {
        *made = SpellingMemo{};
        made->styles = document.styles;
        made->document_language = document.info.language;
        made->interface_language = interface_language;
    }
    std::vector<SpellingMark> marks;
    for (const ComposedStory& laid_out : composed) {
        const auto story = std::find_if(document.stories.begin(), document.stories.end(),
                                        [&](const auto& s) { return s->id == laid_out.story_id; });
        if (story == document.stories.end()) continue;
        const model::BlockList& blocks = (*story)->blocks;
        SpellingMemo::HeldBlocks* holding = made ? &made->held[laid_out.story_id] : nullptr;
        const SpellingMemo::HeldBlocks* before = nullptr;
        if (earlier)
            if (const auto at = earlier->held.find(laid_out.story_id); at != earlier->held.end())
                before = &at->second;
        // Lines off the pages asked for are passed over: a book's other pages would cost every pass.
        const auto wanted = [&](const StoryLine& line) {
            if (!pages || laid_out.template_page) return true;
            return line.chain_frame < laid_out.frames.size() &&
                   std::binary_search(pages->begin(), pages->end(),
                                      laid_out.frames[line.chain_frame].page_index);
        };
        std::vector<std::uint64_t> indexes;
        if (pages && !laid_out.template_page && laid_out.lines_in_frame_order) {
            // Lines in frame order: only the lines of the frames on those pages are read, not a book's.
            const StoryLines& lines = laid_out.lines;
            for (const std::uint64_t frame : frames_on_pages(laid_out, *pages)) {
                std::size_t at = 0;
                for (std::size_t count = lines.size(); count > 0;) {
                    const std::size_t half = count / 2;
                    if (lines[at + half].chain_frame < frame) {
                        at += half + 1;
                        count -= half + 1;
                    } else {
                        count = half;
                    }
                }
                for (; at < lines.size() && lines[at].chain_frame == frame; ++at)
                    indexes.push_back(lines[at].block);
            }
        } else {
            for (const StoryLine& line : laid_out.lines)
                if (wanted(line)) indexes.push_back(line.block);
        }
        std::sort(indexes.begin(), indexes.end());
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        for (const std::uint64_t index : indexes) {
            if (index >= blocks.size()) continue;
            const model::Block* block = &blocks[index];
            const auto* para = std::get_if<model::Para>(block);
            if (para == nullptr) continue;
            const SpellingMemo::Paragraph* found = nullptr;
            SpellingMemo::Paragraph fresh;
            // The paragraph at its place in the last pass, with what that pass found in it.
            const model::Para* old = nullptr;
            const SpellingMemo::Paragraph* old_found = nullptr;
            if (earlier) {
                auto at = earlier->paragraphs.find(block);
                const model::Block* was_block = before ? before->at(index) : nullptr;
                if (at == earlier->paragraphs.end() && was_block) {
                    old = std::get_if<model::Para>(was_block);
                    const auto was = old ? earlier->paragraphs.find(was_block) : earlier->paragraphs.end();
                    if (was != earlier->paragraphs.end()) old_found = &was->second;
                    // A chunk copied for an edit beside it holds equal paragraphs at new addresses.
                    if (old_found && *old == *para) at = was;
                }
                if (at != earlier->paragraphs.end()) found = &at->second;
            }
            if (!found) {
                const std::string text = model::paragraph_text(*para);
                fresh.language = paragraph_language(document, *para, interface_language);
                fresh.misspelled =
                    old_found && old_found->language == fresh.language
                        ? misspellings_after_edit(model::paragraph_text(*old), old_found->misspelled, text,
                                                  check, fresh.language)
                        : text_engine::find_misspellings(text, check, fresh.language);
                found = &fresh;
            }
            for (const auto& [start, end] : found->misspelled) {
                std::vector<SelectionQuad> quads =
                    selection_rects(document, laid_out, blocks, {index, start}, {index, end});
                if (quads.empty()) continue;
                marks.push_back({laid_out.template_page, found->language, std::move(quads), laid_out.story_id,
                                 index, start, end});
                if (marks.size() > kMostSpellingMarks) break;
            }
            if (made &&
                made->paragraphs.try_emplace(block, found == &fresh ? std::move(fresh) : *found).second)
                holding->add(blocks, index);
        }
    }
    return marks;
}

std::optional<MisspelledWord> collect_misspellings(const model::Document& document,
                                                   const text_engine::WordChecker& check,
                                                   std::optional<SpellingPosition> after,
                                                   std::uint32_t interface_language) {
    std::vector<MisspelledWord> found;
    each_paragraph(
        document, interface_language,
        [&](const model::Story& story, std::size_t block, const std::string& text,
            const std::string& language) {
            for (const auto& [start, end] : text_engine::find_misspellings(text, check, language)) {
                found.push_back(
                    {text.substr(start, end - start), language, story.id, {block, start}, {block, end}});
                if (found.size() > kMostMisspellings) break;
            }
            return true;
        });
    if (found.empty()) return std::nullopt;
    if (!after) return found.front();
    const auto position = std::find_if(document.stories.begin(), document.stories.end(),
                                       [&](const auto& s) { return s->id == after->story; });
    if (position == document.stories.end()) return found.front();
    const auto after_index = static_cast<std::size_t>(position - document.stories.begin());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const MisspelledWord& word = found[i];
        const auto entry_story = std::find_if(document.stories.begin(), document.stories.end(),
                                              [&](const auto& s) { return s->id == word.story; });
        const auto entry_index = static_cast<std::size_t>(entry_story - document.stories.begin());
        const bool later = entry_index > after_index ||
                           (entry_index == after_index && word.start.paragraph > after->paragraph) ||
                           (entry_index == after_index && word.start.paragraph == after->paragraph &&
                            word.start.offset > after->offset);
        if (later) return word;
    }
    return found.front();
}

std::vector<SpellingIssue> spelling_issues(const model::Document& document,
                                           const text_engine::WordChecker& check,
                                           const SpellingSuggester& suggest,
                                           std::uint32_t interface_language) {
    std::vector<SpellingIssue> issues;
    each_paragraph(
        document, interface_language,
        [&](const model::Story& story, std::size_t block, const std::string& text,
            const std::string& language) {
            for (const auto& [start, end] : text_engine::find_misspellings(text, check, language)) {
                if (issues.size() >= kMostSpellingIssues) return false;
                std::string word = text.substr(start, end - start);
                std::vector<std::string> suggestions =
                    suggest ? suggest(word, language) : std::vector<std::string>{};
                if (suggestions.size() > 3) suggestions.resize(3);
                issues.push_back({std::move(word), story.id, block, std::move(suggestions)});
            }
            return true;
        });
    return issues;
}

}  // namespace layout::compose
