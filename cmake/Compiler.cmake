# Compiler flags, the compiler cache and the shared precompiled headers.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Quiltmoor needs clang 19 or later (g++ 12 frees coroutine temporaries twice). Use ./run.sh.")
endif()

option(QUILTMOOR_OPTIMIZE "Optimise everything" OFF)
option(QUILTMOOR_DEVELOPMENT "A development build: verbose logs and the debug panel" OFF)
set(QUILTMOOR_SANITIZERS "" CACHE STRING "Sanitizers to build with, as for -fsanitize")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)

set(QUILTMOOR_FLAGS -std=c++20 -pthread -ffp-contract=off -DGLM_FORCE_CTOR_INIT)
if(QUILTMOOR_OPTIMIZE)
    list(APPEND QUILTMOOR_FLAGS -DNDEBUG)
    set(QUILTMOOR_LEVEL -O2)
    set(QUILTMOOR_HOT_LEVEL -O2)
else()
    # The lowest layers change least and run most, so they are worth optimising even here.
    set(QUILTMOOR_LEVEL -O0)
    set(QUILTMOOR_HOT_LEVEL -O1)
    # Position-independent everywhere, as the precompiled headers must match: the layers go into a shared library.
    list(APPEND QUILTMOOR_FLAGS -D_GLIBCXX_ASSERTIONS -fPIC)
    add_compile_options(-gline-tables-only -fdebug-compilation-dir=.)
    # Relative relocations packed, and the line tables compressed: a third less disk for each program and library.
    add_link_options(-Wl,-z,pack-relative-relocs -Wl,--compress-debug-sections=zlib)
endif()
if(QUILTMOOR_SANITIZERS)
    list(APPEND QUILTMOOR_FLAGS -fsanitize=${QUILTMOOR_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${QUILTMOOR_SANITIZERS})
endif()
# Debian's own std::stable_sort uses a deprecated function, and small vectors are meant to be copied in loops.
add_compile_options(${QUILTMOOR_FLAGS} -Wall -Wextra -Werror
    -Wno-missing-field-initializers -Wno-deprecated-declarations -Wno-range-loop-construct)
add_compile_definitions(QUILTMOOR_DEVELOPMENT=$<BOOL:${QUILTMOOR_DEVELOPMENT}> QUILTMOOR_VERSION="${PROJECT_VERSION}")
add_link_options(-pthread -fuse-ld=lld -Wl,--as-needed)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

if(DEFINED ENV{XDG_CACHE_HOME})
    set(QUILTMOOR_CACHE $ENV{XDG_CACHE_HOME}/quiltmoor)
elseif(DEFINED ENV{HOME})
    set(QUILTMOOR_CACHE $ENV{HOME}/.cache/quiltmoor)
else()
    set(QUILTMOOR_CACHE ${PROJECT_BINARY_DIR}/cache)
endif()

# Compiles `target` at `level` with the given headers of third-party includes precompiled.
#
# CMake's own precompiled headers live in the build folder, which defeats ccache between work trees. Ours live at one
# path outside every tree, keyed by compiler, flags and contents, and are rebuilt when a system header changes.
function(quiltmoor_precompile target level)
    set(text "")
    foreach(header IN LISTS ARGN)
        file(READ ${PROJECT_SOURCE_DIR}/cmake/${header} part)
        string(APPEND text "${part}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/${header})
    endforeach()
    string(MD5 key "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILER_VERSION} ${QUILTMOOR_FLAGS} ${level} ${text}")
    set(stem ${QUILTMOOR_CACHE}/${key})
    set(compile ${CMAKE_CXX_COMPILER} ${QUILTMOOR_FLAGS} ${level})

    get_property(checked GLOBAL PROPERTY checked_${key})
    if(NOT checked)
        set_property(GLOBAL PROPERTY checked_${key} TRUE)
        file(LOCK ${stem}.lock GUARD FUNCTION)
        execute_process(COMMAND ${compile} -include-pch ${stem}.pch -fsyntax-only -x c++ /dev/null
            RESULT_VARIABLE stale OUTPUT_QUIET ERROR_QUIET)
        if(stale)
            file(WRITE ${stem}.h "${text}")
            execute_process(COMMAND ${compile} -fpch-instantiate-templates -x c++-header ${stem}.h -o ${stem}.pch
                COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endif()
    target_compile_options(${target} PRIVATE ${level} "SHELL:-include-pch \"${stem}.pch\"")
endfunction()
