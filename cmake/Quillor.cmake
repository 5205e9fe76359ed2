# Small helpers shared by every directory.

# quillor_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
# Builds one QtTest executable and registers it with CTest under <name>.
# Test names carry their module as a prefix ("tasks_store") so that
# `ctest -R tasks` selects one module. GUI tests run offscreen.
function(quillor_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(test_${name} ${T_SOURCES})
  target_link_libraries(test_${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  add_test(NAME ${name} COMMAND test_${name})
  set(env "QT_QPA_PLATFORM=offscreen;TZ=Europe/Amsterdam;LC_ALL=C.UTF-8;QML_IMPORT_PATH=${CMAKE_BINARY_DIR}/qml")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
