# Our own code builds with warnings as errors; third-party headers are
# included as system headers so their warnings stay theirs.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
