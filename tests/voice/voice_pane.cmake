# The voice pane's widget tests, apart from the core's voice_tests. Included from
# tests/CMakeLists.txt.
add_executable(voicepane_tests
  ${CMAKE_CURRENT_LIST_DIR}/../control/qt_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voice_pane_test.cpp)
target_include_directories(voicepane_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(voicepane_tests PRIVATE orvane_voicepane Qt6::Test GTest::gtest)
gtest_discover_tests(voicepane_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
