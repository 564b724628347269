#pragma once

#include "content/addresses.h"
#include "content/concat.h"
#include "content/version.h"
#include "ui/caption.h"
#include "ui/page_write.h"

#include <string_view>

namespace quillora::content {

// The welcome window's greeting, shown in `active` when the window opens.
inline constexpr ui::Caption welcomeText =
    "For some people HTML is a very complicated thing and they will never try it. But making a "
    "website is a very fun thing to do. In this program I will teach you the basics. And when "
    "you're through with the program you can make cool looking web pages.   ";

namespace detail {
inline constexpr auto aboutChars =
    join("Hi, I'm Brennik Ostra from the Netherlands. I like making programs to help people. I "
         "also love making web sites. View my site at: ",
         address<makerSite>,
         " In this program I will learn you to make great WebPages. Please continue. ");
inline constexpr auto makerNoticeChars = join(
    "This program is brought to you by DUVRA. For more of our work, visit ", address<makerSite>);
} // namespace detail

// The author's few words, which About puts in place of the greeting.
inline constexpr ui::Caption aboutText{detail::aboutChars.view()};

// The maker's notice under the logo; it ends with the maker's site.
inline constexpr ui::Caption makerNotice{detail::makerNoticeChars.view()};

// The version labels of the welcome window and the lesson menu.
inline constexpr ui::Caption welcomeVersion = "Version " QUILLORA_VERSION_TEXT;
inline constexpr ui::Caption menuVersion = "Version: " QUILLORA_VERSION_TEXT;

// The lesson menu's heading over the lessons that have no window yet.
inline constexpr ui::Caption laterLessonsHeading = "Advanced lessons (coming in a later version)";

// The example object's notice when its page was saved but nothing could
// open it, around the page's path.
inline constexpr std::string_view pageSavedAs = "Your page is saved as ";
inline constexpr std::string_view typeThisAddress =
    ". Type this address into your web browser to see it.";

// The example object's notice when its page could not be saved at all: the
// first text, the reason, then the last. Plain words, and no path, since no
// file is there to find.
inline constexpr std::string_view pageNotSaved = "Your page could not be saved, because ";
inline constexpr std::string_view pageNotSavedEnd = ".";
inline constexpr ui::PageWriteReasons pageNotSavedReasons = {
    // NoTemporaryFolder
    "there is no folder for temporary files",
    // NoPrivateFolder
    "there is no folder for temporary files that only you can use",
    // NotAllowed
    "you may not write into the folder for temporary files",
    // PathTooLong
    "the folder for temporary files has so long a name that no web browser could open the page "
    "there",
    // FolderInTheWay
    "a folder of the same name stands where the page should go",
    // DiskFull
    "the disk is full",
    // FileTooLarge
    "it is larger than the files you may make",
    // Refused
    "the system did not let it be written",
};

// What a screen reader calls the pictures of the welcome window and the
// lesson menu.
inline constexpr ui::Caption bannerName = "Quillora";
inline constexpr ui::Caption logoName = "DUVRA logo";

// What a screen reader says of the welcome window and of the lesson menu,
// whose captions are the same.
inline constexpr ui::Caption welcomeWindowDescription = "Welcome";
inline constexpr ui::Caption lessonMenuDescription = "Lesson menu";

// What a screen reader says about the buttons of those lessons.
inline constexpr ui::Caption lessonNotThereYet =
    "This lesson is not there yet, so the button does nothing.";

} // namespace quillora::content
