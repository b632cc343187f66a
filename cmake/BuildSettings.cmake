# The four file keys are build settings, not literals in the code. Each default
# has the shape the file formats expect; a distribution may set its own.
set(VELMORA_PACK_KEY   "Vx7#Lm2@qR9!tB4$wN6&zK1*pH3%" CACHE STRING "Resource pack key (28 printable characters)")
set(VELMORA_CONFIG_KEY "vlm" CACHE STRING "Configuration file key (3 lowercase letters)")
set(VELMORA_SAVE_KEY   "Sav#Game!Key" CACHE STRING "Saved game key (12 printable characters)")
set(VELMORA_SCORE_KEY  "Top7&Score#42" CACHE STRING "Score table key (13 printable characters)")

function(velmora_check_key name value length pattern)
  string(LENGTH "${value}" len)
  if(NOT len EQUAL ${length})
    message(FATAL_ERROR "${name} must be ${length} characters long, got ${len}")
  endif()
  if(NOT "${value}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name} has characters outside ${pattern}")
  endif()
endfunction()
velmora_check_key(VELMORA_PACK_KEY   "${VELMORA_PACK_KEY}"   28 "^[!-~]+$")
velmora_check_key(VELMORA_CONFIG_KEY "${VELMORA_CONFIG_KEY}" 3  "^[a-z]+$")
velmora_check_key(VELMORA_SAVE_KEY   "${VELMORA_SAVE_KEY}"   12 "^[!-~]+$")
velmora_check_key(VELMORA_SCORE_KEY  "${VELMORA_SCORE_KEY}"  13 "^[!-~]+$")

# The installed layout is GNUInstallDirs': the program in bin/, its data in
# share/velmora/. The program finds the data relative to itself.
# The documentation folder is named after the package, which is lower case.
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "share/doc/velmora" CACHE PATH "Documentation folder (DOCDIR)" FORCE)
endif()
include(GNUInstallDirs)
set(VELMORA_APP_ID "org.velmora.Velmora")
set(VELMORA_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/velmora")
file(RELATIVE_PATH VELMORA_INSTALLED_DATA_FROM_PROGRAM
     "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/velmora")

set(VELMORA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in ${VELMORA_GENERATED_DIR}/build_settings.h @ONLY)
