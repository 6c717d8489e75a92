# Build helpers shared by every folder.

# Precompiled headers: the Qt and standard headers that nearly every file includes.
# Each target builds its own from cmake/pch.h (compile flags differ between targets).
option(KLIENT_PCH "Precompile the common Qt headers" ON)
function(klient_pch target)
  if(KLIENT_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  endif()
endfunction()

# klient_library(<target> SOURCES ... LIBS ...)
# One library target per folder under src/; includes are rooted at src/.
function(klient_library target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  klient_pch(${target})
  set_property(GLOBAL APPEND PROPERTY KLIENT_BIBLIOTEKI ${target})
endfunction()

# klient_sprawdz_logike(): every library that is not a forms target (klient_formy or
# klient_<folder>_formy) is logic, and logic never reaches Qt Widgets, Gui or
# PrintSupport, not even through what it links. A logic file that includes a Widgets
# header then fails to compile, and a logic target that links Widgets fails here.
function(klient_sprawdz_logike)
  get_property(biblioteki GLOBAL PROPERTY KLIENT_BIBLIOTEKI)
  foreach(t ${biblioteki})
    if(t MATCHES "_formy$|^klient_formy$")
      continue()
    endif()
    set(kolejka ${t})
    set(widziane "")
    while(kolejka)
      list(POP_FRONT kolejka b)
      if(b IN_LIST widziane)
        continue()
      endif()
      list(APPEND widziane ${b})
      if(b MATCHES "^Qt6?::(Widgets|Gui|PrintSupport)$")
        message(FATAL_ERROR "${t} is a logic target and reaches ${b}: move what needs it to a forms target (formy/)")
      endif()
      if(TARGET ${b})
        get_target_property(importowany ${b} IMPORTED)
        if(NOT importowany)
          get_target_property(linki ${b} LINK_LIBRARIES)
          if(linki)
            list(APPEND kolejka ${linki})
          endif()
        endif()
      endif()
    endwhile()
  endforeach()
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
  klient_pch(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=Europe/Warsaw")
endfunction()

# klient_tests_per_folder(LIBS ... [EXTRA ...]): one test program for the current
# folder, named <folder>_testy, built from every *Test.cpp in it. Linking one program
# per folder instead of one per file keeps the sanitizer build's link time small.
function(klient_tests_per_folder)
  cmake_parse_arguments(A "" "" "LIBS;EXTRA" ${ARGN})
  file(GLOB T CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  klient_test(${folder}_testy SOURCES ${T} ${A_EXTRA} LIBS ${A_LIBS})
endfunction()
