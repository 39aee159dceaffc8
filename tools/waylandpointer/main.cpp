// waylandpointer WIDTH HEIGHT: a virtual pointer on the compositor of
// WAYLAND_DISPLAY, driven by lines on standard input:
//   move X Y      the pointer to (X, Y) of a WIDTH x HEIGHT layout
//   press         the left button down
//   release       the left button up
// Each line is answered "done" once the compositor has handled it (a
// round trip), or "error ..." on standard error with exit code 1.

#include "virtual-pointer-client.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr std::uint32_t kLeftButton = 0x110;  // BTN_LEFT of linux/input-event-codes.h

// onGlobal fills this in during the first round trip in main. A member stays null when the
// compositor does not announce that interface; main insists on the manager but goes on without a
// seat.
struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
    auto* globals = static_cast<Globals*>(data);
    // The null check keeps the first seat announced when there are several. Binding at version 1
    // limits the client to requests that version has, which is why main ends with wl_seat_destroy.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

// Must exist even though it does nothing: libwayland aborts when an event arrives for a null
// listener entry.
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

// Milliseconds from a monotonic clock, cut to the 32 bits the protocol carries, so the value wraps
// to 0 after 4294967295, about 49.7 days. Only differences between timestamps mean anything.
std::uint32_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int fail(const std::string& text) {
    std::cerr << "error " << text << std::endl;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return fail("usage: waylandpointer WIDTH HEIGHT");
    }
    // strtoul gives 0 for text that does not start with a number, so "abc" is turned away by the
    // zero check below.
    const auto width = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const auto height = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    if (width == 0 || height == 0) {
        return fail("WIDTH and HEIGHT must be positive");
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return fail("no Wayland display");
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    // The globals are announced as events, so both pointers are still null until this round trip
    // has dispatched them to onGlobal.
    wl_display_roundtrip(display);
    if (globals.manager == nullptr) {
        return fail("the compositor offers no virtual pointer");
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    // The create request is only queued until now. The round trip sends it and returns -1 if the
    // compositor answers with a protocol error.
    if (wl_display_roundtrip(display) < 0) {
        return fail("the compositor refused the virtual pointer");
    }
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "move") {
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            if (!(words >> x >> y)) {
                return fail("move needs X Y");
            }
            // The position travels as a fraction of the extent: with 1920 x 1080, "move 960 540"
            // is the middle of the layout whatever its real size.
            zwlr_virtual_pointer_v1_motion_absolute(pointer, nowMs(), x, y, width, height);
        } else if (command == "press" || command == "release") {
            zwlr_virtual_pointer_v1_button(pointer, nowMs(), kLeftButton,
                                           command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                              : WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            // A blank line leaves command empty and ends up here too, which ends the program.
            return fail("unknown command: " + line);
        }
        // The frame closes the group of events sent for this line; it has to precede the round
        // trip so that "done" covers it.
        zwlr_virtual_pointer_v1_frame(pointer);
        if (wl_display_roundtrip(display) < 0) {
            return fail("the connection ended");
        }
        std::cout << "done" << std::endl;
    }
    // Reached at end of input. The proxies go before the disconnect, since they belong to the
    // display connection.
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat != nullptr) {
        wl_seat_destroy(globals.seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
