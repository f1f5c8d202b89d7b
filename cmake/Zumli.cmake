# Helpers shared by every folder of the tree.
#
# zumli_module(<target> [DEPENDS <libs>...])
#   Builds a static library from every .cpp/.h below the calling folder.
#   Sources are picked up by glob so adding a class needs no CMake edit.
#   A folder that has no sources yet becomes an interface library, so the
#   dependency graph is stable from the first day.
function(zumli_module target)
  cmake_parse_arguments(M "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE _cpp CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(_cpp)
    add_library(${target} STATIC ${_cpp} ${_hdr})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${M_DEPENDS})
  else()
    add_library(${target} INTERFACE ${_hdr})
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${M_DEPENDS})
  endif()
endfunction()

# zumli_test(<name> LIBS <libs>... [SOURCES <files>...] [LABELS <labels>...] [GUI])
#   One GoogleTest executable per folder of tests/. Without SOURCES every
#   .cpp of the calling folder is compiled. Each test case becomes a CTest
#   test, discovered when CTest runs. GUI gives the tests a QGuiApplication
#   (offscreen) instead of a QCoreApplication.
function(zumli_test name)
  cmake_parse_arguments(T "GUI" "" "LIBS;SOURCES;LABELS;LOCKS" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE ${T_LIBS} zumli_test_support zumli_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} zumli_test_support zumli_test_main)
  endif()
  # A list value would be split by the discovery script, so the environment
  # holds one variable; tests find the source folder from their own path.
  # Tests that share one resource (e.g. the one virtual X display, whose
  # screen a test grabs) name it in LOCKS and never run at the same time.
  set(_extra_properties)
  if(T_LABELS)
    list(APPEND _extra_properties LABELS "${T_LABELS}")
  endif()
  if(T_LOCKS)
    list(APPEND _extra_properties RESOURCE_LOCK "${T_LOCKS}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ${_extra_properties})
endfunction()
