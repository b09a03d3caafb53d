#include "bench/novel_docx.hpp"

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/novel_text.hpp"

namespace bench {

std::filesystem::path write_novel_docx(const std::filesystem::path& folder) {
    const auto source = folder / "novel.md";
    const auto target = folder / "novel.docx";
    {
        std::ofstream out(source, std::ios::binary);
        for (const std::string& paragraph : novel_paragraphs()) out << paragraph << "\n\n";
    }
    const std::string command =
        "pandoc -f markdown '" + source.string() + "' -o '" + target.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0 ? target : std::filesystem::path();
}

}  // namespace bench
