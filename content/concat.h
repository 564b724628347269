#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quillora::content {

// Joins string constants at compile time, so a text that quotes an address
// can be a constant while the address is written in one place only.
// Use: inline constexpr auto storage = join<a, b, c>(); then storage.view().
template <std::size_t N> struct Joined {
    std::array<char, N> chars{};
    constexpr std::string_view view() const { return {chars.data(), N}; }
};

template <const std::string_view&... Parts> constexpr auto join() {
    constexpr std::size_t n = (Parts.size() + ... + 0);
    Joined<n> out;
    std::size_t at = 0;
    for (std::string_view part : {Parts...})
        for (char c : part)
            out.chars[at++] = c;
    return out;
}

} // namespace quillora::content
