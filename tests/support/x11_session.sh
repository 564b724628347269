# shellcheck shell=bash
# Helpers for the tests that run the program on a real X server: a private
# Xvfb display with openbox as window manager, and waiting for windows.
# Sourced by the test scripts; every process started here is ended by its
# PID when the script exits.

# A failing wait inside $(...) ends the test there, not after every later
# wait has run out too.
shopt -s inherit_errexit

x11_pids=()
x11_work=""
# Commands run first when the script exits, before its processes are ended.
x11_exit_hooks=()

x11_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Ends one process: TERM, up to five seconds to go, then KILL; reaped if it
# is a child of this shell.
x11_stop_pid() {
    local pid=$1
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# The end of the program's output, on standard error: its work folder goes
# with the run, and a program that failed or aborted says why there. The
# Wayland protocol log's lines (WAYLAND_DEBUG) are left out; they are most
# of it. With the program ended, how it ended.
x11_show_program_log() {
    local log="$x11_work/program.log" status=0
    [ -n "${x11_program_pid:-}" ] && [ -e "$log" ] || return 0
    echo "--- the program's output, the last 60 lines that are not protocol messages:" >&2
    grep -avE '^\[ *[0-9]+\.[0-9]{3}\] ' "$log" | tail -n 60 >&2 || true
    if ! kill -0 "$x11_program_pid" 2>/dev/null; then
        wait "$x11_program_pid" 2>/dev/null || status=$?
        # 127: reaped before, by a wait of the test's own.
        [ "$status" = 127 ] || echo "--- the program ended with status $status" >&2
    fi
    echo "---" >&2
}

# Ends the processes this script started, newest first, then removes the
# work folder; on a failure, shows the program's output first.
x11_cleanup() {
    local status=$? i hook
    [ "$status" = 0 ] || x11_show_program_log
    for hook in "${x11_exit_hooks[@]}"; do
        ("$hook") || true
    done
    for ((i = ${#x11_pids[@]} - 1; i >= 0; i--)); do
        x11_stop_pid "${x11_pids[i]}"
    done
    if [ -n "$x11_work" ] && [ -z "${X11_KEEP_WORK:-}" ]; then
        rm -rf "$x11_work"
    fi
}

# Makes the work folder and a home, config, data and cache of its own, so
# that nothing of the caller's desktop settings takes part.
x11_prepare() {
    x11_work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-x11.XXXXXX")
    trap x11_cleanup EXIT
    export HOME="$x11_work/home"
    export XDG_CONFIG_HOME="$x11_work/config"
    export XDG_DATA_HOME="$x11_work/data"
    export XDG_CACHE_HOME="$x11_work/cache"
    export XDG_RUNTIME_DIR="$x11_work/runtime"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    # A generic X11 desktop: no desktop environment, no session bus, and the
    # real X11 platform plugin. No platform theme of the caller's either: the
    # desktop variables choose Qt's theme (on GNOME its GTK 3 theme, which
    # loads GTK and GIO before the first frame), and QT_QPA_PLATFORMTHEME=none
    # alone does not stop that, since Qt 6.4 goes on to the desktop's themes
    # when the named one is not there.
    unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION \
        KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORMTHEME \
        QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
    export QT_QPA_PLATFORM=xcb
}

# Starts Xvfb on a display number that it picks itself among the free ones,
# then openbox, and waits until both are ready. $1 is the screen, 1024x768x24
# unless given, $2 an openbox configuration file to use instead of its own.
# With x11_detached set, both run in sessions of their own with no tie to
# this script's input and output, so that they outlive it; their PIDs are in
# x11_pids all the same.
x11_start() {
    local screen=${1:-1024x768x24} fd_file="$x11_work/display" run=() config=()
    [ -z "${x11_detached:-}" ] || run=(setsid)
    [ -z "${2:-}" ] || config=(--config-file "$2")
    : >"$fd_file"
    "${run[@]}" Xvfb -displayfd 3 -nolisten tcp -screen 0 "$screen" 3>"$fd_file" \
        </dev/null >"$x11_work/xvfb.log" 2>&1 &
    x11_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$fd_file" ] && break
        kill -0 "${x11_pids[-1]}" 2>/dev/null || x11_fail "Xvfb did not start: $(cat "$x11_work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$fd_file" ] || x11_fail "Xvfb reported no display"
    DISPLAY=":$(tr -d "[:space:]" <"$fd_file")"
    export DISPLAY
    xdpyinfo >/dev/null 2>&1 || x11_fail "display $DISPLAY does not answer"

    # On a loaded machine openbox now and then fails to open a display that
    # has just answered; it is started again, three times at most. It is
    # ready once it runs its start-up command: it announces itself on the
    # root window long before, while windows mapped until it has set up
    # are never managed, and its work area is not set yet.
    local xvfb=${x11_pids[-1]} starts=0 ready="$x11_work/openbox.ready"
    for _ in $(seq 100); do
        if [ "$starts" = 0 ] || { ! kill -0 "${x11_pids[-1]}" 2>/dev/null && [ "$starts" -lt 3 ]; }; then
            # An openbox that ended is no longer this script's to end.
            [ "$starts" = 0 ] || unset 'x11_pids[-1]'
            rm -f "$ready"
            "${run[@]}" openbox --sm-disable "${config[@]}" --startup "touch '$ready'" \
                </dev/null >"$x11_work/openbox.log" 2>&1 &
            x11_pids+=($!)
            starts=$((starts + 1))
        fi
        [ -e "$ready" ] && return 0
        sleep 0.1
    done
    kill -0 "$xvfb" 2>/dev/null ||
        x11_fail "Xvfb on $DISPLAY ended before openbox came up: $(tail -3 "$x11_work/xvfb.log")"
    x11_fail "openbox did not come up on $DISPLAY: $(cat "$x11_work/openbox.log")"
}

# Runs a command in the background as the program under test: its output
# goes to program.log in the work folder, its PID is in x11_program_pid and
# is ended on exit.
x11_start_command() {
    "$@" >"$x11_work/program.log" 2>&1 &
    x11_program_pid=$!
    x11_pids+=("$x11_program_pid")
}

# Starts the program in the background with the given environment
# assignments; its PID is in x11_program_pid.
x11_start_program() {
    local program=$1
    shift
    x11_start_command env "$@" "$program"
}

# Waits until the program started last has ended; its exit status is then
# in x11_status. Returns 1 if it is still running after ten seconds.
x11_wait_exit() {
    for _ in $(seq 100); do
        if ! kill -0 "$x11_program_pid" 2>/dev/null; then
            x11_status=0
            wait "$x11_program_pid" || x11_status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits until the program started last has no child process left: a page
# handler it started has ended and been reaped, which is when the program
# learns how the handler did.
x11_no_children() { [ -z "$(ps -o pid= --ppid "$x11_program_pid")" ]; }
x11_wait_no_children() {
    x11_until 100 x11_no_children ||
        x11_fail "the program's children did not end: $(ps -o pid,stat,args --ppid "$x11_program_pid")"
}

# Makes a recorder the only application for text/html: its desktop entry
# in XDG_DATA_HOME, made the default in XDG_CONFIG_HOME's mimeapps.list by
# xdg-mime. The recorder adds each argument it gets as a line to the file $1.
x11_install_recorder() {
    local opened=$1 recorder="$x11_work/recorder"
    # Before the arguments, the tokens that let it come to the front, one
    # line a start in $1.tokens.
    cat >"$recorder" <<SCRIPT
#!/bin/sh
printf 'XDG_ACTIVATION_TOKEN=%s DESKTOP_STARTUP_ID=%s\n' "\${XDG_ACTIVATION_TOKEN-}" \
    "\${DESKTOP_STARTUP_ID-}" >>"$opened.tokens"
for argument in "\$@"; do printf '%s\n' "\$argument"; done >>"$opened"
SCRIPT
    chmod +x "$recorder"
    mkdir -p "$XDG_DATA_HOME/applications"
    cat >"$XDG_DATA_HOME/applications/quillora-recorder.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Page recorder
Exec=$recorder %f
MimeType=text/html;
NoDisplay=true
ENTRY
    xdg-mime default quillora-recorder.desktop text/html
}

# Prints the one window id that the command "$@" lists (one id a line or
# word), leaving out those in x11_skip (space separated), once there is
# exactly one; fails after thirty seconds, which a window needs at most
# when the whole suite runs at once on a busy machine, or as soon as the
# program has ended. $x11_wanted names the window in the message.
x11_single_window() {
    local ids id found
    for _ in $(seq 300); do
        ids=$("$@" 2>/dev/null || true)
        found=()
        for id in $ids; do
            [[ " ${x11_skip:-} " == *" $id "* ]] || found+=("$id")
        done
        if [ ${#found[@]} -eq 1 ]; then
            echo "${found[0]}"
            return 0
        fi
        kill -0 "$x11_program_pid" 2>/dev/null ||
            x11_fail "the program ended early (its output follows)"
        sleep 0.1
    done
    x11_fail "no single window: $x11_wanted"
}

# Prints the id of the visible window with exactly this title once there
# is exactly one. Ids in $2 (space separated) are not counted, for windows
# of the same title that are known to be closing.
x11_window() {
    x11_skip=${2:-} x11_wanted="visible, titled '$1'" \
        x11_single_window xdotool search --onlyvisible --name "^${1}\$"
}

# Waits until the window is gone from the screen.
x11_wait_gone() {
    for _ in $(seq 300); do
        xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" || return 0
        sleep 0.1
    done
    x11_fail "window $1 is still on screen"
}

# The client window's geometry as "x y width height" in screen pixels.
x11_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# Waits until the window's client area lies at the given place and size.
x11_wait_geometry() {
    local id=$1 want=$2 got
    for _ in $(seq 50); do
        got=$(x11_geometry "$id")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    x11_fail "window $id at '$got', expected '$want'"
}

# Runs the command every tenth of a second until it succeeds, $1 times at
# the most; fails if it never does.
x11_until() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The window is the active one and has the X input focus. A window manager
# marks a window active as soon as it asks it to take the focus; a program
# that takes the focus itself (Wine does) sets the input focus a moment
# later, and a key sent in between reaches nobody.
x11_is_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] &&
        [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]
}

# Waits until the window is the active one with the keyboard; a key sent
# before then would go to another window, or nowhere. $2 names it in the
# message.
x11_wait_active() {
    x11_until 100 x11_is_active "$1" || x11_fail "${2:-window $1} is not the active window"
}

x11_no_windows() { ! xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x'; }

# Waits until the window manager holds no window at all, so that the next
# program starts on an empty screen.
x11_wait_no_windows() {
    x11_until 100 x11_no_windows ||
        x11_fail "windows are still on the screen: $(xprop -root _NET_CLIENT_LIST)"
}

# Waits until the window is painted: two grabs in a row are the same, and
# show more than one colour.
x11_wait_painted() {
    local id=$1 last="" now
    for _ in $(seq 100); do
        now=$(import -window "$id" rgb:- 2>/dev/null | md5sum)
        if [ "$now" = "$last" ] &&
            [ "$(import -window "$id" -format '%k' info: 2>/dev/null)" -gt 1 ]; then
            return 0
        fi
        last=$now
        sleep 0.1
    done
    x11_fail "window $id was not painted"
}

# Runs the calling script again on a session bus of its own, at most $1
# seconds, and exits with its status; the script sees "--in-session" as
# its first argument and its own after that, and calls x11_in_session
# there. A home and runtime folder of its own come first, so that the
# session bus and the accessibility bus it starts keep their sockets in
# there.
x11_rerun_in_session() {
    local seconds=$1 script=$2 status=0
    shift 2
    x11_prepare
    export QUILLORA_X11_WORK=$x11_work
    timeout --kill-after=5 "$seconds" dbus-run-session -- bash "$script" --in-session "$@" ||
        status=$?
    [ "$status" -ne 124 ] || echo "FAIL: the run took longer than $seconds seconds" >&2
    exit "$status"
}

# Inside that session: the work folder of the outer run, ended on exit.
x11_in_session() {
    x11_work=$QUILLORA_X11_WORK
    trap x11_cleanup EXIT
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || x11_fail "no session bus"
}

# The start of a script that runs on a session bus of its own, at most $1
# seconds: x11_own_session SECONDS "$0" "$@". Where the script was started
# as usual, it runs it again in the session and exits with its status; in
# that run, whose first argument is "--in-session" with the script's own
# after it, it takes over the outer run's work folder and returns.
x11_own_session() {
    if [ "${3:-}" = "--in-session" ]; then
        x11_in_session
    else
        x11_rerun_in_session "$@"
    fi
}

# Writes to the file $1 the configuration of a bus of the test's own,
# listening on the socket $2, on which anyone may own any name and see every
# message; the services it can start are those in the folder $3, none where
# it is not given.
x11_write_bus_config() {
    local services=""
    [ -z "${3:-}" ] || services="
  <servicedir>$3</servicedir>"
    cat >"$1" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$2</listen>
  <auth>EXTERNAL</auth>$services
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
}

# The PID of the process that owns a name on a bus.
x11_bus_pid() {
    dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" | awk '{ print $2 }'
}

# The accessibility bus on the session bus, as a desktop session has it:
# its address in x11_a11y_bus; the launcher and its bus daemon are ended on
# exit.
x11_start_a11y_bus() {
    local reply launcher pid
    reply=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress) || x11_fail "the accessibility bus did not start"
    x11_a11y_bus=$(tr -d '[:space:]' <<<"$reply")
    launcher=$(x11_bus_pid "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus)
    [ -n "$launcher" ] || x11_fail "no PID for the accessibility bus launcher"
    x11_pids+=("$launcher")
    # Its bus daemon is the launcher's child.
    for pid in $(ps -o pid= --ppid "$launcher"); do x11_pids+=("$pid"); done
}

# The registry comes up on the accessibility bus when the first program
# asks for it; it is ended on exit.
x11_track_a11y_registry() {
    local registry=""
    for _ in $(seq 100); do
        registry=$(x11_bus_pid "$x11_a11y_bus" org.a11y.atspi.Registry 2>/dev/null) && break
        sleep 0.1
    done
    [ -n "$registry" ] || x11_fail "the accessibility registry did not start"
    x11_pids+=("$registry")
}

# A real click of the left button at a screen position. The pointer moves
# there first, unless it is there already: xdotool's --sync would then wait
# for a move that never comes.
x11_click() {
    [ "$(xdotool getmouselocation | cut -d' ' -f1-2)" = "x:$1 y:$2" ] ||
        xdotool mousemove --sync "$1" "$2"
    xdotool click 1
}

# What the descriptions say of the windows, in pixels at 96 dpi, as the
# describe tool prints it; the arguments are the command that runs the
# tool (under Wine: wine quillora_describe.exe).
#   x11_layout_window[NAME]="X Y WIDTH HEIGHT MENU"   the client area on the screen
#   x11_layout_control[WINDOW.CONTROL]="X Y WIDTH HEIGHT"   in the client area,
#                                       for windowed controls and labels
declare -gA x11_layout_window=() x11_layout_control=()
x11_read_layout() {
    local what a b c d e f
    while read -r what a b c d e f; do
        case $what in
        window) x11_layout_window[$a]="$b $c $d $e $f" ;;
        control | label) x11_layout_control[$a.$b]="$c $d $e $f" ;;
        esac
    done < <("$@" 2>/dev/null | tr -d '\r')
    [ -n "${x11_layout_window[Form1]:-}" ] || x11_fail "the describe tool printed no windows: $*"
}

# The window's client area on the screen as "x y width height": the X
# window of a form holds its menu bar, if any, above the client area, which
# has the described height. $1 is the X window, $2 the described window.
x11_client_area() {
    local box x y w h
    box=${x11_layout_window[$2]:-}
    [ -n "$box" ] || x11_fail "no window $2 in the descriptions"
    read -r _ _ _ ch _ <<<"$box"
    read -r x y w h <<<"$(x11_geometry "$1")"
    echo "$x" $((y + h - ch)) "$w" "$ch"
}

# Waits until the window's client area lies where the descriptions put it.
x11_wait_placed() {
    local id=$1 name=$2 bx by bw bh got
    read -r bx by bw bh _ <<<"${x11_layout_window[$name]:-}"
    for _ in $(seq 50); do
        got=$(x11_client_area "$id" "$name")
        [ "$got" = "$bx $by $bw $bh" ] && return 0
        sleep 0.1
    done
    x11_fail "$name: client area at '$got', expected '$bx $by $bw $bh'"
}

# The screen position of a point of a control, from where its window is
# now: $1 the X window, $2 the described window, $3 the control; $4 and $5
# the point in the control, its middle unless given.
x11_control_point() {
    local box cx cy x y w h
    box=${x11_layout_control[$2.$3]:-}
    [ -n "$box" ] || x11_fail "no control $3 in $2"
    read -r x y w h <<<"$box"
    read -r cx cy _ <<<"$(x11_client_area "$1" "$2")"
    echo $((cx + x + ${4:-$((w / 2))})) $((cy + y + ${5:-$((h / 2))}))
}

# A real click at a point of a control, its middle unless given; the
# arguments as for x11_control_point.
x11_click_control() {
    local at
    at=$(x11_control_point "$@")
    # shellcheck disable=SC2086
    x11_click $at
}

# The lessons in the lesson menu's order (its buttons Command1 to Command6)
# and the title of each lesson's window, for the scripts that source this.
x11_lessons=(introduction starting continuing Links text optimize)
# shellcheck disable=SC2034
declare -gA x11_lesson_title=([introduction]="Introduction" [starting]="starting"
    [continuing]="Continuing" [Links]="Links" [text]="Text" [optimize]="Optimize")

# The place of the lesson $1 in the lesson menu's order, counted from 0.
x11_lesson_index() {
    local i
    for i in "${!x11_lessons[@]}"; do
        [ "${x11_lessons[i]}" = "$1" ] && echo "$i"
    done
}

# From the welcome window to the lesson "continuing": Start Program, then
# the lesson button Command3 of the lesson menu. Prints the lesson
# window's id once its client area is at its described place.
x11_open_continuing() {
    local form1 form2 lesson
    form1=$(x11_window "Quillora. By Brennik")
    x11_wait_placed "$form1" Form1
    x11_click_control "$form1" Form1 Command2
    x11_wait_gone "$form1"
    form2=$(x11_window "Quillora. By Brennik" "$form1")
    x11_wait_placed "$form2" Form2
    x11_click_control "$form2" Form2 Command3
    lesson=$(x11_window "Continuing")
    x11_wait_placed "$lesson" continuing
    echo "$lesson"
}

# A real left double-click in the middle of the example object of
# "continuing".
x11_double_click_example() {
    local lesson at
    lesson=$(x11_window "Continuing")
    at=$(x11_control_point "$lesson" continuing OLE1)
    # shellcheck disable=SC2086
    xdotool mousemove --sync $at
    xdotool click --repeat 2 --delay 60 1
}
