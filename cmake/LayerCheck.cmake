# A test that the build keeps each layer to the headers it may use: for every
# row below a one-line source that includes one header is compiled with
# exactly the include folders and definitions of one layer's library. A
# header of a layer it does not link, or of a platform, must not be found;
# the rows that include a header the layer may use show that the probe
# itself compiles.
#
#   quillora_layer_probe(<name> <target> <header> ALLOWED|FORBIDDEN)

function(quillora_layer_probe name target header verdict)
    set(source ${PROJECT_BINARY_DIR}/layer_probes/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    set(probe quillora_layer_probe_${name})
    add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${source})
    # The layer's include folders and definitions without a dependency on its
    # library, so that building a probe never builds anything else.
    target_include_directories(${probe}
                               PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${probe}
                               PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_compile_options(${probe} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
    set_property(GLOBAL APPEND PROPERTY QUILLORA_LAYER_PROBES "${probe}|${header}|${verdict}")
endfunction()

function(quillora_layer_check_test)
    get_property(probes GLOBAL PROPERTY QUILLORA_LAYER_PROBES)
    string(REPLACE ";" "," rows "${probes}")
    add_test(NAME core_layers_see_only_what_they_link
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} "-DROWS=${rows}"
                     -DCONFIG=$<CONFIG> -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
endfunction()
