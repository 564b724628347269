#!/bin/bash
# The Debian package on a machine that has never seen it: a fresh Debian 12
# root (debootstrap minbase) gets the package with apt-get, as a user would
# install it; the installed program starts on a virtual display and shows
# its welcome window; End ends it with exit status 0; it starts again in a
# Wayland session, on sway with no XWayland, and on GNOME Shell, natively
# with its app id, and ends at End again each time; on sway it has loaded
# its Wayland module from the package's folder, and a copy of it in the
# user's folder does not load a module lying beside the copy; apt-get purge
# removes the package, and nothing that it installed is left.
#   deb_install.sh <quillora_*.deb> <work folder> <quillora_describe>
# The work folder keeps the bootstrapped base root between runs; the
# describe tool tells where End is.
set -euo pipefail
deb=$(realpath "$1")
work=$(realpath -m "$2")
describe=$(realpath "$3")
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing into a fresh Debian root needs chroot and mounts, which need root"
    exit 77
fi
for tool in debootstrap chroot Xvfb openbox xdotool xwininfo sway wtype jq setpriv gnome-shell; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "$0")/../support/x11_session.sh"
# The Wayland session is the fresh root's user's.
user_id=4242
wl_uid=$user_id
# shellcheck source=tests/support/wayland_session.sh
source "$(dirname "$0")/../support/wayland_session.sh"
# shellcheck source=tests/support/gnome_session.sh
source "$(dirname "$0")/../support/gnome_session.sh"

mkdir -p "$work"
base="$work/base-root"
root="$work/root"

# The mirror this machine's apt already uses.
mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '/^deb / { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
[ -n "$mirror" ] || { echo "FAIL: no Debian mirror found in this machine's apt sources"; exit 1; }

if [ ! -e "$base/.complete" ]; then
    rm -rf "$base" "$base.new"
    echo "Bootstrapping a minimal Debian 12 root from $mirror (once; kept in $base)"
    timeout 900 debootstrap --variant=minbase bookworm "$base.new" "$mirror" \
        >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log"; echo "FAIL: debootstrap"; exit 1; }
    touch "$base.new/.complete"
    mv "$base.new" "$base"
fi

mounted=()
finish() {
    x11_cleanup
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
    rm -rf "$root"
}
x11_prepare
trap finish EXIT
x11_read_layout "$describe"

rm -rf "$root"
cp -a "$base/." "$root/"
rm -f "$root/.complete"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
# Runs a command in the root within the given number of seconds.
in_root() {
    local limit=$1
    shift
    timeout "$limit" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "$@"
}

# Install as the user would: apt-get fetches what the package depends on.
cp "$deb" "$root/tmp/"
name=$(basename "$deb")
in_root 600 apt-get -q update >"$work/apt-update.log" 2>&1 ||
    { tail -20 "$work/apt-update.log"; echo "FAIL: apt-get update in the fresh root"; exit 1; }
in_root 900 sh -c "cd /tmp && apt-get install -y -q ./$name" >"$work/apt-install.log" 2>&1 ||
    { tail -30 "$work/apt-install.log"; echo "FAIL: apt-get install ./$name"; exit 1; }
in_root 60 dpkg-query -W -f='${Status}\n' quillora | grep -q "install ok installed" ||
    { echo "FAIL: quillora is not installed after apt-get install"; exit 1; }
in_root 60 dpkg -L quillora >"$work/installed-files"
for expected in /usr/bin/quillora /usr/share/applications/org.example.Quillora.desktop \
    /usr/share/metainfo/org.example.Quillora.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/org.example.Quillora.png \
    /usr/share/icons/hicolor/scalable/apps/org.example.Quillora.svg \
    /usr/share/doc/quillora/copyright; do
    grep -qx "$expected" "$work/installed-files" || { echo "FAIL: the package lacks $expected"; exit 1; }
    [ -e "$root$expected" ] || { echo "FAIL: $expected is listed but not on disk"; exit 1; }
done

# Start the installed program as an ordinary user of the fresh root, on a
# virtual display of this machine; the chroot shares its X socket.
in_root 60 useradd -m -u "$user_id" -U learner
x11_start
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mounted+=("$root/tmp/.X11-unix")
chroot --userspec="$user_id:$user_id" "$root" /usr/bin/env -i HOME=/home/learner \
    PATH=/usr/bin:/bin DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb /usr/bin/quillora \
    >"$x11_work/program.log" 2>&1 &
x11_program_pid=$!
x11_pids+=("$x11_program_pid")

form1=$(x11_window "Quillora. By Brennik")
x11_wait_placed "$form1" Form1
import -window root "$work/welcome.png" 2>/dev/null || true
# End is Command3.
x11_click_control "$form1" Form1 Command3
x11_wait_exit || { echo "FAIL: the program still runs after End"; exit 1; }
[ "$x11_status" -eq 0 ] || { cat "$x11_work/program.log"; echo "FAIL: the program ended with status $x11_status"; exit 1; }

