# Installs the Debian packages that building, running and testing need, when
# some are missing. Sourced by tools/run and tools/test.

# Qt's private GUI headers and the Wayland client library with the protocol
# files: the activation tokens for started applications come from the
# compositor's connection that Qt holds. giflib and libpng: the picture
# generator and reader in art/generator, which run on the build machine, for
# the Windows cross build too.
quillora_packages_build=(cmake g++ make pkg-config qt6-base-dev libgl-dev libglib2.0-dev
    fonts-wine fonts-ocr-a fonts-liberation2 python3-fonttools libx11-dev
    qt6-base-private-dev libwayland-dev libwayland-bin wayland-protocols libgif-dev libpng-dev)
# The desktop's tools for choosing the default browser (xdg-mime,
# xdg-settings) and telling file types (file). The program reads the
# desktop's application lists itself, but a fresh machine needs these to set
# the browser it should find there; the tests set their fake one with them.
# Qt's Wayland platform plugin runs the program natively on a Wayland desktop.
quillora_packages_run=(xdg-utils file qt6-wayland)
# The Wayland tests: sway's headless compositor, a virtual keyboard (wtype),
# screenshots (grim) and jq to read sway's window tree; weston's headless
# compositor, which has no input seat; GTK 3 for Python, for a handler
# window made as GTK 3 applications are; GNOME Shell with a stand-in login
# manager (python3-dbusmock); KWin with its Breeze title bars, the
# fake-input protocol's description for the client that types there, and
# D-Bus for Python, which hands KWin the pipe for a screenshot. DejaVu Sans
# is the toolkit's face for the menu bar in docs/screenshots; without it
# fontconfig picks another face of another height and the pictures shift.
quillora_packages_test=(googletest libgtest-dev libbenchmark-dev xvfb xauth openbox x11-utils xdotool
    imagemagick desktop-file-utils appstream chromium dbus xdg-desktop-portal fuse3 reuse git
    at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    sway wtype grim jq qt6-wayland fonts-dejavu-core weston
    python3-gi gir1.2-gtk-3.0 gnome-shell python3-dbusmock kwin-wayland kwin-style-breeze
    plasma-wayland-protocols python3-dbus)
# The Windows program: cross-built with mingw-w64 and run under Wine; the
# picture tools are built for the build machine (g++, giflib, libpng).
quillora_packages_windows=(cmake make g++-mingw-w64-x86-64-posix mingw-w64-tools googletest
    g++ libgif-dev libpng-dev
    wine wine64 fonts-wine fonts-ocr-a)

# Making the Debian package and checking it: shared-library dependencies,
# lintian, and a fresh Debian root to install it into, where the installed
# program runs on X11, on sway and on GNOME Shell.
quillora_packages_package=(dpkg-dev lintian debootstrap xvfb xauth openbox x11-utils xdotool
    imagemagick binutils sway wtype jq gnome-shell python3-dbusmock)
# Making the Windows installer and reading its tables.
quillora_packages_installer=(wixl msitools)

quillora_missing() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" ||
            echo "$p"
    done
}

quillora_install() {
    local missing
    missing=$(quillora_missing "$@")
    [ -z "$missing" ] && return 0
    echo "Installing missing Debian packages: $(echo $missing)"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then
            sudo="sudo"
        else
            echo "Please install as root: apt-get install $(echo $missing)" >&2
            return 1
        fi
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q >/dev/null
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends \
        $missing >/dev/null
}
