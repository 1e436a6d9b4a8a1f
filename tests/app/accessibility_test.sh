#!/usr/bin/env bash
# The viewer as a screen reader finds it: a private D-Bus session with the
# accessibility bus (at-spi2-core) turned on as a screen reader turns it on,
# a virtual X display, the viewer on the sample guide, and
# accessibility_check.py walking what the bus shows (python3-pyatspi).
# Exits 77 (skipped) where this machine has not the parts to run it.
#   accessibility_test.sh TOMELENS GUIDE TITLE TOMELENS_DUMP
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1" guide="$2" title="$3" dump="$4"

skip() { echo "SKIPPED: $*"; exit 77; }
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (Debian's dbus)"
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x "$launcher" ]] || skip "no accessibility bus ($launcher, Debian's at-spi2-core)"
# Debian's own Python, where python3-pyatspi is.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "no pyatspi for /usr/bin/python3 (Debian's python3-pyatspi)"
command -v Xvfb >/dev/null || skip "no Xvfb"
command -v gdbus >/dev/null || skip "no gdbus (Debian's libglib2.0-bin)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$guide" "$scratch/guide.ng"
: >"$scratch/MOSS.INI"

session="$scratch/session.sh"
cat >"$session" <<SESSION
set -u
cd '$scratch'
# The session bus starts the accessibility bus when it is first asked for.
for i in \$(seq 100); do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
# As a screen reader says it runs.
for p in IsEnabled ScreenReaderEnabled; do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status \$p '<true>' >/dev/null || exit 3
done
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>display >xvfb.log 2>&1 & xvfb=\$!
for i in \$(seq 100); do [ -s display ] && break; sleep 0.1; done
export DISPLAY=:\$(cat display)
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR='$scratch' XDG_DATA_HOME='$scratch/data' ASAN_OPTIONS="\${ASAN_OPTIONS:-}:strict_string_checks=0" \
    timeout 100 '$program' guide.ng >viewer.log 2>&1 & viewer=\$!
w=\$(timeout 30 xdotool search --sync --onlyvisible --name '^$title\$' | head -n 1)
[ -n "\$w" ] && xdotool windowfocus --sync "\$w"
sleep 1
/usr/bin/python3 '$here/accessibility_check.py' guide.ng '$title' '$dump'
status=\$?
kill \$viewer 2>/dev/null; wait \$viewer 2>/dev/null
kill \$xvfb 2>/dev/null
exit \$status
SESSION
timeout 110 dbus-run-session -- bash "$session" 2> >(grep -v 'Failed to set fd limit' >&2)
status=$?
[[ $status -ne 0 ]] && { echo "viewer said:"; cat "$scratch/viewer.log" 2>/dev/null; }
exit $status
