#include "docimport/text_decoding.hpp"

#include <uchardet/uchardet.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <array>
#include <memory>

#include "base/utf8.hpp"

namespace docimport {
namespace {

constexpr std::size_t kUtf16SampleBytes = 4096;

bool starts_with(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

std::string decode_utf16(std::string_view bytes, bool little_endian) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    auto unit_at = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return little_endian ? static_cast<char16_t>(a | (b << 8)) : static_cast<char16_t>((a << 8) | b);
    };
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = unit_at(2 * i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char16_t low = unit_at(2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                base::utf8::append(out,
                                   0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                ++i;
                continue;
            }
        }
        base::utf8::append(out,
                           (unit >= 0xD800 && unit <= 0xDFFF) ? base::utf8::kReplacement : char32_t(unit));
    }
    if (bytes.size() % 2 != 0) base::utf8::append(out, base::utf8::kReplacement);
    return out;
}

std::string decode_user_defined(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            base::utf8::append(out, 0xF780 + (b - 0x80));
        }
    }
    return out;
}

// ISO-8859-16 (Latin-10), which the ICU data lacks: its upper half from 0xA0.
constexpr std::array<char16_t, 96> kLatin10High = {
    0x00A0, 0x0104, 0x0105, 0x0141, 0x20AC, 0x201E, 0x0160, 0x00A7, 0x0161, 0x00A9, 0x0218, 0x00AB,
    0x0179, 0x00AD, 0x017A, 0x017B, 0x00B0, 0x00B1, 0x010C, 0x0142, 0x017D, 0x201D, 0x00B6, 0x00B7,
    0x017E, 0x010D, 0x0219, 0x00BB, 0x0152, 0x0153, 0x0178, 0x017C, 0x00C0, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0106, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x0110, 0x0143, 0x00D2, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x015A, 0x0170, 0x00D9, 0x00DA, 0x00DB,
    0x00DC, 0x0118, 0x021A, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x0107, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x0111, 0x0144, 0x00F2, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x015B, 0x0171, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0119, 0x021B, 0x00FF,
};

std::string decode_latin10(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        base::utf8::append(out, b < 0xA0 ? char32_t(b) : char32_t(kLatin10High[b - 0xA0]));
    }
    return out;
}

// An unmappable or malformed sequence becomes exactly U+FFFD, whatever the converter's own
// substitution character is.
void write_replacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                       UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;
    *status = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

void append_utf16_units(std::string& out, const UChar* units, std::size_t count, char16_t& pending_high) {
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        if (pending_high != 0) {
            const char16_t high = pending_high;
            pending_high = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                base::utf8::append(out,
                                   0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
                continue;
            }
            base::utf8::append(out, base::utf8::kReplacement);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            pending_high = unit;
        } else {
            base::utf8::append(
                out, (unit >= 0xDC00 && unit <= 0xDFFF) ? base::utf8::kReplacement : char32_t(unit));
        }
    }
}

std::optional<std::string> decode_with_icu(std::string_view bytes, const char* converter_name) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(converter_name, &status));
    if (U_FAILURE(status) || !converter) return std::nullopt;
    ucnv_setToUCallBack(converter.get(), write_replacement, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;

    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    std::array<UChar, 16384> buffer{};
    const char* source = bytes.data();
    const char* const source_end = bytes.data() + bytes.size();
    char16_t pending_high = 0;
    for (;;) {
        UChar* target = buffer.data();
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, buffer.data() + buffer.size(), &source, source_end, nullptr,
                       true, &status);
        append_utf16_units(out, buffer.data(), static_cast<std::size_t>(target - buffer.data()),
                           pending_high);
        if (status == U_BUFFER_OVERFLOW_ERROR) continue;
        if (U_FAILURE(status)) return std::nullopt;
        break;
    }
    if (pending_high != 0) base::utf8::append(out, base::utf8::kReplacement);
    return out;
}

std::optional<TextEncoding> utf16_without_mark(std::string_view bytes) {
    if (bytes.size() < 4 || bytes.size() % 2 != 0) return std::nullopt;
    const std::string_view sample = bytes.substr(0, kUtf16SampleBytes);
    const std::size_t pairs = sample.size() / 2;
    std::size_t zero_first = 0;
    std::size_t zero_second = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        if (sample[2 * i] == 0) ++zero_first;
        if (sample[2 * i + 1] == 0) ++zero_second;
    }
    if (10 * zero_first < pairs && 10 * zero_second >= 4 * pairs) return encoding_for_label("utf-16le");
    if (10 * zero_first >= 4 * pairs && 10 * zero_second < pairs) return encoding_for_label("utf-16be");
    return std::nullopt;
}

// The detector confuses the ISO and Windows code pages of one script, which share most letters
// but place a few of them (š ž ť ś ź ą in Central European text) at different bytes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kSiblingCodePages = {{
    {"ISO-8859-2", "windows-1250"},
    {"ISO-8859-5", "windows-1251"},
    {"ISO-8859-7", "windows-1253"},
    {"ISO-8859-13", "windows-1257"},
}};
constexpr std::size_t kScoringSample = 0x10000;

