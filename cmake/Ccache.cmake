# The compiler cache for every build of the tree (the main one, the sanitizer builds and the fuzz
# projects): paths in its keys are taken relative to the tree and the build folder is left out, so
# another clone, or another build folder beside this one, finds what an earlier build compiled.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  get_filename_component(qel_ccache_base ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
  set(qel_ccache ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${qel_ccache_base} CCACHE_NOHASHDIR=1
                 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${qel_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${qel_ccache})
endif()
