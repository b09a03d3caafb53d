#pragma once

#include <filesystem>

namespace bench {

// pandoc's DOCX of the benchmark novel at the benchmark's scale, written into `folder`; empty when pandoc
// is missing.
std::filesystem::path write_novel_docx(const std::filesystem::path& folder);

}  // namespace bench
