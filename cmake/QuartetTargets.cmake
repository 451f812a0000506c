# One helper per kind of target, so that every library, test, benchmark and
# fuzzer of the tree is set up the same way.

include(CMakePackageConfigHelpers)
include(GenerateExportHeader)

set(QUARTET_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# The strict warning set is the project's own: it is linked privately, inside
# BUILD_INTERFACE, and never reaches a consumer.
add_library(quartet_warnings INTERFACE)
target_compile_options(quartet_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wshadow
  $<$<BOOL:${QUARTET_WERROR}>:-Werror>)

# Installs TARGET as the CMake package PACKAGE (namespace NAMESPACE) and as
# the pkg-config module PACKAGE. DEPENDS lists the packages its config must
# find; REQUIRES / REQUIRES_PRIVATE are the pkg-config modules it needs.
function(quartet_package target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PACKAGE;NAMESPACE;DESCRIPTION;PC_LIBS"
    "DEPENDS;REQUIRES;REQUIRES_PRIVATE")
  if(NOT QUARTET_INSTALL)
    return()
  endif()
  set(pkg ${arg_PACKAGE})
  set(pkg_dir ${CMAKE_BINARY_DIR}/cmake/${pkg})

  set(QUARTET_FIND_DEPENDENCIES "")
  foreach(dep IN LISTS arg_DEPENDS)
    string(APPEND QUARTET_FIND_DEPENDENCIES
      "find_dependency(${dep} CONFIG HINTS \"\${CMAKE_CURRENT_LIST_DIR}/..\")\n")
  endforeach()
  set(QUARTET_PACKAGE ${pkg})
  configure_package_config_file(${QUARTET_CMAKE_DIR}/package-config.cmake.in
    ${pkg_dir}/${pkg}-config.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${pkg})
  write_basic_package_version_file(${pkg_dir}/${pkg}-config-version.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)

  list(JOIN arg_REQUIRES " " QUARTET_PC_REQUIRES)
  list(JOIN arg_REQUIRES_PRIVATE " " QUARTET_PC_REQUIRES_PRIVATE)
  set(QUARTET_PC_DESCRIPTION ${arg_DESCRIPTION})
  set(QUARTET_PC_LIBS ${arg_PC_LIBS})
  configure_file(${QUARTET_CMAKE_DIR}/package.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${pkg}.pc @ONLY)

  install(TARGETS ${target} EXPORT ${pkg}-targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  # Build-tree export: a consumer may point ${pkg}_DIR at ${pkg_dir}.
  export(EXPORT ${pkg}-targets NAMESPACE ${arg_NAMESPACE} FILE ${pkg_dir}/${pkg}-targets.cmake)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  if(EXISTS ${CMAKE_CURRENT_BINARY_DIR}/include)
    install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
  install(EXPORT ${pkg}-targets NAMESPACE ${arg_NAMESPACE}
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${pkg})
  install(FILES ${pkg_dir}/${pkg}-config.cmake ${pkg_dir}/${pkg}-config-version.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${pkg})
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${pkg}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

# A platform layer: target NAME with alias quartet::NAME, package
# quartet-NAME. DEPENDS lists other layers. A header-only layer is an
# INTERFACE target. A layer with SOURCES (code compiled once rather than in
# every user's translation unit) is a static, position-independent library libquartet-NAME.a: it can
# go into the deliverables' shared libraries and into programs alike, carries
# no SONAME of its own, and keeps its symbols hidden inside any shared library
# it is linked into.
function(quartet_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "DEPENDS;SOURCES")
  set(pc_libs "")
  if(arg_SOURCES)
    add_library(${name} STATIC ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES
      OUTPUT_NAME quartet-${name}
      POSITION_INDEPENDENT_CODE ON
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    # The warnings' options only: a static library would pass a link to
    # quartet_warnings on to its consumers.
    target_compile_options(${name} PRIVATE
      $<TARGET_PROPERTY:quartet_warnings,INTERFACE_COMPILE_OPTIONS>)
    set(scope PUBLIC)
    set(pc_libs "-lquartet-${name}")
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(quartet::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${name})
  target_include_directories(${name} ${scope}
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${name} ${scope} cxx_std_20)
  set(deps "")
  foreach(dep IN LISTS arg_DEPENDS)
    target_link_libraries(${name} ${scope} quartet::${dep})
    list(APPEND deps quartet-${dep})
  endforeach()
  quartet_package(${name} PACKAGE quartet-${name} NAMESPACE quartet::
    DESCRIPTION "${arg_DESCRIPTION}" PC_LIBS "${pc_libs}" DEPENDS ${deps} REQUIRES ${deps})
endfunction()

# A deliverable: a shared library NAME built from src/*.cpp (alias NAME::NAME, package NAME) with a
# versioned SONAME, hidden visibility, the export macro NAME_EXPORT from
# <NAME/export.hpp>, the version query NAME::version() from
# <NAME/version.hpp> and <NAME/requires_cxx20.hpp>, which its public headers
# include first. LAYERS are the platform layers it builds on; NEEDED are
# deliverables it must carry as DT_NEEDED entries without calling them;
# ARCHIVES are static libraries of its own that its users link as well.
function(quartet_add_deliverable name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "LAYERS;NEEDED;ARCHIVES")
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/include/${name})
  string(TOUPPER ${name} QUARTET_LIB_UPPER)
  set(QUARTET_LIB ${name})
  configure_file(${QUARTET_CMAKE_DIR}/version.hpp.in ${gen}/version.hpp @ONLY)
  configure_file(${QUARTET_CMAKE_DIR}/version.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/version.cpp @ONLY)
  configure_file(${QUARTET_CMAKE_DIR}/requires_cxx20.hpp.in ${gen}/requires_cxx20.hpp @ONLY)

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} SHARED ${sources} ${CMAKE_CURRENT_BINARY_DIR}/version.cpp)
  add_library(${name}::${name} ALIAS ${name})
  generate_export_header(${name} BASE_NAME ${name} EXPORT_FILE_NAME ${gen}/export.hpp)
  set_target_properties(${name} PROPERTIES
    EXPORT_NAME ${name}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "$ORIGIN")
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PRIVATE $<BUILD_INTERFACE:quartet_warnings>)
  # Calls between the library's own functions bind inside it, without a PLT
  # jump: nothing of a deliverable is meant to be interposed.
  target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)

  set(deps "")
  foreach(layer IN LISTS arg_LAYERS)
    target_link_libraries(${name} PUBLIC quartet::${layer})
    list(APPEND deps quartet-${layer})
  endforeach()
  set(requires ${deps})
  set(pc_libs "-l${name}")
  foreach(archive IN LISTS arg_ARCHIVES)
    target_link_libraries(${name} PUBLIC ${archive})
    get_target_property(archive_name ${archive} OUTPUT_NAME)
    string(APPEND pc_libs " -l${archive_name}")
    if(QUARTET_INSTALL)
      install(TARGETS ${archive} EXPORT ${name}-targets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
  endforeach()
  if(arg_NEEDED)
    # Keep the entry even though no symbol of it is referenced.
    target_link_options(${name} PRIVATE LINKER:--no-as-needed)
    foreach(lib IN LISTS arg_NEEDED)
      target_link_libraries(${name} PRIVATE ${lib}::${lib})
      list(APPEND deps ${lib})
    endforeach()
  endif()
  quartet_package(${name} PACKAGE ${name} NAMESPACE ${name}:: DESCRIPTION "${arg_DESCRIPTION}"
    PC_LIBS "${pc_libs}" DEPENDS ${deps} REQUIRES ${requires} REQUIRES_PRIVATE ${arg_NEEDED})
endfunction()

# Applies the project's own build settings to a test, benchmark, example or
# fuzz executable.
function(quartet_executable_settings target)
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_link_libraries(${target} PRIVATE quartet_warnings)
endfunction()

# A GoogleTest suite, one ctest per test case.
function(quartet_add_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS")
  add_executable(${name} ${arg_SOURCES})
  quartet_executable_settings(${name})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark binary; the baseline lives in the same binary.
function(quartet_add_benchmark name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS")
  add_executable(${name} ${arg_SOURCES})
  quartet_executable_settings(${name})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# A pair of compile checks over one snippet SOURCE. Compiled as it stands it
# must compile (ctest NAME.compiles), so a broken include cannot pass as a
# rejection; compiled with QUARTET_REJECT defined it must fail (ctest
# NAME.rejected), and its diagnostics must match DIAGNOSTIC when given. The
# first line that reports an error must match FIRST_ERROR, and each regex of
# NEAR must match that line or one of the few after it. REJECT_STANDARD is the
# language standard of the rejected compile (default 20).
function(quartet_add_compile_check name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;DIAGNOSTIC;FIRST_ERROR;REJECT_STANDARD"
    "LIBS;NEAR")
  # Never built: it only carries the snippet's usage requirements.
  set(carrier ${name}_compile_check)
  add_library(${carrier} OBJECT EXCLUDE_FROM_ALL ${arg_SOURCE})
  target_link_libraries(${carrier} PRIVATE ${arg_LIBS})
  target_compile_features(${carrier} PRIVATE cxx_std_20)
  get_filename_component(source ${arg_SOURCE} ABSOLUTE)
  set(common
    -DCXX=${CMAKE_CXX_COMPILER}
    -DSOURCE=${source}
    "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${carrier},INCLUDE_DIRECTORIES>,|>"
    "-DDEFINES=$<JOIN:$<TARGET_PROPERTY:${carrier},COMPILE_DEFINITIONS>,|>")
  add_test(NAME ${name}.compiles
    COMMAND ${CMAKE_COMMAND} ${common} -DREJECT=OFF -P ${QUARTET_CMAKE_DIR}/compile-check.cmake)
  if(NOT arg_REJECT_STANDARD)
    set(arg_REJECT_STANDARD 20)
  endif()
  list(JOIN arg_NEAR "@@" near)
  add_test(NAME ${name}.rejected
    COMMAND ${CMAKE_COMMAND} ${common} -DREJECT=ON -DSTANDARD=${arg_REJECT_STANDARD}
      "-DDIAGNOSTIC=${arg_DIAGNOSTIC}" "-DFIRST_ERROR=${arg_FIRST_ERROR}" "-DNEAR=${near}"
      -P ${QUARTET_CMAKE_DIR}/compile-check.cmake)
  set_tests_properties(${name}.compiles ${name}.rejected PROPERTIES LABELS compile-check)
endfunction()

# One ctest per header of TARGET (NAME.hpp.compiles_alone): a source that
# includes only that header, as users spell it, compiles with the project's
# warnings, so a header that forgot an include fails here rather than in the
# user's build. The headers are those of the target's include/ folder and of
# the one CMake generates for it.
function(quartet_add_header_checks target)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(carrier ${target}_header_check)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/compiles_alone/${target})
  file(CONFIGURE OUTPUT ${dir}/carrier.cpp CONTENT "\n")
  add_library(${carrier} OBJECT EXCLUDE_FROM_ALL ${dir}/carrier.cpp)
  target_link_libraries(${carrier} PRIVATE ${target})
  target_compile_features(${carrier} PRIVATE cxx_std_20)
  foreach(include_dir IN ITEMS ${source_dir}/include ${binary_dir}/include)
    file(GLOB_RECURSE headers RELATIVE ${include_dir} CONFIGURE_DEPENDS ${include_dir}/*.hpp)
    foreach(header IN LISTS headers)
      set(source ${dir}/${header}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "#include <${header}>\n")
      add_test(NAME ${header}.compiles_alone
        COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSOURCE=${source} -DREJECT=OFF
          "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${carrier},INCLUDE_DIRECTORIES>,|>"
          "-DDEFINES=$<JOIN:$<TARGET_PROPERTY:${carrier},COMPILE_DEFINITIONS>,|>"
          "-DOPTIONS=$<JOIN:$<TARGET_PROPERTY:quartet_warnings,INTERFACE_COMPILE_OPTIONS>,|>"
          -P ${QUARTET_CMAKE_DIR}/compile-check.cmake)
      set_tests_properties(${header}.compiles_alone PROPERTIES LABELS header-check)
    endforeach()
  endforeach()
endfunction()

# A fuzz harness defining LLVMFuzzerTestOneInput. With QUARTET_LIBFUZZER it is
# a libFuzzer binary; otherwise a replay binary that runs the seed corpus
# fuzz/corpus/NAME as a ctest.
function(quartet_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE" "LIBS")
  add_executable(${name} ${arg_SOURCE})
  quartet_executable_settings(${name})
  target_link_libraries(${name} PRIVATE ${arg_LIBS})
  if(QUARTET_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  endif()
  if(QUARTET_TESTS)
    set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    if(QUARTET_LIBFUZZER)
      add_test(NAME fuzz.${name} COMMAND ${name} -runs=0 ${corpus})
    else()
      add_test(NAME fuzz.${name} COMMAND ${name} ${corpus})
    endif()
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  endif()
endfunction()

# Adds the current directory's tests/ and bench/ when they exist and are
# enabled.
function(quartet_add_parts)
  if(QUARTET_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
  if(QUARTET_BENCHMARKS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench/CMakeLists.txt)
    add_subdirectory(bench)
  endif()
endfunction()
