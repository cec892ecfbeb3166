# Warning and sanitizer flags shared by every target of the project.
add_library(orvane_compile_options INTERFACE)
target_compile_options(orvane_compile_options INTERFACE -Wall -Wextra -Wpedantic)
if(ORVANE_WERROR)
  target_compile_options(orvane_compile_options INTERFACE -Werror)
endif()
if(ORVANE_SANITIZERS)
  set(_orvane_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(orvane_compile_options INTERFACE ${_orvane_san})
  target_link_options(orvane_compile_options INTERFACE ${_orvane_san})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 cannot compile coroutine lambdas under -fsanitize=function.
    target_compile_options(orvane_compile_options INTERFACE -fno-sanitize=function)
  endif()
endif()

# gold links the test and bench programs (large, with debug information and sanitizers) about twice as
# fast as the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold ORVANE_LINKER_GOLD)
if(ORVANE_LINKER_GOLD)
  target_link_options(orvane_compile_options INTERFACE -fuse-ld=gold)
endif()
