#include "texts/catalogue.hpp"

#include "texts/record_builder.hpp"

namespace texts {
namespace {

template <std::size_t L>
consteval Catalogue make_record() {
    return Catalogue{
// clang-format off
#define FOLVANE_AREA_BEGIN(area, Type) Type{
#define FOLVANE_MESSAGE(field, ...) .field = detail::pick<L>(__VA_ARGS__),
#define FOLVANE_AREA_END },
// clang-format on
#include "texts/messages/catalogue.def"
#undef FOLVANE_AREA_BEGIN
#undef FOLVANE_MESSAGE
#undef FOLVANE_AREA_END
        shell_catalogues[L],
    };
}

}  // namespace

constinit const Catalogue catalogues[language_count] = {
    make_record<0>(), make_record<1>(), make_record<2>(), make_record<3>(),
    make_record<4>(), make_record<5>(), make_record<6>(),
};

#define FOLVANE_AREA_BEGIN(area, Type)              \
    template <>                                     \
    const Type& texts_of<Type>(Language language) { \
        return catalogues[record_index(language)];  \
    }
#define FOLVANE_MESSAGE(field, ...)
#define FOLVANE_AREA_END
#include "texts/messages/catalogue.def"
#undef FOLVANE_AREA_BEGIN
#undef FOLVANE_MESSAGE
#undef FOLVANE_AREA_END

}  // namespace texts
