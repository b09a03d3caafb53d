#include "texts/shell_catalogue.hpp"

#include "texts/record_builder.hpp"

namespace texts {
namespace {

template <std::size_t L>
consteval ShellCatalogue make_record() {
    return ShellCatalogue{
        ui_common_catalogues[L],
#define FOLVANE_MESSAGE(field, ...) detail::pick<L>(__VA_ARGS__),
#include "texts/messages/shell.def"
#undef FOLVANE_MESSAGE
    };
}

}  // namespace

constinit const ShellCatalogue shell_catalogues[language_count] = {
    make_record<0>(), make_record<1>(), make_record<2>(), make_record<3>(),
    make_record<4>(), make_record<5>(), make_record<6>(),
};

}  // namespace texts
