# Fails when a text of a program's sources has no finished translation. The TS file is brought up
# to the sources in a copy (as the update_translations target would) and compiled: lrelease must
# count no unfinished entry and ignore no untranslated text. A text added to the code without a
# translation, or a translation left unfinished, both fail.
# Run as: cmake -DLUPDATE=... -DLRELEASE=... -DTS=file.ts -DFOLDERS=a,b -DOPTIONS=o,p -DWORK=dir
#         -P check_translation.cmake
string(REPLACE "," ";" folders "${FOLDERS}")
string(REPLACE "," ";" options "${OPTIONS}")
get_filename_component(name ${TS} NAME)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${TS} DESTINATION ${WORK})
execute_process(COMMAND ${LUPDATE} ${options} ${folders} -ts ${WORK}/${name}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed on ${name}:\n${out}")
endif()
execute_process(COMMAND ${LRELEASE} ${WORK}/${name} -qm ${WORK}/${name}.qm
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lrelease failed on ${name}:\n${out}")
endif()
if(NOT out MATCHES "Generated [0-9]+ translation\\(s\\) \\([0-9]+ finished and 0 unfinished\\)" OR
   out MATCHES "Ignored")
  # Name the texts, so that the one who adds them knows what to translate.
  file(READ ${WORK}/${name} ts)
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\">" missing "${ts}")
  list(TRANSFORM missing REPLACE "<source>([^<]*)</source>.*" "  \\1\n")
  string(JOIN "" missing ${missing})
  message(FATAL_ERROR "${name} lacks translations (update it: cmake --build build --target update_translations):\n"
                      "${out}\n${missing}")
endif()
message(STATUS "${name}: ${out}")
