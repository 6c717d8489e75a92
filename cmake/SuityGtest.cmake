# Run by CTest before the tests (a TEST_INCLUDE_FILES script): registers one test per
# GoogleTest suite of a program, so each suite runs in one process that makes its
# template database once, instead of one process per test case. The program's list of
# tests is read again only when the program is newer than the stored list.
function(klient_dodaj_suity exe katalog srodowisko lista)
  if(NOT EXISTS "${exe}")
    add_test(KLIENT_BRAK_PROGRAMU "${exe}")
    return()
  endif()
  if(NOT EXISTS "${lista}" OR "${exe}" IS_NEWER_THAN "${lista}")
    execute_process(COMMAND env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "${exe}" --gtest_list_tests
                    WORKING_DIRECTORY "${katalog}"
                    OUTPUT_VARIABLE wyjscie RESULT_VARIABLE wynik ERROR_QUIET)
    if(NOT wynik EQUAL 0)
      message(FATAL_ERROR "${exe} --gtest_list_tests failed (${wynik}):\n${wyjscie}")
    endif()
    string(REPLACE "\n" ";" wiersze "${wyjscie}")
    set(suity "")
    foreach(w IN LISTS wiersze)
      if(w MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
        list(APPEND suity "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    file(WRITE "${lista}" "${suity}")
  endif()
  file(READ "${lista}" suity)
  foreach(s IN LISTS suity)
    if(s MATCHES "^DISABLED_|/DISABLED_")
      continue()
    endif()
    add_test("${s}" "${exe}" "--gtest_filter=${s}.*")
    set_tests_properties("${s}" PROPERTIES WORKING_DIRECTORY "${katalog}" ENVIRONMENT "${srodowisko}")
  endforeach()
endfunction()
