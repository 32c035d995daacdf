// CaseName: readable names for parameterised tests. A case struct with a
// `name` member is named after it ("ExactCoins"); any other parameter by its
// index. Characters a test name cannot hold become '_'.
//
//     INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::Values(...), CaseName());
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <type_traits>
#include <utility>

namespace casename_detail {
template <class P, class = void>
struct HasName : std::false_type {};
template <class P>
struct HasName<P, std::void_t<decltype(std::declval<const P&>().name)>> : std::true_type {};
}  // namespace casename_detail

struct CaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        std::string name;
        if constexpr (casename_detail::HasName<P>::value) name = std::string(info.param.name);
        if (name.empty()) return std::to_string(info.index);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};
