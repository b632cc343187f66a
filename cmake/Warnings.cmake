# Our own code builds with every common warning on; third-party headers are
# included as system headers so their warnings stay theirs. Warnings stop the
# build only when asked for (the test script does): a packager's compiler may
# know warnings ours does not, and must still be able to build the game.
option(VELMORA_WERROR "Treat compiler warnings in Velmora's own code as errors" OFF)

function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VELMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
