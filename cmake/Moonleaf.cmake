# Helpers shared by the folder CMakeLists.

# ml_library(NAME DIR dir [HEADER_ONLY] [DEPS ...] [EXCLUDE files...])
# A static library from every .cpp directly in DIR (re-globbed on build).
# HEADER_ONLY makes an INTERFACE library instead; a folder that should have
# sources but has none stops the configuration.
function(ml_library name)
  cmake_parse_arguments(A "HEADER_ONLY" "DIR" "DEPS;EXCLUDE" ${ARGN})
  if(A_HEADER_ONLY)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(NOT srcs)
    message(FATAL_ERROR "ml_library(${name}): no .cpp files in ${A_DIR} (pass HEADER_ONLY for a header-only library)")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# ml_add_subfolders([EXCLUDE names...]): add_subdirectory for every folder
# directly below the current one but the named ones (added elsewhere); a
# folder without a CMakeLists.txt stops the configuration instead of being
# left out.
function(ml_add_subfolders)
  cmake_parse_arguments(A "" "" "EXCLUDE" ${ARGN})
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(d IN LISTS subdirs)
    get_filename_component(name ${d} NAME)
    if(IS_DIRECTORY ${d} AND NOT name IN_LIST A_EXCLUDE)
      if(NOT EXISTS ${d}/CMakeLists.txt)
        message(FATAL_ERROR "${d} has no CMakeLists.txt")
      endif()
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# ml_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with ctest.
function(ml_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ML_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ML_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
