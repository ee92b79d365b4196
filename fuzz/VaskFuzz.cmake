# Fuzzing of the loaders of outside input. Every target is one
# LLVMFuzzerTestOneInput; vask_add_fuzz_target makes, from the same sources,
#  - always: fuzz_replay_<name>, an ordinary program that feeds every file of
#    fuzz/corpus/<name>/ to it, run by ctest as fuzz_replay_<name>;
#  - with -DVASK_FUZZ=ON (clang): fuzz_<name>, the libFuzzer binary.
# VASK_FUZZ instruments the whole build (engine, plug-ins, error library)
# with AddressSanitizer, UndefinedBehaviorSanitizer and coverage, so the
# plug-in modules a target loads are fuzzed as well.
option(VASK_FUZZ "Build the libFuzzer targets with sanitizers (clang only)" OFF)

if(VASK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VASK_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  set(VASK_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${VASK_SANITIZE} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(${VASK_SANITIZE})
endif()

set(VASK_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

# vask_add_fuzz_target(<name> SOURCES <files...> [LIBS <libs...>]
#                      [INCLUDES <dirs...>] [DEPENDS <targets...>])
# The sources define LLVMFuzzerTestOneInput (and may define
# LLVMFuzzerInitialize); the seed corpus is fuzz/corpus/<name>/. DEPENDS
# names targets built first, such as plug-in modules the target loads.
function(vask_add_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;INCLUDES;DEPENDS" ${ARGN})
  set(corpus ${VASK_FUZZ_DIR}/corpus/${name})
  set(replay fuzz_replay_${name})
  # The replaying main, compiled once for every target.
  if(NOT TARGET vask_fuzz_replay_main)
    add_library(vask_fuzz_replay_main OBJECT ${VASK_FUZZ_DIR}/ReplayMain.cpp)
    target_compile_options(vask_fuzz_replay_main PRIVATE ${VASK_TEST_COMPILE_OPTIONS})
  endif()
  add_executable(${replay} ${F_SOURCES} $<TARGET_OBJECTS:vask_fuzz_replay_main>)
  target_compile_options(${replay} PRIVATE ${VASK_TEST_COMPILE_OPTIONS})
  add_test(NAME ${replay} COMMAND ${replay} ${corpus})
  set_tests_properties(${replay} PROPERTIES ENVIRONMENT "VASK_PLUGIN_DIR=${VASK_PLUGIN_DIR}" TIMEOUT 120)
  set(made ${replay})
  if(VASK_FUZZ)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    list(APPEND made fuzz_${name})
  endif()
  foreach(t ${made})
    target_link_libraries(${t} PRIVATE ${F_LIBS} vask_fuzz_support)
    target_include_directories(${t} PRIVATE ${F_INCLUDES})
    if(F_DEPENDS)
      add_dependencies(${t} ${F_DEPENDS})
    endif()
  endforeach()
endfunction()
