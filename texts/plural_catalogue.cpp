#include "texts/plural_catalogue.hpp"

#include "texts/record_builder.hpp"

namespace texts {
namespace {

template <std::size_t L>
consteval PluralCatalogue make_record() {
    return PluralCatalogue{
#define FOLVANE_PLURAL(field, ...) detail::pick_plural<L>(__VA_ARGS__),
#include "texts/messages/plurals.def"
#undef FOLVANE_PLURAL
    };
}

}  // namespace

constinit const PluralCatalogue plural_catalogues[language_count] = {
    make_record<0>(), make_record<1>(), make_record<2>(), make_record<3>(),
    make_record<4>(), make_record<5>(), make_record<6>(),
};

}  // namespace texts
