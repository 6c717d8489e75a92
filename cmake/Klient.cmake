# Build helpers shared by every folder.

# Precompiled headers: three sets, each compiled once and reused by every target of its
# kind (their compile flags are the same): logic targets take cmake/pch.h (Qt Core and the
# standard library), window targets cmake/pch_formy.h (the widgets too), test programs
# cmake/pch_testy.h (Qt Test and GoogleTest too). A target of a kind links what its host
# links, so the Qt feature macros the headers look at are the same on both sides.
option(KLIENT_PCH "Precompile the common Qt headers" ON)
if(KLIENT_PCH)
  set(KLIENT_PCH_ZRODLO ${CMAKE_CURRENT_LIST_DIR}/pch_zrodlo.cpp)
  function(klient_pch_gospodarz kind naglowek)
    add_library(klient_pch_${kind} STATIC ${KLIENT_PCH_ZRODLO})
    target_link_libraries(klient_pch_${kind} PUBLIC ${ARGN})
    target_precompile_headers(klient_pch_${kind} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${naglowek})
    set_target_properties(klient_pch_${kind} PROPERTIES UNITY_BUILD OFF)
  endfunction()
endif()
# The Qt modules a target of each kind sees (the host's, and every member's).
set(KLIENT_QT_LOGIKA Qt6::Core)
set(KLIENT_QT_FORMY Qt6::Core Qt6::Network Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
function(klient_pch target)
  if(NOT KLIENT_PCH)
    return()
  endif()
  if(target MATCHES "_testy$")
    set(kind testy)
  elseif(target MATCHES "_formy$")
    set(kind formy)
  else()
    set(kind logika)
  endif()
  if(NOT TARGET klient_pch_${kind})
    if(kind STREQUAL "testy")
      klient_pch_gospodarz(testy pch_testy.h ${KLIENT_QT_FORMY} Qt6::Test GTest::gtest GTest::gmock)
    elseif(kind STREQUAL "formy")
      klient_pch_gospodarz(formy pch_formy.h ${KLIENT_QT_FORMY})
    else()
      klient_pch_gospodarz(logika pch.h ${KLIENT_QT_LOGIKA})
    endif()
  endif()
  if(kind STREQUAL "testy" OR kind STREQUAL "formy")
    target_link_libraries(${target} PRIVATE ${KLIENT_QT_FORMY})
  endif()
  if(kind STREQUAL "testy")
    target_link_libraries(${target} PRIVATE Qt6::Test)
  endif()
  target_precompile_headers(${target} REUSE_FROM klient_pch_${kind})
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

# klient_gtest_suity(<target> [ENVIRONMENT ...]): every GoogleTest suite of the program
# becomes one CTest test (cmake/SuityGtest.cmake), run in one process.
function(klient_gtest_suity target)
  cmake_parse_arguments(A "" "" "ENVIRONMENT" ${ARGN})
  set(skrypt "${CMAKE_CURRENT_BINARY_DIR}/${target}_suity.cmake")
  file(GENERATE OUTPUT "${skrypt}" CONTENT
"include(\"${PROJECT_SOURCE_DIR}/cmake/SuityGtest.cmake\")
klient_dodaj_suity(\"$<TARGET_FILE:${target}>\" \"${CMAKE_CURRENT_BINARY_DIR}\" \"${A_ENVIRONMENT}\" \"${CMAKE_CURRENT_BINARY_DIR}/${target}_suity.txt\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${skrypt}")
endfunction()

# klient_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable; each of its suites is registered with CTest.
function(klient_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} klient_test_support GTest::gtest GTest::gmock)
  klient_pch(${name})
  klient_gtest_suity(${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=Europe/Warsaw")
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
