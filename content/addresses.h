#pragma once

#include "content/maker_site.h"

#include <string_view>

namespace quillora::content {

// makerSite, the maker's site as a browser's address line takes it, is
// written down once in content/maker_site.txt: the build makes
// content/maker_site.h of it, and gives it to the metainfo and the packages.

// The three addresses that the lessons and the example pages mention. They lie
// under reserved example domains, so no text links to a site that someone
// else owns. The example pages are sized for addresses of exactly 17 letters.
inline constexpr std::string_view makerHost = makerSite.substr(makerSite.find("//") + 2);
inline constexpr std::string_view pictureHost = "img.duvra.example";
inline constexpr std::string_view authorMail = "bro@duvra.example";

static_assert(makerHost.size() == 17 && pictureHost.size() == 17 && authorMail.size() == 17);

} // namespace quillora::content
