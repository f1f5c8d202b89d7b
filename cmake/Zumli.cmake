# Helpers shared by every folder of the tree.
#
# zumli_module(<target> [DEPENDS <libs>...])
#   Builds a library (static, or shared with ZUMLI_SHARED_LIBS) from every
#   .cpp/.h below the calling folder.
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
    if(ZUMLI_SHARED_LIBS)
      add_library(${target} SHARED ${_cpp} ${_hdr})
    else()
      add_library(${target} STATIC ${_cpp} ${_hdr})
    endif()
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${M_DEPENDS})
  else()
    add_library(${target} INTERFACE ${_hdr})
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${M_DEPENDS})
  endif()
endfunction()

# zumli_test(<name> LIBS <libs>... [SOURCES <files>...] [LABELS <labels>...] [GUI] [SCREEN <lane>]
#            [COST <n>] [TIMEOUT <seconds>])
#   One GoogleTest executable per folder of tests/. Without SOURCES every
#   .cpp of the calling folder is compiled. Each test case becomes a CTest
#   test, discovered when CTest runs. GUI gives the tests a QGuiApplication
#   (offscreen) instead of a QCoreApplication.
function(zumli_test name)
  cmake_parse_arguments(T "GUI" "SCREEN;COST;TIMEOUT" "LIBS;SOURCES;LABELS" ${ARGN})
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
  # SCREEN <lane>: the tests draw on an X display of their own and play
  # media. Tests of one lane ("a" or "b") never run at the same time, so at
  # most two of these heavy tests run at once; the lanes hold about equal
  # test time.
  set(_extra_properties)
  if(T_LABELS)
    list(APPEND _extra_properties LABELS "${T_LABELS}")
  endif()
  if(T_SCREEN)
    list(APPEND _extra_properties RESOURCE_LOCK "screen_${T_SCREEN}")
  endif()
  # COST <n>: CTest starts costlier tests first. A fresh build folder has no
  # timings of earlier runs, and CTest would start tests in the order they
  # were declared: a long test started last holds up the end of the run.
  # Lanes run one test at a time, so their tests start first (each lane is
  # a long chain); COST marks programs that hold long tests of their own.
  if(T_SCREEN)
    list(APPEND _extra_properties COST 100)
  elseif(T_COST)
    list(APPEND _extra_properties COST ${T_COST})
  endif()
  # TIMEOUT <seconds>: a limit for programs whose single test walks the
  # whole application (default five minutes a test).
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ${_extra_properties})
endfunction()

