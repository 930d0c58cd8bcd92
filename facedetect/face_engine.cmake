# The detection engine on top of the building blocks: face templates and masks from bitmaps 201
# and 202, the multi-scale search and the detection worker. Included from this folder's
# CMakeLists.txt after orvane_facedetect is defined.

# Bitmaps 201 and 202 are compiled in byte for byte from their BMP files in resources/.
set(FACE_MODEL_TEMPLATE ${PROJECT_SOURCE_DIR}/resources/face_template_201.bmp)
set(FACE_MODEL_MASK ${PROJECT_SOURCE_DIR}/resources/face_mask_202.bmp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FACE_MODEL_TEMPLATE} ${FACE_MODEL_MASK})
function(orvane_bytes_of FILE OUT_VAR)
  file(READ ${FILE} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
         "\\1\n    " bytes "${bytes}")
  set(${OUT_VAR} "${bytes}" PARENT_SCOPE)
endfunction()
orvane_bytes_of(${FACE_MODEL_TEMPLATE} FACE_TEMPLATE_BYTES)
orvane_bytes_of(${FACE_MODEL_MASK} FACE_MASK_BYTES)
configure_file(${CMAKE_CURRENT_LIST_DIR}/face_model_bitmaps.cpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/face_model_bitmaps.cpp @ONLY)

target_sources(orvane_facedetect PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/face_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/face_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/find_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detect_proc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detect_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/face_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/face_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_drawing.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/face_model_bitmaps.cpp)
find_package(Threads REQUIRED)
target_link_libraries(orvane_facedetect PUBLIC orvane_codepage Qt6::Gui Threads::Threads)
