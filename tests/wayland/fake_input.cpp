// Types keys and clicks on KWin through its fake-input protocol, the way
// KDE Connect and the remote-desktop service drive a Plasma session (KWin
// offers it to any client when KWIN_WAYLAND_NO_PERMISSION_CHECKS is set).
//   fake_input key CODE...          presses and releases each Linux key code;
//                                   a code after "+" stays down until the
//                                   next plain code is released (shift+Tab)
//   fake_input hold CODE            presses the key, and lets it go once its
//                                   input ends
//   fake_input click X Y            moves the pointer there, clicks the left button
// Exits 0 once the compositor has taken every request.
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

org_kde_kwin_fake_input* fakeInput = nullptr;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void globalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{global, globalRemove};

constexpr uint32_t released = 0;
constexpr uint32_t pressed = 1;
constexpr uint32_t leftButton = 0x110; // BTN_LEFT

// "42+15" holds 42 while 15 is pressed and released.
void typeChord(std::string_view chord) {
    std::vector<uint32_t> held;
    for (std::size_t plus; (plus = chord.find('+')) != std::string_view::npos;) {
        held.push_back(
            static_cast<uint32_t>(std::atoi(std::string(chord.substr(0, plus)).c_str())));
        chord.remove_prefix(plus + 1);
    }
    const auto key = static_cast<uint32_t>(std::atoi(std::string(chord).c_str()));
    for (uint32_t h : held)
        org_kde_kwin_fake_input_keyboard_key(fakeInput, h, pressed);
    org_kde_kwin_fake_input_keyboard_key(fakeInput, key, pressed);
    org_kde_kwin_fake_input_keyboard_key(fakeInput, key, released);
    for (auto h = held.rbegin(); h != held.rend(); ++h)
        org_kde_kwin_fake_input_keyboard_key(fakeInput, *h, released);
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc > 1 ? argv[1] : "";
    if ((what != "key" || argc < 3) && (what != "hold" || argc != 3) &&
        (what != "click" || argc != 4)) {
        std::fprintf(
            stderr,
            "usage: fake_input key CODE... | fake_input hold CODE | fake_input click X Y\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "fake_input: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!fakeInput) {
        std::fprintf(stderr, "fake_input: the compositor offers no org_kde_kwin_fake_input 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "quillora tests", "typing the test's keys");
    if (what == "key") {
        for (int i = 2; i < argc; ++i)
            typeChord(argv[i]);
    } else if (what == "hold") {
        const auto key = static_cast<uint32_t>(std::atoi(argv[2]));
        org_kde_kwin_fake_input_keyboard_key(fakeInput, key, pressed);
        if (wl_display_roundtrip(display) < 0)
            return 1;
        while (std::getchar() != EOF) {
        }
        org_kde_kwin_fake_input_keyboard_key(fakeInput, key, released);
    } else {
        org_kde_kwin_fake_input_pointer_motion_absolute(fakeInput,
                                                        wl_fixed_from_int(std::atoi(argv[2])),
                                                        wl_fixed_from_int(std::atoi(argv[3])));
        org_kde_kwin_fake_input_button(fakeInput, leftButton, pressed);
        org_kde_kwin_fake_input_button(fakeInput, leftButton, released);
    }
    const int status = wl_display_roundtrip(display) < 0 ? 1 : 0;
    org_kde_kwin_fake_input_destroy(fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
