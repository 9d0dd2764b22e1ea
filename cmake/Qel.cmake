# Helpers shared by every folder's CMakeLists.

# qel_module(NAME FILE_NAME SOURCES... [LIBS ...]): a run-time module that the program loads by file
# name from its program folder (dlopen), built under that exact name ("Gosmer.dll", "Jelk.dll").
function(qel_module name file_name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME "${file_name}" SUFFIX ""
                        LIBRARY_OUTPUT_DIRECTORY ${QEL_PROGRAM_DIR}
                        CXX_VISIBILITY_PRESET hidden)
  if(M_LIBS)
    target_link_libraries(${name} PRIVATE ${M_LIBS})
  endif()
endfunction()

# qel_program(NAME FILE_NAME SOURCES... [LIBS ...]): a companion program in the program folder.
function(qel_program name file_name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${M_SOURCES})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME "${file_name}" SUFFIX "")
  if(M_LIBS)
    target_link_libraries(${name} PRIVATE ${M_LIBS})
  endif()
endfunction()

# qel_test(NAME SOURCES... LIBS ... [PICTURES] [FONTCONFIG FILE]): one GoogleTest executable, run
# by ctest under the offscreen platform, with the fixture folder and the program folder known to
# it. Its main (tests/common/test_main.cpp) gives the run a private temporary folder, $HOME and XDG
# folders; ctest gives it the tests' font configuration (FILE in its place, for a test of what
# the program does without a family). A program comparing pictures (one including
# tests/common/golden.h or pictures.h, or marked PICTURES) is labelled "pictures": CI runs those
# again with more fonts installed.
function(qel_test name)
  cmake_parse_arguments(T "PICTURES" "FONTCONFIG" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} qel_test_main GTest::gtest Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    QEL_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}")
  if(NOT T_FONTCONFIG)
    set(T_FONTCONFIG ${QEL_TEST_FONTCONFIG})
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${T_FONTCONFIG}" TIMEOUT 600)
  if(NOT T_PICTURES)
    foreach(src ${T_SOURCES})
      get_filename_component(src ${src} ABSOLUTE)
      if(EXISTS ${src})
        file(STRINGS ${src} hit REGEX "#include \"tests/common/(golden|pictures)\\.h\"")
        if(hit)
          set(T_PICTURES ON)
          break()
        endif()
      endif()
    endforeach()
  endif()
  if(T_PICTURES)
    set_property(TEST ${name} APPEND PROPERTY LABELS pictures)
  endif()
endfunction()
