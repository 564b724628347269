# Each layer of the program is a library of its own, and a layer sees the
# headers of exactly the layers it links. Includes are written from the
# repository's root ("ui/live_window.h"), so the include folder of a layer is
# a folder in the build tree that holds one link, named like the layer's
# source folder, to that folder and nothing else.
#
#   quillora_layer(<target> <source folder>)   e.g. quillora_layer(quillora_ui ui)
#
# Where the build folder cannot hold links, every layer falls back to the
# repository's root and the global property QUILLORA_LAYERS_ENFORCED is OFF.

set_property(GLOBAL PROPERTY QUILLORA_LAYERS_ENFORCED ON)

function(quillora_layer target folder)
    string(REPLACE "/" "_" key "${folder}")
    set(root ${PROJECT_BINARY_DIR}/layers/${key})
    set(link ${root}/${folder})
    set(source ${PROJECT_SOURCE_DIR}/${folder})
    set(made 0)
    get_property(enforced GLOBAL PROPERTY QUILLORA_LAYERS_ENFORCED)
    if(enforced)
        if(IS_SYMLINK ${link})
            file(READ_SYMLINK ${link} current)
            if(current STREQUAL source)
                set(made 1)
            else()
                file(REMOVE ${link})
            endif()
        endif()
        if(NOT made)
            get_filename_component(parent ${link} DIRECTORY)
            file(MAKE_DIRECTORY ${parent})
            file(CREATE_LINK ${source} ${link} RESULT result SYMBOLIC)
            if(result EQUAL 0)
                set(made 1)
            else()
                message(WARNING "No links in the build folder (${result}): the layers share "
                                "the repository's root as include folder and go unchecked")
                set_property(GLOBAL PROPERTY QUILLORA_LAYERS_ENFORCED OFF)
            endif()
        endif()
    endif()
    if(made)
        target_include_directories(${target} PUBLIC ${root})
    else()
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    endif()
endfunction()
