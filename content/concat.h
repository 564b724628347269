#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quillora::content {

// Fixed text built at compile time, so that a lesson can quote an address from
// addresses.h without repeating it.
template <std::size_t N> struct JoinedText {
    std::array<char, N> chars{};

    constexpr std::string_view view() const { return {chars.data(), N}; }
};

// A place in a text where one of the addresses goes.
template <const std::string_view& Address> struct AddressRef {};

template <const std::string_view& Address> inline constexpr AddressRef<Address> address{};

template <typename Part> struct PartSize;

template <std::size_t N> struct PartSize<char[N]> {
    static constexpr std::size_t value = N - 1; // without the closing NUL
};

template <const std::string_view& Address> struct PartSize<AddressRef<Address>> {
    static constexpr std::size_t value = Address.size();
};

template <std::size_t N> constexpr std::string_view partView(const char (&literal)[N]) {
    return {literal, N - 1};
}

template <const std::string_view& Address>
constexpr std::string_view partView(AddressRef<Address> /*unused*/) {
    return Address;
}

// Joins string literals and address references into one fixed text.
template <typename... Parts>
constexpr JoinedText<(PartSize<Parts>::value + ...)> join(const Parts&... parts) {
    JoinedText<(PartSize<Parts>::value + ...)> result;
    std::size_t at = 0;
    for (std::string_view part : {partView(parts)...}) {
        for (char c : part) {
            result.chars[at++] = c;
        }
    }
    return result;
}

} // namespace quillora::content
