#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace layout::idml {

// The BCP 47 tag of an IDML language ("$ID/English: UK" gives "en-GB", "$ID/de_DE_2006" "de-DE");
// none for "[No Language]" and names it does not know.
std::optional<std::string> idml_language_tag(std::string_view applied);

// The IDML language of a BCP 47 tag, which idml_language_tag reads back as the same tag: "en-GB" gives
// "$ID/English: UK", a language without an English name here its locale name ("ja-JP" "$ID/ja_JP").
std::string idml_language_name(std::string_view tag);

}  // namespace layout::idml
