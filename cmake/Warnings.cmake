# Warnings are shown everywhere, and are errors in the project's own builds (test.sh and CI turn
# VANTELLO_WERROR on). A packager's build, with its own flags and a newer compiler, never stops on one.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(VANTELLO_WERROR)
  add_compile_options(-Werror)
endif()
# Sanitizers are one switch for the whole tree.
if(VANTELLO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
