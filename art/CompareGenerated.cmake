# Runs the picture generator into a fresh folder and compares what it writes,
# byte for byte, with the files kept in the repository.
#   cmake -DGENERATOR=... -DSOURCE_DIR=... -DWORK_DIR=... -DFILES=a;b -P CompareGenerated.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${GENERATOR}" "${WORK_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${result}")
endif()
set(differ "")
foreach(name IN LISTS FILES)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                            "${SOURCE_DIR}/${name}" "${WORK_DIR}/${name}"
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        list(APPEND differ ${name})
    endif()
endforeach()
if(differ)
    message(FATAL_ERROR "art/ differs from the generator's output: ${differ}\n"
                        "Run quillora_artgen art/ and review the pictures.")
endif()
