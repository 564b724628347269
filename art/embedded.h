#pragma once

// The stored image files, built into the program by the build (art/CMakeLists.txt
// writes their bytes into a generated source file).

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillora::art::embedded {

std::span<const std::uint8_t> questionIco();
std::span<const std::uint8_t> infoIco();
std::span<const std::uint8_t> bannerBmp();
std::span<const std::uint8_t> logoGif();
std::span<const std::uint8_t> webpageIco();

} // namespace quillora::art::embedded
