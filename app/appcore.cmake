# Folders, global state, user settings, global objects, the column and alert-list files, registry
# helpers and the interface customisation: part of qel_appcore (the edition switches, editions.cpp,
# are listed in app.cmake).
include_guard(GLOBAL)
target_sources(qel_appcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/folders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/globalstate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings/usersettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings/globalobjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings/columnfiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/util/registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/features/embui.cpp)
