# Sourced: gives the caller a virtual display when it has none, and stops it at exit.
# TAV_XVFB_SCREEN sets its size (default 1280x1024x24).
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb ":$n" -screen 0 "${TAV_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
    TAV_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    trap 'kill $TAV_XVFB_PID 2>/dev/null || true' EXIT
    break
  done
fi
