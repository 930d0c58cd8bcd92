# The voice pane: a widget over the voice core, kept apart so the core stays free of widgets.
# Included from the top-level CMakeLists.txt after the voice folder.
add_library(orvane_voicepane STATIC
  ${CMAKE_CURRENT_LIST_DIR}/voice_pane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voice_pane.h)
set_target_properties(orvane_voicepane PROPERTIES AUTOMOC ON)
target_include_directories(orvane_voicepane PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orvane_voicepane PUBLIC orvane_voice orvane_voice_audio orvane_imaging Qt6::Widgets)