# zumli_qml_module(<target> URI <ZumliTV.Area> [DEPENDS <libs>...] [QML_FILES <extra .qml>...]
#                  [IMPORTS <modules>...])
#   A folder that holds views: one static library (every .cpp/.h below the
#   folder, as zumli_module) that is also one QML module. Every .qml below
#   the folder belongs to the module, as do its .svg/.png images; a file that
#   starts with "pragma Singleton" becomes a singleton. A subfolder with its
#   own CMakeLists.txt is left to that file. C++ classes of the folder join
#   the module with QML_ELEMENT / QML_SINGLETON.
#
#   How a screen folder becomes a module: app/screens/<area>/CMakeLists.txt
#   holds the one line
#       zumli_qml_module(zumli_screen_<area> URI ZumliTV.<Area>
#                        DEPENDS zumli_kit zumli_shared)
#   app/screens/CMakeLists.txt adds every such folder by itself. The
#   application (and the QML tests and benchmarks) link every module at once
#   through the target `zumli_qml_modules` (made by zumli_qml_imports(), see
#   app/CMakeLists.txt), which also imports the modules' static plugins; no
#   other CMake file changes when a module is added. Views import
#   "ZumliTV.<Area>"; files are found under qrc:/qt/qml/ZumliTV/<Area>/.
function(zumli_qml_module target)
  cmake_parse_arguments(M "" "URI" "DEPENDS;QML_FILES;IMPORTS" ${ARGN})
  file(GLOB_RECURSE _cpp CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  file(GLOB_RECURSE _qml CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qml")
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.svg" "${CMAKE_CURRENT_SOURCE_DIR}/*.png")
  # A subfolder with a CMakeLists.txt of its own is a module of its own.
  file(GLOB_RECURSE _nested CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(_cmake IN LISTS _nested)
    get_filename_component(_dir "${_cmake}" DIRECTORY)
    list(FILTER _cpp EXCLUDE REGEX "^${_dir}/")
    list(FILTER _qml EXCLUDE REGEX "^${_dir}/")
    list(FILTER _assets EXCLUDE REGEX "^${_dir}/")
  endforeach()
  list(APPEND _qml ${M_QML_FILES})
  foreach(_file IN LISTS _qml)
    if(IS_ABSOLUTE "${_file}")
      set(_path "${_file}")
      get_filename_component(_base "${_file}" NAME)
      set_source_files_properties("${_file}" PROPERTIES QT_RESOURCE_ALIAS "${_base}")
    else()
      set(_path "${CMAKE_CURRENT_SOURCE_DIR}/${_file}")
    endif()
    file(STRINGS "${_path}" _singleton REGEX "^pragma Singleton")
    if(_singleton)
      set_source_files_properties("${_file}" PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
  endforeach()

  add_library(${target} STATIC ${_cpp})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  # The generated type registrations include each header by its bare name.
  set(_dirs)
  foreach(_file IN LISTS _cpp)
    get_filename_component(_dir "${CMAKE_CURRENT_SOURCE_DIR}/${_file}" DIRECTORY)
    list(APPEND _dirs "${_dir}")
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  target_include_directories(${target} PRIVATE ${_dirs})
  target_link_libraries(${target} PUBLIC ${M_DEPENDS} Qt6::Qml Qt6::Quick)
  string(REPLACE "." "/" _uri_path "${M_URI}")
  string(REPLACE "." "_" _plugin_class "${M_URI}")
  qt_add_qml_module(${target}
    URI ${M_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/qml/${_uri_path}"
    PLUGIN_TARGET ${target}_plugin
    CLASS_NAME ${_plugin_class}Plugin
    QML_FILES ${_qml}
    RESOURCES ${_assets}
    IMPORTS ${M_IMPORTS})
  if(ZUMLI_QML_BYTECODE_ONLY)
    set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZUMLI_QML_PLUGINS ${target}_plugin)
  set_property(GLOBAL APPEND PROPERTY ZUMLI_QML_PLUGIN_CLASSES ${_plugin_class}Plugin)
endfunction()

# zumli_qml_imports()
#   Called once, after every QML module of the application is defined: makes
#   `zumli_qml_modules`, which links every module with its static plugin and
#   imports the plugins, so an engine finds each "ZumliTV.<Area>" module.
function(zumli_qml_imports)
  get_property(_plugins GLOBAL PROPERTY ZUMLI_QML_PLUGINS)
  get_property(_classes GLOBAL PROPERTY ZUMLI_QML_PLUGIN_CLASSES)
  set(_source "// Generated by zumli_qml_imports(); do not edit.\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(_class IN LISTS _classes)
    string(APPEND _source "Q_IMPORT_QML_PLUGIN(${_class})\n")
  endforeach()
  file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/zumli_qml_imports.cpp" CONTENT "${_source}")
  add_library(zumli_qml_modules OBJECT "${PROJECT_BINARY_DIR}/zumli_qml_imports.cpp")
  target_link_libraries(zumli_qml_modules PUBLIC ${_plugins} Qt6::Qml)
endfunction()

# _zumli_all_targets(<out>)
#   Every target defined below the top-level folder, as "<folder>|<target>".
function(_zumli_all_targets out)
  set(_dirs "${PROJECT_SOURCE_DIR}")
  set(_all)
  while(_dirs)
    list(POP_FRONT _dirs _dir)
    get_property(_subdirs DIRECTORY "${_dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND _dirs ${_subdirs})
    get_property(_targets DIRECTORY "${_dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
      list(APPEND _all "${_dir}|${_target}")
    endforeach()
  endwhile()
  set(${out} "${_all}" PARENT_SCOPE)
endfunction()

# zumli_no_moc_for_qml_helpers()
#   The helper targets Qt makes for each QML module (compiled QML, resources,
#   the plugin's import) hold no class for moc; running automatic moc over
#   them only costs time. Call once after every target exists.
function(zumli_no_moc_for_qml_helpers)
  _zumli_all_targets(_entries)
  foreach(_entry IN LISTS _entries)
    string(REGEX REPLACE "^.*\\|" "" _target "${_entry}")
    if(_target MATCHES "_(qmlcache|plugin_init|resources_[0-9]+)$")
      set_target_properties(${_target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# zumli_unity_separate(<file relative to the project root>...)
#   Batched (unity) builds compile several sources of a target as one; a
#   source whose file-local names clash with a sibling's is compiled on its
#   own. Call once at the end of the top-level CMakeLists.txt, after every
#   target exists.
function(zumli_unity_separate)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(_wanted)
  foreach(_file IN LISTS ARGN)
    list(APPEND _wanted "${PROJECT_SOURCE_DIR}/${_file}")
  endforeach()
  set(_found)
  _zumli_all_targets(_entries)
  foreach(_entry IN LISTS _entries)
    string(REGEX REPLACE "\\|.*$" "" _dir "${_entry}")
    string(REGEX REPLACE "^.*\\|" "" _target "${_entry}")
    get_target_property(_sources ${_target} SOURCES)
    if(NOT _sources)
      continue()
    endif()
    foreach(_source IN LISTS _sources)
      get_filename_component(_abs "${_source}" ABSOLUTE BASE_DIR "${_dir}")
      if(_abs IN_LIST _wanted)
        set_source_files_properties("${_abs}" TARGET_DIRECTORY ${_target}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        list(APPEND _found "${_abs}")
      endif()
    endforeach()
  endforeach()
  # A stale entry (a file renamed or removed) is reported. Builds with the
  # tests compile every file of the list; builds without them leave the
  # tests' files out, so there only a file that is missing altogether is.
  foreach(_abs IN LISTS _wanted)
    if(NOT EXISTS "${_abs}")
      message(WARNING "zumli_unity_separate: ${_abs} does not exist")
    elseif(ZUMLI_BUILD_TESTS AND NOT _abs IN_LIST _found)
      message(WARNING "zumli_unity_separate: no target compiles ${_abs}")
    endif()
  endforeach()
endfunction()

# zumli_portable_unity()
#   CMake's own batch files include each source by its absolute path, so a
#   second checkout of the tree compiles batches whose text differs and the
#   compiler cache misses every one of them. This writes each target's batch
#   itself, including the sources by paths relative to the batch file (the
#   build folder lies inside the checkout, so the text is the same in every
#   clone), and turns CMake's batching off for the target. A source shared
#   by several targets of one folder is batched only when every one of them
#   batches it (a source's properties belong to its folder, not its target).
#   The target's moc output is compiled in its batch as well. Call once at
#   the end of the top-level CMakeLists.txt, after zumli_unity_separate().
function(zumli_portable_unity)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(_skip_properties SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY COMPILE_OPTIONS
                       COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
  _zumli_all_targets(_entries)
  set(_batched_targets)
  set(_kept_apart)
  # First pass: which sources each batching target would take, and which
  # sources some target of the same folder compiles on their own.
  foreach(_entry IN LISTS _entries)
    string(REGEX REPLACE "\\|.*$" "" _dir "${_entry}")
    string(REGEX REPLACE "^.*\\|" "" _target "${_entry}")
    get_target_property(_type ${_target} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_sources ${_target} SOURCES)
    if(NOT _sources)
      continue()
    endif()
    get_target_property(_unity ${_target} UNITY_BUILD)
    set(_taken)
    foreach(_source IN LISTS _sources)
      if(_source MATCHES "\\$<")
        continue()
      endif()
      get_filename_component(_abs "${_source}" ABSOLUTE BASE_DIR "${_dir}")
      get_filename_component(_ext "${_abs}" LAST_EXT)
      string(TOLOWER "${_ext}" _ext)
      if(NOT _ext MATCHES "^\\.(cpp|cxx|cc)$")
        continue()
      endif()
      if(_unity)
        set(_apart OFF)
      else()
        set(_apart ON)
      endif()
      foreach(_property IN LISTS _skip_properties)
        get_source_file_property(_value "${_abs}" TARGET_DIRECTORY ${_target} ${_property})
        if(_value)
          set(_apart ON)
        endif()
      endforeach()
      if(_apart)
        list(APPEND _kept_apart "${_dir}|${_abs}")
      else()
        list(APPEND _taken "${_abs}")
      endif()
    endforeach()
    if(_unity AND _taken)
      list(APPEND _batched_targets "${_entry}")
      set(_taken_${_target} "${_taken}")
    endif()
  endforeach()
  # Second pass: write each batch and hand its sources to it.
  foreach(_entry IN LISTS _batched_targets)
    string(REGEX REPLACE "\\|.*$" "" _dir "${_entry}")
    string(REGEX REPLACE "^.*\\|" "" _target "${_entry}")
    get_target_property(_bindir ${_target} BINARY_DIR)
    set(_batch "${_bindir}/zumli_batch/${_target}.cxx")
    get_filename_component(_batch_dir "${_batch}" DIRECTORY)
    set(_text "/* Made by zumli_portable_unity() */\n")
    set(_included)
    foreach(_abs IN LISTS _taken_${_target})
      if("${_dir}|${_abs}" IN_LIST _kept_apart)
        continue()
      endif()
      file(RELATIVE_PATH _relative "${_batch_dir}" "${_abs}")
      string(APPEND _text "#include \"${_relative}\"\n")
      list(APPEND _included "${_abs}")
    endforeach()
    if(NOT _included)
      continue()
    endif()
    # The target's moc output joins the batch too: compiled apart, it parses
    # Qt's headers a second time for every target.
    get_target_property(_automoc ${_target} AUTOMOC)
    if(_automoc)
      get_target_property(_autogen_dir ${_target} AUTOGEN_BUILD_DIR)
      if(NOT _autogen_dir)
        set(_autogen_dir "${_bindir}/${_target}_autogen")
      endif()
      set(_mocs "${_autogen_dir}/mocs_compilation.cpp")
      set_source_files_properties("${_mocs}" TARGET_DIRECTORY ${_target}
                                  PROPERTIES GENERATED ON HEADER_FILE_ONLY ON)
      file(RELATIVE_PATH _relative "${_batch_dir}" "${_mocs}")
      string(APPEND _text "#include \"${_relative}\"\n")
    endif()
    file(CONFIGURE OUTPUT "${_batch}" CONTENT "${_text}" @ONLY)
    set_source_files_properties(${_included} TARGET_DIRECTORY ${_target}
                                PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${_target} PRIVATE "${_batch}")
    # GCC's -Wsubobject-linkage guards headers: a class defined in a header
    # with a base or member of internal linkage is a different class in each
    # translation unit that includes it. A batch includes each source once,
    # so GCC takes every source for a header and flags what is sound in a
    # source file: a test's fixture in an anonymous namespace, a file-local
    # type held across a co_await (the coroutine frame is such a class).
    # Sources compiled on their own, and builds without batches, keep it.
    set_source_files_properties("${_batch}" TARGET_DIRECTORY ${_target}
                                PROPERTIES SKIP_AUTOGEN ON
                                COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
    set_target_properties(${_target} PROPERTIES UNITY_BUILD OFF)
  endforeach()
endfunction()

# zumli_test_probe(<test> <probe> <definition>)
#   A test program that starts a probe program of the folder: the probe is
#   built with it and its path reaches the tests as the macro <definition>.
function(zumli_test_probe test probe definition)
  if(TARGET ${test})
    add_dependencies(${test} ${probe})
    target_compile_definitions(${test} PRIVATE ${definition}="$<TARGET_FILE:${probe}>")
  endif()
endfunction()
