# How layers and executables are declared.

# Declares the next layer from folders of src/. A layer is an object library because components, ports and boot hooks
# register themselves, and an archive would drop every file that nobody names. HOT layers are always optimised.
#
# `layer_NAME` gives what code over the layer compiles and links against; `objects_NAME` adds the objects of the layer
# and of all below it.
function(quiltmoor_layer name)
    cmake_parse_arguments(arg "HOT" "" "FOLDERS;LIBRARIES" ${ARGN})
    list(TRANSFORM arg_FOLDERS REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/src/\\1/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})

    get_property(below GLOBAL PROPERTY top_layer)
    set_property(GLOBAL PROPERTY top_layer ${name})
    add_library(layer_${name} INTERFACE)
    add_library(objects_${name} INTERFACE)
    target_include_directories(layer_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(layer_${name} INTERFACE fmt::fmt)
    if(below)
        target_link_libraries(layer_${name} INTERFACE layer_${below})
        target_link_libraries(objects_${name} INTERFACE objects_${below})
    endif()
    foreach(library IN LISTS arg_LIBRARIES)
        target_link_libraries(layer_${name} INTERFACE $<LINK_ONLY:${library}>)
    endforeach()
    if(NOT sources)
        return()
    endif()

    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE fmt::fmt ${arg_LIBRARIES})
    target_sources(objects_${name} INTERFACE $<TARGET_OBJECTS:${name}>)
    if(arg_HOT)
        quiltmoor_precompile(${name} ${QUILTMOOR_HOT_LEVEL} Precompiled.h)
    else()
        quiltmoor_precompile(${name} ${QUILTMOOR_LEVEL} Precompiled.h)
    endif()
endfunction()

function(quiltmoor_check_layers)
    add_custom_target(layer_check ALL COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-layers.sh)
endfunction()

# Outside the optimised build, the executables over the top layer share its objects and those below as one library:
# linked whole into each, the tests, the driver and the tools that draw with the game would each carry a copy of the
# game, some hundreds of megabytes under the sanitizers. Being linked whole, the library keeps every object, so every
# registration still runs when it loads. Players get one executable: the optimised build links the objects into it.
function(quiltmoor_share_top_layer)
    get_property(top GLOBAL PROPERTY top_layer)
    if(QUILTMOOR_OPTIMIZE)
        return()
    endif()
    add_library(shared_${top} SHARED)
    set_target_properties(shared_${top} PROPERTIES OUTPUT_NAME quiltmoor-${top} LINKER_LANGUAGE CXX)
    target_link_libraries(shared_${top} PRIVATE layer_${top} objects_${top})
endfunction()

# An executable over LAYER and all below it. WITH_ASSETS bakes the content first; HOT always optimises its sources.
function(quiltmoor_executable name)
    cmake_parse_arguments(arg "WITH_ASSETS;HOT;TEST" "LAYER" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE layer_${arg_LAYER} ${arg_LIBRARIES})
    if(TARGET shared_${arg_LAYER})
        target_link_libraries(${name} PRIVATE shared_${arg_LAYER})
    else()
        target_link_libraries(${name} PRIVATE objects_${arg_LAYER})
    endif()
    if(arg_TEST)
        quiltmoor_precompile(${name} -O0 Precompiled.h PrecompiledTests.h)
    elseif(arg_HOT)
        quiltmoor_precompile(${name} ${QUILTMOOR_HOT_LEVEL} Precompiled.h)
    else()
        quiltmoor_precompile(${name} ${QUILTMOOR_LEVEL} Precompiled.h)
    endif()
    if(arg_WITH_ASSETS)
        add_dependencies(${name} assets)
    endif()
endfunction()
