# Whole-tree sanitizer builds, included from the top CMakeLists before any target is defined.
# QEL_TSAN: ThreadSanitizer for every target; the tests then run under it as usual.
# QEL_ASAN: AddressSanitizer and UndefinedBehaviorSanitizer; any report fails the test that made it.
# Its debug information is line tables only (-g1, after the build type's -g): reports still name
# file and line, and the instrumented test programs take a good third less disk than with -g.
option(QEL_TSAN "Build everything with ThreadSanitizer" OFF)
if(QEL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=thread)
endif()
option(QEL_ASAN "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QEL_ASAN)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
