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
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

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
