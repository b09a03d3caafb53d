#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "color_management/cmyk_model.hpp"
#include "color_management/color_error.hpp"

namespace color_management {

enum class ChannelKind : std::uint8_t { Gray = 0, Rgb = 1, Cmyk = 2, Lab = 3 };
enum class ContextKind : std::uint8_t { IccProfile = 0, Lab = 1, CmykModel = 2 };

// Values per colour of each channel kind.
std::size_t channel_count(ChannelKind kind);

// An engine profile, closed with the last reference.
class Profile {
  public:
    explicit Profile(void* handle) : handle_(handle) {}
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
    void* handle() const { return handle_; }

  private:
    void* handle_;
};

using ProfilePtr = std::shared_ptr<const Profile>;
using IccBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// One filled or empty slot per rendering intent; only the black-point computation writes it.
struct BlackPointCache {
    std::mutex lock;
    std::array<std::optional<float>, 4> slots{};
};

// A colour space that colours are expressed in. Immutable once made, apart from its black-point cache.
struct ColorContext {
    ContextKind kind = ContextKind::IccProfile;
    ProfilePtr profile;  // for IccProfile only
    std::string name;
    std::uint64_t id = 0;
    IccBytes icc_data;
    mutable BlackPointCache black_points;
    Xyz white_point = kD50;
    ChannelKind channels = ChannelKind::Rgb;
};

using ContextPtr = std::shared_ptr<const ColorContext>;

// Ids are never reused in the process.
std::uint64_t next_context_id();

// Takes ownership of the parsed profile; white point D50 whatever the profile says.
ContextPtr context_from_profile(ProfilePtr profile, std::string name);

inline constexpr const char* kDefaultCmykProfilePath = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
inline constexpr std::uintmax_t kMostProfileBytes = 8388607;

// Reads a profile file as the default CMYK context does (size limit, accepted classes, name, white).
std::expected<ContextPtr, ColorError> load_profile_context(const std::filesystem::path& path);

std::expected<ContextPtr, ColorError> default_cmyk_profile();

// The profile's description made fit for a name: NULs stripped at both ends, then white space, then cut
// to 256 characters.
std::u32string clean_profile_name(std::u32string text);

// Built on first use; the default CMYK context is none when its file could not be used.
std::optional<ContextPtr> default_cmyk_context();
// Whether the default CMYK context was asked for yet in this process.
bool default_cmyk_loaded();
ContextPtr generic_cmyk_context();
ContextPtr lab_context();
ContextPtr srgb_context();
ContextPtr gray_context();

// sRGB with unit colorants and linear curves: a transform into it gives PCS XYZ.
const Profile& pcs_identity_profile();

inline void release_color_context(ContextPtr& context) {
    context.reset();
}

}  // namespace color_management
