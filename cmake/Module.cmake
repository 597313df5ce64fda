# snack_module(NAME DIR [DEPS ...]): a static library from every .cpp in DIR (recursively),
# so adding a file to a module never means editing a build file.
function(snack_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex ${M_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    # A module with no code yet still links, so dependents build while it grows.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# snack_test(NAME DIR DEPS ... [EXTRA sources...]): one GoogleTest executable per test folder.
function(snack_test name dir)
  cmake_parse_arguments(T "" "" "DEPS;EXTRA" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  list(APPEND sources ${T_EXTRA})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  # Parameterised tests are named by their suite's name generator alone: the printed parameter, bytes of
  # an object when it has no printer, would change the test's name from build to build.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES TIMEOUT 120 ENVIRONMENT "SNACK_ASSETS=${PROJECT_SOURCE_DIR}/assets"
    DISCOVERY_TIMEOUT 60)
endfunction()
