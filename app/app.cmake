# qel_app: the application object; QelW: the program.
target_sources(qel_appcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/appdirs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/appflags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/applogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editions.cpp)

# The application object needs the document/view layer.
if(NOT TARGET qel_docview)
  return()
endif()

add_library(qel_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/qelwapp.cpp)
target_link_libraries(qel_app PUBLIC qel_appcore qel_docview qel_gdi qel_glimra qel_umbrel qel_frame qel_units
                      qel_options
                      qel_info qel_trade qel_datastore qel_toolkit qel_formula qel_comm qel_login
                      qel_grid)

add_executable(QelW ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(QelW PRIVATE qel_app qel_programres)
