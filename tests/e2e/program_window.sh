# Shell functions for tests that drive the real program from outside with
# xdotool. Source this file; the caller defines fail() (print, clean up, exit
# non-zero) and sets pid to the program's process id.

# Waits for the program's window and sets window to its id; fails when the
# program ends first or no window shows within 20 seconds.
await_program_window() {
  window=""
  for _ in $(seq 1 100); do
    window="$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
    sleep 0.2
  done
  fail "no window titled Velmora"
}

# Closes the window as a player would, with keys typed through the server so
# that none of them stays held for the programs that come after, and fails
# unless the program then exits with status 0.
close_program_window() {
  xdotool windowfocus "$window" 2>/dev/null
  sleep 0.3
  xdotool key alt+F4
  xdotool keyup Alt_L F4 2>/dev/null
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not close"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"
}
