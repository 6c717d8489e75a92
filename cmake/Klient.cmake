# klient_library(<target> SOURCES ... LIBS ...)
# One library target per folder under src/; includes are rooted at src/.
function(klient_library target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${A_LIBS})
endfunction()

# klient_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable; every test in it is registered with CTest.
include(GoogleTest)
function(klient_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} klient_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KLIENT_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    KLIENT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=Europe/Warsaw")
endfunction()

# klient_tests_per_file(LIBS ...): one test executable per *Test.cpp file in the
# current folder, named after the file, so each can be built and run alone.
function(klient_tests_per_file)
  cmake_parse_arguments(A "" "" "LIBS;EXTRA" ${ARGN})
  file(GLOB T CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  foreach(f ${T})
    get_filename_component(n ${f} NAME_WE)
    klient_test(${n} SOURCES ${f} ${A_EXTRA} LIBS ${A_LIBS})
  endforeach()
endfunction()
