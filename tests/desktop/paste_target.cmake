# The plain text window that desktop tests and benches paste into (see paste_target.cpp); included by
# whichever of them is configured first.
if(NOT TARGET orvane_paste_target)
  add_executable(orvane_paste_target ${CMAKE_CURRENT_LIST_DIR}/paste_target.cpp)
  target_link_libraries(orvane_paste_target PRIVATE Qt6::Widgets orvane_compile_options)
endif()
