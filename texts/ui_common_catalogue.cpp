#include "texts/ui_common_catalogue.hpp"

#include "texts/record_builder.hpp"

namespace texts {
namespace {

template <std::size_t L>
consteval UiCommonCatalogue make_record() {
    return UiCommonCatalogue{
#define FOLVANE_MESSAGE(field, ...) detail::pick<L>(__VA_ARGS__),
#include "texts/messages/ui_common.def"
#undef FOLVANE_MESSAGE
    };
}

}  // namespace

constinit const UiCommonCatalogue ui_common_catalogues[language_count] = {
    make_record<0>(), make_record<1>(), make_record<2>(), make_record<3>(),
    make_record<4>(), make_record<5>(), make_record<6>(),
};

}  // namespace texts
