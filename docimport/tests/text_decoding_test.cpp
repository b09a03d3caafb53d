#include "docimport/text_decoding.hpp"

#include <gtest/gtest.h>

#include "docimport/encoding_labels.hpp"
#include "docimport/tests/fixture.hpp"

namespace docimport {
namespace {

using test::read_fixture;

struct EncodedCase {
    const char* encoded;
    const char* source;
};

class EncodedFixture : public testing::TestWithParam<EncodedCase> {};

TEST_P(EncodedFixture, DecodesToTheSourceText) {
    const std::string expected = read_fixture(std::string("encodings/") + GetParam().source);
    EXPECT_EQ(decode_text_bytes(read_fixture(std::string("encodings/") + GetParam().encoded)), expected);
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodedFixture,
                         testing::Values(EncodedCase{"czech-polish.utf8.txt", "czech-polish.utf8.txt"},
                                         EncodedCase{"czech-polish.windows-1250.txt",
                                                     "czech-polish.utf8.txt"},
                                         EncodedCase{"czech-polish.iso-8859-2.txt", "czech-polish.utf8.txt"},
                                         EncodedCase{"french.windows-1252.txt", "french.utf8.txt"},
                                         EncodedCase{"japanese.shift_jis.txt", "japanese.utf8.txt"},
                                         EncodedCase{"russian.koi8-r.txt", "russian.utf8.txt"},
                                         EncodedCase{"english.utf-16le-nobom.txt", "english.utf8.txt"},
                                         EncodedCase{"russian.utf-16le-bom.txt", "russian.utf8.txt"},
                                         EncodedCase{"japanese.utf-16be-bom.txt", "japanese.utf8.txt"}),
                         [](const testing::TestParamInfo<EncodedCase>& info) {
                             std::string name = info.param.encoded;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(DecodeTextBytes, MarksAloneAndEmptyInputGiveEmptyText) {
    EXPECT_EQ(decode_text_bytes(""), "");
    EXPECT_EQ(decode_text_bytes("\xFF\xFE"), "");
    EXPECT_EQ(decode_text_bytes("\xFE\xFF"), "");
    EXPECT_EQ(decode_text_bytes("\xEF\xBB\xBF"), "");
    EXPECT_EQ(decode_text_bytes("\xEF\xBB\xBFok"), "ok");
}

TEST(DecodeTextBytes, MalformedSequencesUnderAMarkBecomeReplacements) {
    EXPECT_EQ(decode_text_bytes("\xEF\xBB\xBF"
                                "a\xFF"
                                "b"),
              "a\uFFFDb");
    // An unpaired surrogate and an odd last byte.
    EXPECT_EQ(decode_text_bytes(std::string("\xFF\xFE"
                                            "a\0\x00\xD8"
                                            "b\0x",
                                            9)),
              "a\uFFFDb\uFFFD");
}

TEST(DecodeTextBytes, OddLengthIsNotTakenAsUtf16) {
    std::string utf16 = read_fixture("encodings/english.utf-16le-nobom.txt");
    utf16.push_back('x');
    const std::string decoded = decode_text_bytes(utf16);
    EXPECT_NE(decoded.substr(0, 6), "It was");
    EXPECT_TRUE(decoded.find("I") != std::string::npos);
}

TEST(DecodeTextBytes, MostlyNonLatinUtf16WithoutMarkFallsThroughToTheDetector) {
    // Japanese UTF-16 has few zero bytes, so it is not guessed as UTF-16.
    const std::string marked = read_fixture("encodings/japanese.utf-16be-bom.txt");
    const std::string unmarked = marked.substr(2);
    EXPECT_NE(decode_text_bytes(unmarked), read_fixture("encodings/japanese.utf8.txt"));
}

TEST(DecodeTextBytes, ValidUtf8IsKeptEvenWhenALegacyReadingExists) {
    // "Ã©" in UTF-8 also reads as windows-1252; it stays as it is.
    EXPECT_EQ(decode_text_bytes("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST(EncodingLabels, LabelsNameTheirEncodings) {
    struct Case {
        const char* label;
        const char* name;
    };
    for (const Case& c :
         {Case{"latin1", "windows-1252"}, Case{" ISO-8859-1 ", "windows-1252"},
          Case{"US-ASCII", "windows-1252"}, Case{"latin2", "ISO-8859-2"}, Case{"cp1250", "windows-1250"},
          Case{"sjis", "Shift_JIS"}, Case{"koi8", "KOI8-R"}, Case{"gb2312", "GBK"},
          Case{"ks_c_5601-1987", "EUC-KR"}, Case{"iso-2022-kr", "replacement"}, Case{"utf-16", "UTF-16LE"},
          Case{"unicodefffe", "UTF-16BE"}, Case{"x-user-defined", "x-user-defined"},
          Case{"macintosh", "macintosh"}, Case{"tis-620", "windows-874"}}) {
        const auto encoding = encoding_for_label(c.label);
        ASSERT_TRUE(encoding) << c.label;
        EXPECT_EQ(encoding->name, c.name) << c.label;
    }
    EXPECT_FALSE(encoding_for_label("foo"));
    EXPECT_FALSE(encoding_for_label(""));
    EXPECT_FALSE(encoding_for_label("utf-7"));
}

TEST(EncodingLabels, EveryConverterOpens) {
    for (const char* label :
         {"ibm866",       "iso-8859-2",   "iso-8859-3",   "iso-8859-4",     "iso-8859-5",   "iso-8859-6",
          "iso-8859-7",   "iso-8859-8",   "iso-8859-8-i", "iso-8859-10",    "iso-8859-13",  "iso-8859-14",
          "iso-8859-15",  "iso-8859-16",  "koi8-r",       "koi8-u",         "macintosh",    "windows-874",
          "windows-1250", "windows-1251", "windows-1252", "windows-1253",   "windows-1254", "windows-1255",
          "windows-1256", "windows-1257", "windows-1258", "x-mac-cyrillic", "gbk",          "gb18030",
          "big5",         "euc-jp",       "iso-2022-jp",  "shift_jis",      "euc-kr"}) {
        const auto encoding = encoding_for_label(label);
        ASSERT_TRUE(encoding) << label;
        EXPECT_TRUE(has_converter(*encoding)) << label;
    }
    EXPECT_EQ(decode_with_encoding("\xA4\xAA\xFE", *encoding_for_label("iso-8859-16")), "\u20ac\u0218\u021b");
    EXPECT_EQ(decode_with_encoding("\x82\xA0", *encoding_for_label("shift_jis")), "\u3042");
    EXPECT_EQ(decode_with_encoding("\xA4\xA1", *encoding_for_label("gbk")), "\u3041");
    EXPECT_EQ(decode_with_encoding("\xA4\x40", *encoding_for_label("big5")), "\u4E00");
    EXPECT_EQ(decode_with_encoding("\xB0\xA1", *encoding_for_label("euc-kr")), "\uAC00");
    EXPECT_EQ(decode_with_encoding("\xA4\xA2", *encoding_for_label("euc-jp")), "\u3042");
}

TEST(DetectLegacyEncoding, GuessesTheCodePageOfEachFixture) {
    EXPECT_EQ(detect_legacy_encoding(read_fixture("encodings/czech-polish.windows-1250.txt")).name,
              "windows-1250");
    EXPECT_EQ(detect_legacy_encoding(read_fixture("encodings/czech-polish.iso-8859-2.txt")).name,
              "ISO-8859-2");
    EXPECT_EQ(detect_legacy_encoding(read_fixture("encodings/russian.koi8-r.txt")).name, "KOI8-R");
    // Two bytes say too little for any guess: they still decode, as windows-1252.
    EXPECT_EQ(decode_text_bytes("\xFF\xFF"), "\u00ff\u00ff");
}

TEST(EncodingLabels, OwnDecoders) {
    EXPECT_EQ(decode_with_encoding("anything", *encoding_for_label("replacement")), "\uFFFD");
    EXPECT_EQ(decode_with_encoding("", *encoding_for_label("replacement")), "");
    EXPECT_EQ(decode_with_encoding("a\x80", *encoding_for_label("x-user-defined")), "a\uF780");
}

}  // namespace
}  // namespace docimport
