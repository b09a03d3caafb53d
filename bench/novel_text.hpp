#pragma once

#include <string>
#include <vector>

namespace bench {

// The paragraphs of the shared benchmark novel (paragraphs of the same shape from a fixed word list
// where the novel's script is missing), cut to the benchmark scale.
const std::vector<std::string>& novel_paragraphs();

}  // namespace bench
