#pragma once

#include <string_view>

namespace quillora::content {

// The three addresses that the lessons and the example pages mention. They lie
// under reserved example domains, so no text links to a site that someone
// else owns. The example pages are sized for addresses of exactly 17 letters.
inline constexpr std::string_view makerHost = "www.duvra.example";
inline constexpr std::string_view pictureHost = "img.duvra.example";
inline constexpr std::string_view authorMail = "bro@duvra.example";

// The maker's site as a browser's address line takes it.
inline constexpr std::string_view makerSite = "http://www.duvra.example";

static_assert(makerHost.size() == 17 && pictureHost.size() == 17 && authorMail.size() == 17);

} // namespace quillora::content
