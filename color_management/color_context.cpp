#include "color_management/color_context.hpp"

#include <lcms2.h>

#include <fstream>
#include <map>

#include "base/utf8.hpp"

namespace color_management {
namespace {

std::atomic<std::uint64_t> g_context_ids{1};

IccBytes encode_profile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size) || size == 0) return nullptr;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(size);
    if (!cmsSaveProfileToMem(profile, bytes->data(), &size)) return nullptr;
    return bytes;
}

bool is_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::u32string mlu_text(const cmsMLU* mlu) {
    const cmsUInt32Number count = cmsMLUtranslationsCount(mlu);
    if (count == 0) return {};
    char language[3] = {0, 0, 0};
    char country[3] = {0, 0, 0};
    bool found = false;
    for (cmsUInt32Number i = 0; i < count; ++i) {
        char l[3] = {0, 0, 0};
        char c[3] = {0, 0, 0};
        if (!cmsMLUtranslationsCodes(mlu, i, l, c)) continue;
        if (l[0] == 'e' && l[1] == 'n') {
            std::copy(l, l + 3, language);
            std::copy(c, c + 3, country);
            found = true;
            break;
        }
    }
    if (!found) cmsMLUtranslationsCodes(mlu, 0, language, country);
    const cmsUInt32Number bytes = cmsMLUgetWide(mlu, language, country, nullptr, 0);
    if (bytes == 0) return {};
    std::vector<wchar_t> wide(bytes / sizeof(wchar_t) + 1, L'\0');
    cmsMLUgetWide(mlu, language, country, wide.data(), bytes);
    std::u32string text;
    for (wchar_t w : wide) {
        if (w == L'\0') break;
        text.push_back(static_cast<char32_t>(w));
    }
    return text;
}

std::string to_utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) base::utf8::append(out, c);
    return out;
}

ContextPtr make_context(ContextKind kind, std::string name, Xyz white, ChannelKind channels) {
    auto context = std::make_shared<ColorContext>();
    context->kind = kind;
    context->name = std::move(name);
    context->id = next_context_id();
    context->white_point = white;
    context->channels = channels;
    return context;
}

}  // namespace

Profile::~Profile() {
    if (handle_) cmsCloseProfile(static_cast<cmsHPROFILE>(handle_));
}

std::size_t channel_count(ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Gray:
            return 1;
        case ChannelKind::Cmyk:
            return 4;
        case ChannelKind::Rgb:
        case ChannelKind::Lab:
            return 3;
    }
    return 3;
}

std::uint64_t next_context_id() {
    return g_context_ids.fetch_add(1, std::memory_order_relaxed);
}

ContextPtr context_from_profile(ProfilePtr profile, std::string name) {
    auto handle = static_cast<cmsHPROFILE>(profile->handle());
    auto context = std::make_shared<ColorContext>();
    context->icc_data = encode_profile(handle);
    context->id = next_context_id();
    const cmsColorSpaceSignature space = cmsGetColorSpace(handle);
    context->channels = space == cmsSigGrayData   ? ChannelKind::Gray
                        : space == cmsSigCmykData ? ChannelKind::Cmyk
                                                  : ChannelKind::Rgb;
    context->white_point = kD50;
    context->kind = ContextKind::IccProfile;
    context->profile = std::move(profile);
    context->name = std::move(name);
    return context;
}

