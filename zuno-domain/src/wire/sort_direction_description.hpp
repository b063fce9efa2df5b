#pragma once
#include <initializer_list>
#include <string_view>

#include "zuno/domain/wire/choice.hpp"

namespace zuno::domain::wire {

// The description of a two-way sort direction (`Asc` "asc", `Desc` "desc", snake case), shared
// by every direction type of the program.
template <class E>
ChoiceDesc<E> sort_direction_description(std::string_view name, std::string_view module_path,
                                         std::initializer_list<std::string_view> docs = {}) {
    return choice<E>(name, module_path)
        .doc(docs)
        .rename_all(Rename::SnakeCase)
        .variants({variant(E::Asc, "Asc"), variant(E::Desc, "Desc")});
}

}  // namespace zuno::domain::wire
