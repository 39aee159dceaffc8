# Compiler settings shared by every target of the tree.
set(KELTO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough -Werror)

if(KELTO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

function(kelto_target_defaults target)
    target_compile_options(${target} PRIVATE ${KELTO_WARNINGS})
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()
