#include "texts/home_catalogue.hpp"

#include "texts/record_builder.hpp"

namespace texts {
namespace {

template <std::size_t L>
consteval HomeCatalogue make_record() {
    return HomeCatalogue{
#define FOLVANE_MESSAGE(field, ...) detail::pick<L>(__VA_ARGS__),
#include "texts/messages/home.def"
#undef FOLVANE_MESSAGE
#define FOLVANE_PLURAL(field, ...) detail::pick_plural<L>(__VA_ARGS__),
#include "texts/messages/home_plurals.def"
#undef FOLVANE_PLURAL
    };
}

}  // namespace

constinit const HomeCatalogue home_catalogues[language_count] = {
    make_record<0>(), make_record<1>(), make_record<2>(), make_record<3>(),
    make_record<4>(), make_record<5>(), make_record<6>(),
};

const HomeCatalogue& HomeCatalogue::current() {
    return texts_of<HomeCatalogue>(current_language());
}

}  // namespace texts
