# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build in BUILD_DIR into a prefix under WORK_DIR and checks that
# the prefix holds the programs, their manual pages, the menu entry, its icon
# and AppStream metadata, and that the installed program starts.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
foreach(f bin/vantrel bin/vantrel-sim share/applications/vantrel.desktop
          share/icons/hicolor/scalable/apps/vantrel.svg share/man/man1/vantrel.1 share/man/man1/vantrel-sim.1
          share/metainfo/org.example.vantrel.metainfo.xml)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()

# The menu entry starts the installed program by name, with the installed icon.
file(READ "${prefix}/share/applications/vantrel.desktop" desktop)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=vantrel" "Icon=vantrel")
  string(FIND "${desktop}" "${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks the line ${line}")
  endif()
endforeach()

run("${prefix}/bin/vantrel" --version)
if(NOT out MATCHES "^vantrel [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "vantrel --version printed: ${out}")
endif()
run("${prefix}/bin/vantrel-sim" --help)


# The menu entry and the AppStream metadata pass their validators, where
# these are installed.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  run(${DESKTOP_FILE_VALIDATE} "${prefix}/share/applications/vantrel.desktop")
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  run(${APPSTREAMCLI} validate --no-net "${prefix}/share/metainfo/org.example.vantrel.metainfo.xml")
endif()
