# Compiler settings shared by every target of the tree. Warnings are errors
# where the compiler is the one the tree is kept clean for: scripts/test and
# CI configure with -DCMAKE_COMPILE_WARNING_AS_ERROR=ON. A user's build
# leaves it off, so a newer compiler's new warning does not stop it.
set(KELTO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)

if(KELTO_SANITIZE STREQUAL "thread")
    # The thread tests' build: races, not speed or stepping, so -O1 (the
    # tool's own advice) and line tables only, for the reports' lines.
    add_compile_options(-fsanitize=thread -O1 -g1 -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(KELTO_SANITIZE)
    # Line tables only (-g1): a report's stack names its lines, and the
    # tests' build compiles a seventh faster than with full debug records.
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined -g1)
    add_link_options(-fsanitize=address,undefined)
endif()

# Compiles a target's files in batches (unity build) when KELTO_UNITY is on:
# the Qt and standard headers, most of what a file costs, are parsed once per
# batch. A batch is one translation unit, so the names a file keeps to itself
# must not meet another's (UnityBatchNamesTest checks every batch).
function(kelto_unity target batch_size)
    if(KELTO_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
    endif()
endfunction()

# clang's precompiled headers: the standard and Qt headers most files take
# (and gtest's in the tests) are parsed once per target rather than once per
# batch, a third of a batch's compile. gcc's are larger than what they save,
# so a gcc build goes without. A file still includes what it uses: the build
# without them (gcc's) fails on a file that leans on them.
set(KELTO_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory>
    <optional> <string> <utility> <vector>
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QImage> <QLabel> <QObject>
    <QPainter> <QPointer> <QString> <QStringList> <QTimer> <QWidget>)
if(KELTO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(KELTO_USE_PCH TRUE)
else()
    set(KELTO_USE_PCH FALSE)
endif()
# The target's own precompiled header, of KELTO_PCH_HEADERS and the extra
# headers given.
function(kelto_pch target)
    if(KELTO_USE_PCH)
        target_precompile_headers(${target} PRIVATE ${KELTO_PCH_HEADERS} ${ARGN})
        # Without the header's time in it, ccache can keep the header and
        # what compiles with it.
        target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
endfunction()
# The target compiles with another's precompiled header; its compile flags
# are those of the other's and more definitions.
function(kelto_pch_from target other)
    if(KELTO_USE_PCH)
        target_precompile_headers(${target} REUSE_FROM ${other})
    endif()
endfunction()

# PipeWire's calls are macros made of GNU statement expressions, which clang's
# -Wpedantic reports where they are expanded, in our files: whoever takes
# PipeWire's headers takes them as the library writes them.
function(kelto_pipewire_macros imported)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set_property(TARGET ${imported} APPEND PROPERTY
            INTERFACE_COMPILE_OPTIONS $<$<COMPILE_LANGUAGE:CXX>:-Wno-gnu-statement-expression>)
    endif()
endfunction()

function(kelto_target_defaults target)
    target_compile_options(${target} PRIVATE ${KELTO_WARNINGS})
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

# moc runs only for a target whose files (or the headers of the same name)
# declare a QObject or include their moc output: a target with AUTOMOC
# compiles nothing before everything it links is built (libapp.so among
# them), and the tests and benchmarks but one declare none.
function(kelto_moc_if_needed target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
        get_filename_component(source_dir ${source} DIRECTORY)
        get_filename_component(stem ${source} NAME_WE)
        foreach(file ${source} ${source_dir}/${stem}.h)
            if(EXISTS ${file})
                file(STRINGS ${file} qobject
                     REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include [\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")
                if(qobject)
                    return()
                endif()
            endif()
        endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# The test and benchmark programs, which are never shipped, link with lld
# where it is installed: a third of ld's time for these sanitized programs.
find_program(KELTO_LLD ld.lld)
function(kelto_fast_link target)
    if(KELTO_LLD)
        target_link_options(${target} PRIVATE -fuse-ld=lld)
    endif()
endfunction()
