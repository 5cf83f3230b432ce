# SPDX-License-Identifier: GPL-3.0-or-later
# The program's command line as a shell sees it (VANTREL: the executable):
# --help-all lists Qt's options, each of which the program accepts and hands
# to Qt; a wrong option ends it with status 2.

function(run_vantrel)
  execute_process(COMMAND ${VANTREL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# expect(<what failed> <condition>...)
function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${what}: status ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endfunction()

run_vantrel(--help-all)
expect("--help-all" rc EQUAL 0)
foreach(text "Usage: vantrel [options]" "--port <name>" "--platform <platformName[:options]>" "--reverse ")
  string(FIND "${out}" "${text}" at)
  expect("--help-all lacks ${text}" at GREATER -1)
endforeach()

# Every option Qt lists is taken, with or without a value, before --version.
string(REGEX MATCHALL "\n  --[a-z-]+( <[^>]+>)?" listed "${out}")
set(n 0)
foreach(entry ${listed})
  string(REGEX REPLACE "^\n  --([a-z-]+).*" "\\1" name "${entry}")
  if(name MATCHES "^(help|help-all|version|port)$")
    continue()
  endif()
  if(entry MATCHES "<")
    run_vantrel(-${name} x --version)
  else()
    run_vantrel(-${name} --version)
  endif()
  expect("-${name} is refused" rc EQUAL 0 AND out MATCHES "^vantrel ")
  math(EXPR n "${n} + 1")
endforeach()
expect("--help-all listed only ${n} Qt options" n GREATER_EQUAL 8)

run_vantrel(--bogus)
expect("--bogus" rc EQUAL 2)
string(FIND "${err}" "Unknown option 'bogus'" at)
expect("--bogus without its error" at GREATER -1)
run_vantrel(surplus)
expect("a stray argument" rc EQUAL 2)

# -platform reaches Qt: Qt itself reports the platform it cannot find.
run_vantrel(-platform vantrel-none)
string(FIND "${err}" "\"vantrel-none\"" at)
expect("-platform did not reach Qt" at GREATER -1 AND NOT rc EQUAL 0)
