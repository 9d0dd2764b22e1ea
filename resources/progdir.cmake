# The program folder's shipped files: resources/progdir/* copied as they are, and the protected
# files of resources/protected/ packed with qelini under the installation's default pass phrases.
file(GLOB_RECURSE qel_progdir_files RELATIVE ${CMAKE_CURRENT_LIST_DIR}/progdir CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/progdir/*)
set(qel_progdir_outputs)
foreach(f ${qel_progdir_files})
  add_custom_command(
    OUTPUT ${QEL_PROGRAM_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/progdir/${f}
            ${QEL_PROGRAM_DIR}/${f}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/progdir/${f}
    VERBATIM)
  list(APPEND qel_progdir_outputs ${QEL_PROGRAM_DIR}/${f})
endforeach()

# Pass phrases as the program builds them by default: "<QSID>@<WhichAutoUpInfo>@<VersionWord>"
# for the version file, Connect.cfg [Other] ProtectedIniPass for the other protected files.
set(qel_pass_dir ${CMAKE_CURRENT_BINARY_DIR}/protected)
file(WRITE ${qel_pass_dir}/version.pass "qel@2@Qelwdq\n")
file(WRITE ${qel_pass_dir}/protected.pass "QelEmbUiDai1\n")
foreach(p "qelw.daq;version.pass" "embui.dai;protected.pass")
  list(GET p 0 out)
  list(GET p 1 pass)
  add_custom_command(
    OUTPUT ${QEL_PROGRAM_DIR}/${out}
    COMMAND qelini pack ${CMAKE_CURRENT_LIST_DIR}/protected/${out}.ini ${QEL_PROGRAM_DIR}/${out}
            -p ${qel_pass_dir}/${pass}
    DEPENDS qelini ${CMAKE_CURRENT_LIST_DIR}/protected/${out}.ini
    VERBATIM)
  list(APPEND qel_progdir_outputs ${QEL_PROGRAM_DIR}/${out})
endforeach()

add_custom_target(qel_progdir ALL DEPENDS ${qel_progdir_outputs})
