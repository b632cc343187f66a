# The fuzz build (-DVELMORA_FUZZ=ON, clang only): every library is compiled
# for coverage-guided fuzzing with AddressSanitizer and UndefinedBehaviorSanitizer,
# and fuzz/ adds one libFuzzer executable per reader of outside bytes.
option(VELMORA_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)

if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)

  # One executable per target: fuzz/<name>.cpp becomes velmora-fuzz-<name>.
  function(velmora_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(velmora-fuzz-${name} ${name}.cpp)
    target_link_libraries(velmora-fuzz-${name} PRIVATE ${ARG_LIBS})
    target_link_options(velmora-fuzz-${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(velmora-fuzz-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    velmora_warnings(velmora-fuzz-${name})
    add_dependencies(velmora_fuzzers velmora-fuzz-${name})
  endfunction()
endif()
