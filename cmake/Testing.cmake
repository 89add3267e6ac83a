# desossa_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, run by CTest as one test, with a Qt application
# on the offscreen platform (tests/common/test_main.cpp).
function(desossa_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE desossa_testmain ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DESOSSA_SOURCE_DIR=${PROJECT_SOURCE_DIR};DESOSSA_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT 600)
endfunction()