// How many characters outside ASCII are not letters: the sibling that misreads a text turns
// some of its letters into symbols and control characters.
std::size_t non_letter_count(std::string_view sample, const TextEncoding& encoding) {
    std::size_t count = 0;
    const std::string decoded = decode_with_encoding(sample, encoding);
    for (char32_t cp : base::utf8::CodePoints(decoded)) {
        if (cp >= 0x80 && !u_isUAlphabetic(static_cast<UChar32>(cp))) ++count;
    }
    return count;
}

TextEncoding settle_sibling_code_page(std::string_view bytes, TextEncoding guess) {
    for (const auto& [iso, windows] : kSiblingCodePages) {
        if (guess.name != iso && guess.name != windows) continue;
        const TextEncoding other = *encoding_for_label(guess.name == iso ? windows : iso);
        const std::string_view sample = bytes.substr(0, kScoringSample);
        return non_letter_count(sample, other) < non_letter_count(sample, guess) ? other : guess;
    }
    return guess;
}

// Encodings the detector names that web pages cannot declare (or that the web refuses); the
// detector's guess is still the best reading of bytes that declare nothing.
constexpr std::array<TextEncoding, 12> kDetectorOnlyEncodings = {{
    {"IBM852", DecoderKind::Icu, "ibm-852_P100-1995"},
    {"IBM855", DecoderKind::Icu, "ibm-855_P100-1995"},
    {"IBM862", DecoderKind::Icu, "ibm-862_P100-1995"},
    {"IBM865", DecoderKind::Icu, "ibm-865_P100-1995"},
    {"CP737", DecoderKind::Icu, "ibm-737_P100-1997"},
    {"MAC-CENTRALEUROPE", DecoderKind::Icu, "macos-29-10.2"},
    {"MAC-CYRILLIC", DecoderKind::Icu, "macos-7_3-10.2"},
    {"EUC-TW", DecoderKind::Icu, "ibm-964_P110-1999"},
    {"ISO-2022-KR", DecoderKind::Icu, "ISO-2022-KR"},
    {"ISO-2022-CN", DecoderKind::Icu, "ISO-2022-CN"},
    {"HZ-GB-2312", DecoderKind::Icu, "HZ"},
    {"UHC", DecoderKind::Icu, "windows-949"},
}};

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

TextEncoding detect_legacy_encoding(std::string_view bytes) {
    uchardet_t detector = uchardet_new();
    if (detector == nullptr) return windows_1252_encoding();
    const bool fed = uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0;
    uchardet_data_end(detector);
    const std::string guess = fed && uchardet_get_charset(detector) ? uchardet_get_charset(detector) : "";
    uchardet_delete(detector);

    for (const TextEncoding& extra : kDetectorOnlyEncodings) {
        if (equals_ignoring_ascii_case(guess, extra.name)) return extra;
    }
    // UTF-16 guesses are ignored: marked and mark-less UTF-16 were handled before the detector.
    const auto named = encoding_for_label(guess);
    if (!named || named->is_utf16() || named->kind == DecoderKind::Replacement)
        return windows_1252_encoding();
    return settle_sibling_code_page(bytes, *named);
}

std::string decode_with_encoding(std::string_view bytes, const TextEncoding& encoding) {
    switch (encoding.kind) {
        case DecoderKind::Utf8:
            return base::utf8::sanitize(bytes);
        case DecoderKind::Utf16Le:
            return decode_utf16(bytes, true);
        case DecoderKind::Utf16Be:
            return decode_utf16(bytes, false);
        case DecoderKind::Replacement:
            // These encodings are refused outright, as one replacement character.
            return bytes.empty() ? std::string() : base::utf8::encode(base::utf8::kReplacement);
        case DecoderKind::UserDefined:
            return decode_user_defined(bytes);
        case DecoderKind::Latin10:
            return decode_latin10(bytes);
        case DecoderKind::Icu:
            break;
    }
    const std::string converter(encoding.converter);
    if (auto decoded = decode_with_icu(bytes, converter.c_str())) return std::move(*decoded);
    // A converter missing from the ICU data: read the bytes as Latin text rather than lose them.
    if (auto decoded = decode_with_icu(bytes, "windows-1252")) return std::move(*decoded);
    return base::utf8::sanitize(bytes);
}

bool has_converter(const TextEncoding& encoding) {
    if (encoding.kind != DecoderKind::Icu) return true;
    const std::string name(encoding.converter);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name.c_str(), &status));
    return U_SUCCESS(status) && converter != nullptr;
}

std::string decode_text_bytes(std::string_view bytes) {
    if (starts_with(bytes, "\xEF\xBB\xBF")) return base::utf8::sanitize(bytes.substr(3));
    if (starts_with(bytes, "\xFF\xFE")) return decode_utf16(bytes.substr(2), true);
    if (starts_with(bytes, "\xFE\xFF")) return decode_utf16(bytes.substr(2), false);
    if (auto utf16 = utf16_without_mark(bytes)) return decode_with_encoding(bytes, *utf16);
    if (base::utf8::is_valid(bytes)) return std::string(bytes);
    return decode_with_encoding(bytes, detect_legacy_encoding(bytes));
}

std::string without_cr_lf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace docimport