std::u32string clean_profile_name(std::u32string text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == U'\0') ++begin;
    while (end > begin && text[end - 1] == U'\0') --end;
    while (begin < end && is_space(text[begin])) ++begin;
    while (end > begin && is_space(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
    if (text.size() > 256) text.resize(256);
    return text;
}

std::expected<ContextPtr, ColorError> load_profile_context(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::unexpected(ColorError(ColorError::Kind::ProfileMissing));
    if (size > kMostProfileBytes) return std::unexpected(ColorError(ColorError::Kind::ProfileTooLarge));
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(ColorError(ColorError::Kind::ProfileUnreadable));
    // Read at most one byte past the limit: a file that grew since its size was asked is refused too.
    // The buffer starts at the size asked and one byte more, and takes the rest of the limit only for a
    // file that grew: zeroing the whole limit cost every load 8 MB of fresh pages.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    for (;;) {
        in.read(reinterpret_cast<char*>(bytes.data() + got),
                static_cast<std::streamsize>(bytes.size() - got));
        if (in.bad()) return std::unexpected(ColorError(ColorError::Kind::ProfileUnreadable));
        got += static_cast<std::size_t>(in.gcount());
        if (got < bytes.size() || got > kMostProfileBytes) break;
        bytes.resize(static_cast<std::size_t>(kMostProfileBytes) + 1);
    }
    if (got > kMostProfileBytes) return std::unexpected(ColorError(ColorError::Kind::ProfileTooLarge));
    bytes.resize(got);
    bytes.shrink_to_fit();

    cmsHPROFILE handle = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    if (!handle) return std::unexpected(ColorError(ColorError::Kind::ProfileUnparsable));
    auto profile = std::make_shared<const Profile>(handle);
    const cmsProfileClassSignature device = cmsGetDeviceClass(handle);
    const cmsColorSpaceSignature pcs = cmsGetPCS(handle);
    const cmsColorSpaceSignature space = cmsGetColorSpace(handle);
    const bool class_ok = device == cmsSigInputClass || device == cmsSigDisplayClass ||
                          device == cmsSigOutputClass || device == cmsSigColorSpaceClass;
    const bool pcs_ok = pcs == cmsSigXYZData || pcs == cmsSigLabData;
    const bool space_ok = space == cmsSigGrayData || space == cmsSigRgbData || space == cmsSigCmykData;
    if (!class_ok || !pcs_ok || !space_ok)
        return std::unexpected(ColorError(ColorError::Kind::ProfileUnsupported));

    auto context = std::make_shared<ColorContext>();
    context->channels = space == cmsSigRgbData    ? ChannelKind::Rgb
                        : space == cmsSigCmykData ? ChannelKind::Cmyk
                                                  : ChannelKind::Gray;
    context->white_point = kD50;
    if (const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(handle, cmsSigMediaWhitePointTag))) {
        const Xyz w{static_cast<float>(white->X), static_cast<float>(white->Y), static_cast<float>(white->Z)};
        if (w.x > 0.0f && w.z > 0.0f && w.y > 0.1f && w.y < 2.0f) context->white_point = w;
    }
    if (const auto* mlu = static_cast<const cmsMLU*>(cmsReadTag(handle, cmsSigProfileDescriptionTag))) {
        context->name = to_utf8(clean_profile_name(mlu_text(mlu)));
    }
    context->icc_data = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    context->id = next_context_id();
    context->kind = ContextKind::IccProfile;
    context->profile = std::move(profile);
    return context;
}

std::expected<ContextPtr, ColorError> default_cmyk_profile() {
    return load_profile_context(kDefaultCmykProfilePath);
}

namespace {

// Read on the first call that needs it and kept for the process; the flag tells whether that call came.
struct DefaultCmyk {
    std::once_flag once;
    std::optional<ContextPtr> context;
    std::atomic<bool> loaded{false};
};

DefaultCmyk& default_cmyk() {
    // Kept to the end of the process, as are the contexts below: render threads may still draw while it
    // exits.
    static DefaultCmyk& holder = *new DefaultCmyk;
    return holder;
}

}  // namespace

std::optional<ContextPtr> default_cmyk_context() {
    DefaultCmyk& holder = default_cmyk();
    std::call_once(holder.once, [&holder] {
        if (auto loaded = default_cmyk_profile()) holder.context = *loaded;
        holder.loaded.store(true, std::memory_order_release);
    });
    return holder.context;
}

bool default_cmyk_loaded() {
    return default_cmyk().loaded.load(std::memory_order_acquire);
}

ContextPtr generic_cmyk_context() {
    static const ContextPtr& context =
        *new ContextPtr(make_context(ContextKind::CmykModel, "Generic CMYK", kPaperWhite, ChannelKind::Cmyk));
    return context;
}

ContextPtr lab_context() {
    static const ContextPtr& context =
        *new ContextPtr(make_context(ContextKind::Lab, "Lab D50", kD50, ChannelKind::Lab));
    return context;
}

ContextPtr srgb_context() {
    static const ContextPtr& context = *new ContextPtr(
        context_from_profile(std::make_shared<const Profile>(cmsCreate_sRGBProfile()), "sRGB"));
    return context;
}

ContextPtr gray_context() {
    static std::mutex lock;
    static std::map<std::uint32_t, ContextPtr>& table = *new std::map<std::uint32_t, ContextPtr>;
    const std::lock_guard guard(lock);
    constexpr std::uint32_t kKey = 220;
    if (auto found = table.find(kKey); found != table.end()) return found->second;
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE handle = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    auto context = context_from_profile(std::make_shared<const Profile>(handle), "Gray Gamma 2.2");
    table.emplace(kKey, context);
    return context;
}

const Profile& pcs_identity_profile() {
    static const Profile profile([] {
        cmsHPROFILE handle = cmsCreate_sRGBProfile();
        const cmsCIEXYZ red{1.0, 0.0, 0.0}, green{0.0, 1.0, 0.0}, blue{0.0, 0.0, 1.0};
        cmsWriteTag(handle, cmsSigRedColorantTag, &red);
        cmsWriteTag(handle, cmsSigGreenColorantTag, &green);
        cmsWriteTag(handle, cmsSigBlueColorantTag, &blue);
        cmsToneCurve* identity = cmsBuildGamma(nullptr, 1.0);
        cmsWriteTag(handle, cmsSigRedTRCTag, identity);
        cmsWriteTag(handle, cmsSigGreenTRCTag, identity);
        cmsWriteTag(handle, cmsSigBlueTRCTag, identity);
        cmsFreeToneCurve(identity);
        return static_cast<void*>(handle);
    }());
    return profile;
}

}  // namespace color_management
