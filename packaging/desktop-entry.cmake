# Runs at install time: writes the desktop entry with the full path of the installed
# program and installs it. Set by the caller: ILVANE_BINDIR, ILVANE_APPLICATIONS_DIR,
# ILVANE_DESKTOP_IN, ILVANE_DESKTOP_OUT.
if(IS_ABSOLUTE "${ILVANE_BINDIR}")
  set(exe "${ILVANE_BINDIR}/ilvane")
else()
  set(exe "${CMAKE_INSTALL_PREFIX}/${ILVANE_BINDIR}/ilvane")
endif()
if(IS_ABSOLUTE "${ILVANE_APPLICATIONS_DIR}")
  set(dest "${ILVANE_APPLICATIONS_DIR}")
else()
  set(dest "${CMAKE_INSTALL_PREFIX}/${ILVANE_APPLICATIONS_DIR}")
endif()

# One quoted argument by the desktop entry rules: the quoting rule puts a backslash
# before \ " ` $, the string rule then doubles every backslash, and % is written %%.
string(REPLACE "\\" "\\\\\\\\" ILVANE_EXEC "${exe}")
foreach(c "\"" "`" "$")
  string(REPLACE "${c}" "\\\\${c}" ILVANE_EXEC "${ILVANE_EXEC}")
endforeach()
string(REPLACE "%" "%%" ILVANE_EXEC "${ILVANE_EXEC}")
set(ILVANE_EXEC "\"${ILVANE_EXEC}\"")

configure_file("${ILVANE_DESKTOP_IN}" "${ILVANE_DESKTOP_OUT}" @ONLY)
file(INSTALL "${ILVANE_DESKTOP_OUT}" DESTINATION "${dest}")
