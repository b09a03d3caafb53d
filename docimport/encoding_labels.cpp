#include "docimport/encoding_labels.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace docimport {
namespace {

struct Label {
    std::string_view label;
    std::size_t encoding;  // index into kEncodings
};

// Index order matters: kLabels refers to these by position.
constexpr std::array<TextEncoding, 39> kEncodings = {{
    {"UTF-8", DecoderKind::Utf8, ""},                        // 0
    {"IBM866", DecoderKind::Icu, "ibm-866_P100-1995"},       // 1
    {"ISO-8859-2", DecoderKind::Icu, "ISO-8859-2"},          // 2
    {"ISO-8859-3", DecoderKind::Icu, "ISO-8859-3"},          // 3
    {"ISO-8859-4", DecoderKind::Icu, "ISO-8859-4"},          // 4
    {"ISO-8859-5", DecoderKind::Icu, "ISO-8859-5"},          // 5
    {"ISO-8859-6", DecoderKind::Icu, "ISO-8859-6"},          // 6
    {"ISO-8859-7", DecoderKind::Icu, "ISO-8859-7"},          // 7
    {"ISO-8859-8", DecoderKind::Icu, "ISO-8859-8"},          // 8
    {"ISO-8859-8-I", DecoderKind::Icu, "ISO-8859-8"},        // 9
    {"ISO-8859-10", DecoderKind::Icu, "ISO-8859-10"},        // 10
    {"ISO-8859-13", DecoderKind::Icu, "ISO-8859-13"},        // 11
    {"ISO-8859-14", DecoderKind::Icu, "ISO-8859-14"},        // 12
    {"ISO-8859-15", DecoderKind::Icu, "ISO-8859-15"},        // 13
    {"ISO-8859-16", DecoderKind::Latin10, ""},               // 14
    {"KOI8-R", DecoderKind::Icu, "KOI8-R"},                  // 15
    {"KOI8-U", DecoderKind::Icu, "KOI8-U"},                  // 16
    {"macintosh", DecoderKind::Icu, "macos-0_2-10.2"},       // 17
    {"windows-874", DecoderKind::Icu, "windows-874-2000"},   // 18
    {"windows-1250", DecoderKind::Icu, "windows-1250"},      // 19
    {"windows-1251", DecoderKind::Icu, "windows-1251"},      // 20
    {"windows-1252", DecoderKind::Icu, "windows-1252"},      // 21
    {"windows-1253", DecoderKind::Icu, "windows-1253"},      // 22
    {"windows-1254", DecoderKind::Icu, "windows-1254"},      // 23
    {"windows-1255", DecoderKind::Icu, "windows-1255"},      // 24
    {"windows-1256", DecoderKind::Icu, "windows-1256"},      // 25
    {"windows-1257", DecoderKind::Icu, "windows-1257"},      // 26
    {"windows-1258", DecoderKind::Icu, "windows-1258"},      // 27
    {"x-mac-cyrillic", DecoderKind::Icu, "macos-7_3-10.2"},  // 28
    {"GBK", DecoderKind::Icu, "GB18030"},                    // 29
    {"gb18030", DecoderKind::Icu, "GB18030"},                // 30
    {"Big5", DecoderKind::Icu, "Big5-HKSCS"},                // 31
    {"EUC-JP", DecoderKind::Icu, "EUC-JP"},                  // 32
    {"ISO-2022-JP", DecoderKind::Icu, "ISO-2022-JP"},        // 33
    {"Shift_JIS", DecoderKind::Icu, "windows-31j"},          // 34
    {"EUC-KR", DecoderKind::Icu, "windows-949"},             // 35
    {"replacement", DecoderKind::Replacement, ""},           // 36
    {"UTF-16BE", DecoderKind::Utf16Be, ""},                  // 37
    {"UTF-16LE", DecoderKind::Utf16Le, ""},                  // 38
}};
constexpr TextEncoding kUserDefined = {"x-user-defined", DecoderKind::UserDefined, ""};
constexpr std::size_t kUserDefinedIndex = 99;

// Sorted by label, for binary search.
constexpr auto kLabels = std::to_array<Label>({
    {"866", 1},
    {"ansi_x3.4-1968", 21},
    {"arabic", 6},
    {"ascii", 21},
    {"asmo-708", 6},
    {"big5", 31},
    {"big5-hkscs", 31},
    {"chinese", 29},
    {"cn-big5", 31},
    {"cp1250", 19},
    {"cp1251", 20},
    {"cp1252", 21},
    {"cp1253", 22},
    {"cp1254", 23},
    {"cp1255", 24},
    {"cp1256", 25},
    {"cp1257", 26},
    {"cp1258", 27},
    {"cp819", 21},
    {"cp866", 1},
    {"csbig5", 31},
    {"cseuckr", 35},
    {"cseucpkdfmtjapanese", 32},
    {"csgb2312", 29},
    {"csibm866", 1},
    {"csiso2022jp", 33},
    {"csiso2022kr", 36},
    {"csiso58gb231280", 29},
    {"csiso88596e", 6},
    {"csiso88596i", 6},
    {"csiso88598e", 8},
    {"csiso88598i", 9},
    {"csisolatin1", 21},
    {"csisolatin2", 2},
    {"csisolatin3", 3},
    {"csisolatin4", 4},
    {"csisolatin5", 23},
    {"csisolatin6", 10},
    {"csisolatin9", 13},
    {"csisolatinarabic", 6},
    {"csisolatincyrillic", 5},
    {"csisolatingreek", 7},
    {"csisolatinhebrew", 8},
    {"cskoi8r", 15},
    {"csksc56011987", 35},
    {"csmacintosh", 17},
    {"csshiftjis", 34},
    {"csunicode", 38},
    {"cyrillic", 5},
    {"dos-874", 18},
    {"ecma-114", 6},
    {"ecma-118", 7},
    {"elot_928", 7},
    {"euc-jp", 32},
    {"euc-kr", 35},
    {"gb18030", 30},
    {"gb2312", 29},
    {"gb_2312", 29},
    {"gb_2312-80", 29},
    {"gbk", 29},
    {"greek", 7},
    {"greek8", 7},
    {"hebrew", 8},
    {"hz-gb-2312", 36},
    {"ibm819", 21},
    {"ibm866", 1},
    {"iso-10646-ucs-2", 38},
    {"iso-2022-cn", 36},
    {"iso-2022-cn-ext", 36},
    {"iso-2022-jp", 33},
    {"iso-2022-kr", 36},
    {"iso-8859-1", 21},
    {"iso-8859-10", 10},
    {"iso-8859-11", 18},
    {"iso-8859-13", 11},
    {"iso-8859-14", 12},
    {"iso-8859-15", 13},
    {"iso-8859-16", 14},
    {"iso-8859-2", 2},
    {"iso-8859-3", 3},
    {"iso-8859-4", 4},
    {"iso-8859-5", 5},
    {"iso-8859-6", 6},
    {"iso-8859-6-e", 6},
    {"iso-8859-6-i", 6},
    {"iso-8859-7", 7},
    {"iso-8859-8", 8},
    {"iso-8859-8-e", 8},
    {"iso-8859-8-i", 9},
    {"iso-8859-9", 23},
    {"iso-ir-100", 21},
    {"iso-ir-101", 2},
    {"iso-ir-109", 3},
    {"iso-ir-110", 4},
    {"iso-ir-126", 7},
    {"iso-ir-127", 6},
    {"iso-ir-138", 8},
    {"iso-ir-144", 5},
    {"iso-ir-148", 23},
    {"iso-ir-149", 35},
    {"iso-ir-157", 10},
    {"iso-ir-58", 29},
    {"iso8859-1", 21},
    {"iso8859-10", 10},
    {"iso8859-11", 18},
    {"iso8859-13", 11},
    {"iso8859-14", 12},
    {"iso8859-15", 13},
    {"iso8859-2", 2},
    {"iso8859-3", 3},
    {"iso8859-4", 4},
    {"iso8859-5", 5},
    {"iso8859-6", 6},
    {"iso8859-7", 7},
    {"iso8859-8", 8},
    {"iso8859-9", 23},
    {"iso88591", 21},
    {"iso885910", 10},
    {"iso885911", 18},
    {"iso885913", 11},
    {"iso885914", 12},
    {"iso885915", 13},
    {"iso88592", 2},
    {"iso88593", 3},
    {"iso88594", 4},
    {"iso88595", 5},
    {"iso88596", 6},
    {"iso88597", 7},
    {"iso88598", 8},
    {"iso88599", 23},
    {"iso_8859-1", 21},
    {"iso_8859-15", 13},
    {"iso_8859-1:1987", 21},
    {"iso_8859-2", 2},
    {"iso_8859-2:1987", 2},
    {"iso_8859-3", 3},
    {"iso_8859-3:1988", 3},
    {"iso_8859-4", 4},
    {"iso_8859-4:1988", 4},
    {"iso_8859-5", 5},
    {"iso_8859-5:1988", 5},
    {"iso_8859-6", 6},
    {"iso_8859-6:1987", 6},
    {"iso_8859-7", 7},
    {"iso_8859-7:1987", 7},
    {"iso_8859-8", 8},
    {"iso_8859-8:1988", 8},
    {"iso_8859-9", 23},
    {"iso_8859-9:1989", 23},
    {"koi", 15},
    {"koi8", 15},
    {"koi8-r", 15},
    {"koi8-ru", 16},
    {"koi8-u", 16},
    {"koi8_r", 15},
    {"korean", 35},
    {"ks_c_5601-1987", 35},
    {"ks_c_5601-1989", 35},
    {"ksc5601", 35},
    {"ksc_5601", 35},
    {"l1", 21},
    {"l2", 2},
    {"l3", 3},
    {"l4", 4},
    {"l5", 23},
    {"l6", 10},
    {"l9", 13},
    {"latin1", 21},
    {"latin2", 2},
    {"latin3", 3},
    {"latin4", 4},
    {"latin5", 23},
    {"latin6", 10},
    {"logical", 9},
    {"mac", 17},
    {"macintosh", 17},
    {"ms932", 34},
    {"ms_kanji", 34},
    {"replacement", 36},
    {"shift-jis", 34},
    {"shift_jis", 34},
    {"sjis", 34},
    {"sun_eu_greek", 7},
    {"tis-620", 18},
    {"ucs-2", 38},
    {"unicode", 38},
    {"unicode-1-1-utf-8", 0},
    {"unicode11utf8", 0},
    {"unicode20utf8", 0},
    {"unicodefeff", 38},
    {"unicodefffe", 37},
    {"us-ascii", 21},
    {"utf-16", 38},
    {"utf-16be", 37},
    {"utf-16le", 38},
    {"utf-8", 0},
    {"utf8", 0},
    {"visual", 8},
    {"windows-1250", 19},
    {"windows-1251", 20},
    {"windows-1252", 21},
    {"windows-1253", 22},
    {"windows-1254", 23},
    {"windows-1255", 24},
    {"windows-1256", 25},
    {"windows-1257", 26},
    {"windows-1258", 27},
    {"windows-31j", 34},
    {"windows-874", 18},
    {"windows-949", 35},
    {"x-cp1250", 19},
    {"x-cp1251", 20},
    {"x-cp1252", 21},
    {"x-cp1253", 22},
    {"x-cp1254", 23},
    {"x-cp1255", 24},
    {"x-cp1256", 25},
    {"x-cp1257", 26},
    {"x-cp1258", 27},
    {"x-euc-jp", 32},
    {"x-gbk", 29},
    {"x-mac-cyrillic", 28},
    {"x-mac-roman", 17},
    {"x-mac-ukrainian", 28},
    {"x-sjis", 34},
    {"x-unicode20utf8", 0},
    {"x-user-defined", kUserDefinedIndex},
    {"x-x-big5", 31},
});

static_assert(std::is_sorted(kLabels.begin(), kLabels.end(),
                             [](const Label& a, const Label& b) { return a.label < b.label; }),
              "encoding labels must stay sorted");

bool is_label_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<TextEncoding> encoding_for_label(std::string_view label) {
    while (!label.empty() && is_label_space(label.front())) label.remove_prefix(1);
    while (!label.empty() && is_label_space(label.back())) label.remove_suffix(1);
    if (label.empty() || label.size() > 32) return std::nullopt;
    std::string key(label);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const auto found =
        std::lower_bound(kLabels.begin(), kLabels.end(), key,
                         [](const Label& entry, const std::string& k) { return entry.label < k; });
    if (found == kLabels.end() || found->label != key) return std::nullopt;
    if (found->encoding == kUserDefinedIndex) return kUserDefined;
    return kEncodings[found->encoding];
}

TextEncoding utf8_encoding() {
    return kEncodings[0];
}

TextEncoding windows_1252_encoding() {
    return kEncodings[21];
}

}  // namespace docimport