# A Wayland session of the same user: sway on this machine, no XWayland and
# no X display. The session's runtime folder is in the work folder, which
# the user can reach wherever the root lies, and appears inside the root
# where the user's session has it. The program picks the Wayland platform
# by itself, as Qt does in a Wayland session.
export XDG_RUNTIME_DIR="$x11_work/runtime-$user_id"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$root/run/user/$user_id"
mount --bind "$XDG_RUNTIME_DIR" "$root/run/user/$user_id" && mounted+=("$root/run/user/$user_id")
unset DISPLAY
wl_start
# Starts the given program of the root in that session.
start_on_sway() {
    chroot --userspec="$user_id:$user_id" "$root" /usr/bin/env -i HOME=/home/learner \
        PATH=/usr/bin:/bin XDG_RUNTIME_DIR="/run/user/$user_id" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
        XDG_SESSION_TYPE=wayland "$1" >"$x11_work/program.log" 2>&1 &
    x11_program_pid=$!
    x11_pids+=("$x11_program_pid")
}
# The Wayland module, loaded from where the package put it.
module=$(grep '/quillora-wayland\.so$' "$work/installed-files") ||
    { echo "FAIL: the package lacks the Wayland module"; exit 1; }
# Whether the running program has mapped the file at this path of the root.
maps_module() { grep -qF "$root$1" "/proc/$x11_program_pid/maps"; }
start_on_sway /usr/bin/quillora
form1=$(wl_window "$wl_title_main")
[ "$(wl_view "$form1" .app_id)" = "\"$wl_app_id\"" ] ||
    { echo "FAIL: on Wayland the app id is $(wl_view "$form1" .app_id)"; exit 1; }
wl_wait_focused "$form1" Form1
maps_module "$module" || { echo "FAIL: on Wayland the program did not load $module"; exit 1; }
# Tab from Start Program to End, which ends the program.
wl_keys -k Tab -k Return
wl_expect_exit "End on Wayland"

# A copy of the program in the user's own folder, with a module beside it
# under the module's name, still takes the installed module only.
chroot --userspec="$user_id:$user_id" "$root" /bin/sh -c \
    "mkdir -p /home/learner/bin && cp /usr/bin/quillora $module /home/learner/bin/"
start_on_sway /home/learner/bin/quillora
form1=$(wl_window "$wl_title_main")
wl_wait_focused "$form1" "Form1 of the copy"
maps_module "$module" || { echo "FAIL: the copy did not load $module"; exit 1; }
! maps_module /home/learner/bin/quillora-wayland.so ||
    { echo "FAIL: the copy loaded the module beside it"; exit 1; }
wl_keys -k Tab -k Return
wl_expect_exit "End of the copy on Wayland"

# A GNOME session: GNOME Shell headless, on a session bus of the session's
# own, whose socket the program finds in its runtime folder. Its user is
# nobody, known to this machine and to the fresh root alike: the bus daemon
# refuses to run for a user that this machine's password database lacks.
gnome_id=65534
wl_uid=$gnome_id
wl_user=(setpriv --reuid="$gnome_id" --regid="$gnome_id" --clear-groups --)
export XDG_RUNTIME_DIR="$x11_work/runtime-$gnome_id"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$root/run/user/$gnome_id" "$root/home/gnome-learner"
chown "$gnome_id:$gnome_id" "$root/home/gnome-learner"
mount --bind "$XDG_RUNTIME_DIR" "$root/run/user/$gnome_id" && mounted+=("$root/run/user/$gnome_id")
gn_start
chroot --userspec="$gnome_id:$gnome_id" "$root" /usr/bin/env -i HOME=/home/gnome-learner \
    PATH=/usr/bin:/bin XDG_RUNTIME_DIR="/run/user/$gnome_id" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=/run/user/$gnome_id/bus" XDG_SESSION_TYPE=wayland \
    XDG_CURRENT_DESKTOP=GNOME /usr/bin/quillora >"$x11_work/program.log" 2>&1 &
x11_program_pid=$!
x11_pids+=("$x11_program_pid")
gn_form1() { gn_views | jq -r 'select(.name == "Quillora. By Brennik") | .id'; }
form1=$(x11_wanted="the welcome window on GNOME Shell" x11_single_window gn_form1)
[ "$(gn_views | jq -r .app_id)" = "$wl_app_id" ] ||
    { echo "FAIL: on GNOME Shell the app id is $(gn_views | jq -r .app_id)"; exit 1; }
gn_focused() { [ "$(gn_views | jq -r "select(.id == $form1) | .focused")" = true ]; }
x11_until 300 gn_focused || { echo "FAIL: the welcome window never got the focus on GNOME Shell"; exit 1; }
gn_screenshot "$work/welcome-gnome.png"
gn_keys Tab Return
wl_expect_exit "End on GNOME Shell"

# Remove it, and check that every file it brought is gone, and every folder
# too unless something else still has a use for it.
in_root 300 apt-get purge -y -q quillora >"$work/apt-purge.log" 2>&1 ||
    { tail -20 "$work/apt-purge.log"; echo "FAIL: apt-get purge quillora"; exit 1; }
if in_root 60 dpkg-query -W -f='${Status}\n' quillora 2>/dev/null | grep -q "installed"; then
    echo "FAIL: dpkg still knows quillora after the purge"
    exit 1
fi
left=()
while read -r path; do
    [ -n "$path" ] && [ "$path" != "/." ] || continue
    if [ -L "$root$path" ] || [ -f "$root$path" ]; then
        left+=("$path")
    elif [ -d "$root$path" ] && [ -z "$(ls -A "$root$path")" ] &&
        ! in_root 60 dpkg-query -S "$path" >/dev/null 2>&1; then
        left+=("$path/")
    fi
done <"$work/installed-files"
[ ${#left[@]} -eq 0 ] || { echo "FAIL: left after the purge: ${left[*]}"; exit 1; }
echo "PASS: installed $(grep -c . "$work/installed-files") paths, the welcome window showed" \
    "on X11, on sway and on GNOME Shell, End ended the program with 0 on each, the Wayland module" \
    "came from the package's folder, also for a copy with one beside it, the purge left nothing"
