# The size of quillora.exe that the README gives ("about N KB") is the
# built program's, to within 5 %.
#   cmake -DREADME=README.md -DEXE=quillora.exe -P readme_exe_size.cmake
file(READ ${README} readme)
if(NOT readme MATCHES "quillora\\.exe`[ \n]+\\(about[ \n]+([0-9]+)[ \n]+KB\\)")
    message(FATAL_ERROR "the README gives no size of quillora.exe as \"quillora.exe` (about N KB)\"")
endif()
set(said ${CMAKE_MATCH_1})
file(SIZE ${EXE} bytes)
math(EXPR built "(${bytes} + 500) / 1000")
math(EXPR low "${said} * 95 / 100")
math(EXPR high "${said} * 105 / 100")
if(built LESS low OR built GREATER high)
    message(FATAL_ERROR "the README says quillora.exe is about ${said} KB; the build made "
                        "${built} KB (${bytes} bytes): write that figure into the README")
endif()
message(STATUS "quillora.exe: ${built} KB, the README says about ${said} KB")
