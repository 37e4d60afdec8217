# Shared by the end-to-end test and the desktop figures: a virtual display, taps, screenshots
# and the clicks of a new user's first run. Coordinates are those of a 540 x 960 window at the
# display's corner. Source it after setting $bin (the programs), $data and $work.

display_pid=""

# A home, configuration, data and runtime folder of our own under $work, so that nothing of the
# user's is read or written; and a real display rather than the offscreen one.
PrivateHome() {
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
    export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM
}

# Starts a virtual display of its own and exports DISPLAY; returns 1 when none can be started.
StartDisplay() {
    local n
    for n in $(seq 90 140); do
        { [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; } && continue
        Xvfb :$n -screen 0 600x1000x24 -nolisten tcp >/dev/null 2>&1 &
        display_pid=$!
        export DISPLAY=:$n
        for _ in $(seq 50); do
            # Our server must be the one that answers: another system's server on the same
            # number (a container sharing the abstract socket) would answer too.
            kill -0 "$display_pid" 2>/dev/null || break
            if xdotool getdisplaygeometry >/dev/null 2>&1; then
                sleep 0.3
                kill -0 "$display_pid" 2>/dev/null && return 0
                break
            fi
            sleep 0.1
        done
        kill "$display_pid" 2>/dev/null || true
        display_pid=""
    done
    return 1
}

StopDisplay() { [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true; }

Shot() {
    command -v xwd >/dev/null && command -v pnmtopng >/dev/null || return 0
    mkdir -p "$shots"
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shots/$1.png" 2>/dev/null || true
}

# Tap X Y [SECONDS]: a click, then a pause for the screen to answer.
Tap() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1.5}"; }

# The colour "R G B" of one pixel of the display.
Pixel() {
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left "$1" -top "$2" -width 1 -height 1 |
        pnmdepth 255 | pnmnoraw | tail -1
}

# True when the home screen's pink talk and menu buttons are drawn.
IsPink() { local r g b; read -r r g b <<< "$(Pixel "$1" "$2")"; [ "${r:-0}" -ge 230 ] && [ "${g:-255}" -le 90 ] && [ "${b:-0}" -ge 95 ] && [ "${b:-255}" -le 130 ]; }
OnHome() { IsPink 270 880 && IsPink 485 880; }
# The home screen, or the unread news shown over it (its pink "OK").
OnHomeOrNews() { OnHome || IsPink 220 800; }

# The first run as a new user goes through it: the character, the download, the introduction,
# the profile put off, the tutorial and the unread news.
FirstRun() {
    Tap 270 860 3       # choose the character
    Tap 395 890 3       # yes
    Tap 395 890 12      # download
    Shot 02-introduction
    Tap 270 500 4       # the introduction's line
    Tap 150 824 6       # the profile: later
    Tap 270 730 1.5     # tutorial: next, three times, then start
    Tap 270 730 1.5
    Tap 270 730 1.5
    Tap 390 730 4
    Tap 270 800 3       # the unread news: OK
}

# For the benches: starts Lark on a new user's data folder DATA (its output to LOG) and goes
# through the first run; the program's process id joins $pids, so that the caller's clean-up ends it.
FirstRunOf() {
    "$bin/lark" --data-dir "$1" --size 540x960 > "$2" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 60); do IsPink 170 860 && break; sleep 1; done
    sleep 2
    FirstRun
}
