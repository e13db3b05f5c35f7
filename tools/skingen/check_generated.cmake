# Regenerates the skins into a scratch folder and compares every file with the
# committed one, so a change to the generator cannot land without its pictures.
#   cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P check_generated.cmake
# Exits with 77 (reported as skipped) when the generator's Python modules or
# fonts are not installed.
set(python /usr/bin/python3)
if(NOT EXISTS ${python})
  message("skipped: ${python} not found")
  cmake_language(EXIT 77)
endif()
execute_process(
  COMMAND ${python} -c "import cairo, gi; gi.require_version('PangoCairo', '1.0'); from gi.repository import PangoCairo"
  RESULT_VARIABLE have_modules OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND fc-list "AR PL UKai CN" family OUTPUT_VARIABLE have_brush ERROR_QUIET)
execute_process(COMMAND fc-list "WenQuanYi Micro Hei" family OUTPUT_VARIABLE have_sans ERROR_QUIET)
if(NOT have_modules EQUAL 0 OR have_brush STREQUAL "" OR have_sans STREQUAL "")
  message("skipped: python3-cairo, python3-gi-cairo, fonts-arphic-ukai or fonts-wqy-microhei missing")
  cmake_language(EXIT 77)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${python} ${SOURCE_DIR}/tools/skingen/skingen.py --root ${WORK_DIR}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "skingen.py failed (${rc})")
endif()

file(GLOB_RECURSE generated RELATIVE ${WORK_DIR} ${WORK_DIR}/skin/*)
list(LENGTH generated count)
if(count LESS 40)
  message(FATAL_ERROR "skingen.py wrote only ${count} files")
endif()
set(stale "")
foreach(f IN LISTS generated)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${f} ${SOURCE_DIR}/${f}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale ${f})
  endif()
endforeach()
if(stale)
  string(REPLACE ";" "\n  " stale "${stale}")
  message(FATAL_ERROR "committed skin files differ from the generator's output "
                      "(run /usr/bin/python3 tools/skingen/skingen.py):\n  ${stale}")
endif()
message("all ${count} generated skin files match")
