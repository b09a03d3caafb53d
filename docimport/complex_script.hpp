#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "docimport/import_result.hpp"

namespace docimport {

// A run's formats and the bold and italic word processors give its complex-script letters (Arabic, Hebrew,
// the Indic scripts, Thai ...), which they keep apart from the other letters' own.
struct ScriptedFlags {
    RunFlags flags;
    bool complex_bold = false;
    bool complex_italic = false;
    bool complex_run = false;  // the whole run is complex script, as a run marked right to left
};

bool is_complex_script(char32_t c);

// Appends text as `add_run` does, its stretches of complex-script letters, with the spaces, digits and
// punctuation after them (also at the start of the text, after such a stretch the paragraph ends in), in
// the complex bold and italic; all of it in those where the run is complex.
void add_scripted_run(ImportParagraph& paragraph, std::string_view text, const ScriptedFlags& flags,
                      const std::optional<std::string>& link);

}  // namespace docimport
