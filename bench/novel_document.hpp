#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "layout/model/document.hpp"

namespace bench {

// The story that holds the novel.
inline constexpr layout::model::Id kNovelStory = 1;

// The benchmark novel threaded through `pages` A4 pages, one frame inside 2 cm margins on each, in a
// document with the default style set; the text repeats until it fills about 5,200 characters a page.
layout::model::Document novel_document(std::size_t pages);

// The same with the novel's paragraphs repeated until they hold `chars` characters.
layout::model::Document novel_document(std::size_t pages, std::size_t chars);

// The same with the given paragraphs, each once.
layout::model::Document novel_document(std::size_t pages, const std::vector<std::string>& paragraphs);

}  // namespace bench
