# Sourced by scripts/test.sh and scripts/soak.sh before they run programs that
# open a window in the sanitizer build, so the leak checker stays on there.
#
# SDL unloads the OpenGL driver (dlclose) when its video subsystem shuts down.
# The software driver still holds a little memory of its own global state at
# that point; once its code and data are unmapped, the leak checker finds those
# blocks unreferenced and reports them from frames it can no longer name, so no
# suppression can match them. Loading the driver before the program starts
# keeps it mapped until the process ends: its blocks stay reachable from its
# globals, which is what they are, and any other report keeps its stack.
#
# Sets VELMORA_WINDOW_PRELOAD and VELMORA_WINDOW_ASAN_OPTIONS (from the
# current ASAN_OPTIONS). Without the driver file the leak checker is switched
# off for those programs, as it had to be before, and a line says so.

velmora_window_gl_driver() {
  local arch dir
  arch="$(gcc -print-multiarch 2>/dev/null || true)"
  for dir in ${LIBGL_DRIVERS_PATH:+${LIBGL_DRIVERS_PATH//:/ }} "/usr/lib/$arch/dri" /usr/lib64/dri /usr/lib/dri; do
    if [ -f "$dir/swrast_dri.so" ]; then
      echo "$dir/swrast_dri.so"
      return
    fi
  done
}

VELMORA_WINDOW_PRELOAD="$(velmora_window_gl_driver)"
if [ -n "$VELMORA_WINDOW_PRELOAD" ]; then
  # The preloaded driver comes before the sanitizer runtime in the list of
  # libraries; it defines no allocation functions, so the runtime's still win.
  VELMORA_WINDOW_ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
else
  echo "window_leak_env: no swrast_dri.so found; leak checker off for window tests" >&2
  VELMORA_WINDOW_ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi
export VELMORA_WINDOW_PRELOAD VELMORA_WINDOW_ASAN_OPTIONS
