# The app as the runner starts it, the steps of a dictation on the test desktop (a sentence spoken into
# the virtual microphone, the target's text read back) and the test session's sway, for the desktop tests
# and the desktop benches; included by whichever of them is configured first.
if(NOT TARGET orvane_desktop_support)
  add_library(orvane_desktop_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/dictation_outcome.h
    ${CMAKE_CURRENT_LIST_DIR}/dictation_steps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dictation_steps.h
    ${CMAKE_CURRENT_LIST_DIR}/started_app.cpp
    ${CMAKE_CURRENT_LIST_DIR}/started_app.h
    ${CMAKE_CURRENT_LIST_DIR}/sway_session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sway_session.h
  )
  target_include_directories(orvane_desktop_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(orvane_desktop_support PUBLIC OrvaneRunner orvane_test_waits PRIVATE orvane_compile_options)
  target_compile_definitions(orvane_desktop_support PRIVATE ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
