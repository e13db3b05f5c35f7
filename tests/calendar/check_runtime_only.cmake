# Fails when the static library LIB references a symbol that neither one of
# its own objects nor the C++ runtime (libstdc++, libm, libc, libgcc)
# defines: the engine must stay free of our other libraries and of any I/O
# library. Run by ctest:
#   cmake -DNM=nm -DCXX=c++ -DLIB=libml_calendar.a -P check_runtime_only.cmake

cmake_minimum_required(VERSION 3.22)

foreach(var NM CXX LIB)
  if(NOT ${var})
    message(FATAL_ERROR "check_runtime_only: ${var} not given")
  endif()
endforeach()

# Names printed by `nm --format=posix` (one "name type ..." per line) whose
# type matches the regular expression TYPES.
function(symbols out types)
  execute_process(COMMAND ${NM} --format=posix ${ARGN}
                  OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "check_runtime_only: ${NM} ${ARGN} failed: ${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+) ${types}( |$)")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Strong undefined references (type U; weak ones may stay unresolved).
symbols(undefined "U" --undefined-only ${LIB})
list(REMOVE_DUPLICATES undefined)

symbols(own "[A-Za-z]" --defined-only ${LIB})

# The runtime's exported symbols.
set(runtime "")
foreach(file libstdc++.so libm.so.6 libc.so.6 libgcc_s.so.1)
  execute_process(COMMAND ${CXX} -print-file-name=${file} OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "check_runtime_only: ${CXX} does not find ${file}")
  endif()
  get_filename_component(path "${path}" REALPATH)
  symbols(names "[A-Za-z]" --dynamic --defined-only "${path}")
  list(APPEND runtime ${names})
endforeach()
execute_process(COMMAND ${CXX} -print-libgcc-file-name OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(EXISTS "${libgcc}")
  symbols(names "[A-Za-z]" --defined-only "${libgcc}")
  list(APPEND runtime ${names})
endif()
# Versioned names ("memcpy@@GLIBC_2.14") count under their plain name.
list(TRANSFORM runtime REPLACE "@.*$" "")

set(foreign "")
foreach(name IN LISTS undefined)
  if(name IN_LIST own OR name IN_LIST runtime)
    continue()
  endif()
  # Linker-made names, and the sanitizer runtime of an instrumented build.
  if(name MATCHES "^(_GLOBAL_OFFSET_TABLE_|__dso_handle|__(asan|ubsan|lsan|sanitizer|sancov)_.*|__odr_asan.*)$")
    continue()
  endif()
  list(APPEND foreign "${name}")
endforeach()

if(foreign)
  list(JOIN foreign "\n  " shown)
  message(FATAL_ERROR "${LIB} references symbols outside the C++ runtime:\n  ${shown}")
endif()
list(LENGTH undefined n)
message(STATUS "${LIB}: ${n} undefined references, all in the library or the C++ runtime")
