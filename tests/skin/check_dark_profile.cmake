# The dark skin's widgetcalendar.ini read the way the widget reads it:
#   cmake -DMOONLEAF=<moonleaf> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P check_dark_profile.cmake
# 1. It holds every key, so building the layout over it writes nothing.
# 2. The values that make it a different skin are the ones read back.
# 3. It binds the same keys in the same order as a profile the widget creates.
set(ini ${SOURCE_DIR}/skin/dark/widgetcalendar.ini)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/dark ${WORK_DIR}/fresh)
file(COPY ${ini} DESTINATION ${WORK_DIR}/dark)

execute_process(COMMAND ${MOONLEAF} skin ${WORK_DIR}/dark
                OUTPUT_VARIABLE dark_out ERROR_VARIABLE dark_err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT dark_err STREQUAL "")
  message(FATAL_ERROR "moonleaf skin on the dark skin: status ${rc}, stderr: ${dark_err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ini} ${WORK_DIR}/dark/widgetcalendar.ini
                RESULT_VARIABLE changed)
if(NOT changed EQUAL 0)
  message(FATAL_ERROR "the widget added keys to the dark skin's widgetcalendar.ini: it is incomplete")
endif()

foreach(expected
    "Widget.Width=4" "Widget.Height=2"
    "ZodiacImage.X=258" "ZodiacImage.W=78"
    "Day.FontSize=70" "Day.Color1=6078207" "Day.Color2=6320383"
    "ClockHour.Show=1" "ClockHour.FontSize=80" "ClockColon.X=114" "ClockMinute.Show=1"
    "LunarBirthdayIcon.X=18" "CountUpIcon.X=198" "CountUpIcon.Y=200"
    "LunarHoliday.Color=8428799" "SolarHoliday.Y=196")
  string(FIND "${dark_out}" "${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "moonleaf skin did not read '${expected}' from the dark skin:\n${dark_out}")
  endif()
endforeach()

execute_process(COMMAND ${MOONLEAF} skin ${WORK_DIR}/fresh
                OUTPUT_VARIABLE fresh_out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "moonleaf skin on an empty folder: status ${rc}")
endif()
string(REGEX REPLACE "=[^\n]*" "" dark_keys "${dark_out}")
string(REGEX REPLACE "=[^\n]*" "" fresh_keys "${fresh_out}")
if(NOT dark_keys STREQUAL fresh_keys)
  message(FATAL_ERROR "the dark skin binds other keys than a fresh profile:\n${dark_keys}\n---\n${fresh_keys}")
endif()
