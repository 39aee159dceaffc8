// Measures a program's start as the user sees it, from outside the process:
// the time from spawning it to the first MapNotify of a top-level window on
// the X server (so the loader, the libraries' relocations and everything
// before main count). Prints "mapped after N ms" and ends the program; the
// program's own output goes to /dev/null.
//   map_watch PROGRAM [ARGUMENTS...]      (DISPLAY names the X server)
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_watch PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "map_watch: no X server\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(connection, xcb_change_window_attributes_checked(connection, screen->root,
                                                                       XCB_CW_EVENT_MASK, &events));
    const auto started = std::chrono::steady_clock::now();
    // The program's own output would mix with the figure.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[1], &quiet, nullptr, argv + 1, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        std::fprintf(stderr, "map_watch: %s did not start\n", argv[1]);
        return 2;
    }
    int result = 1;
    const auto deadline = started + std::chrono::seconds(30);
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (result != 0 && std::chrono::steady_clock::now() < deadline) {
        poll(&watched, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event,
                                                                                   &std::free);
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY || result == 0) {
                continue;
            }
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->override_redirect == 0) {
                const auto elapsed = std::chrono::duration<double, std::milli>(
                    std::chrono::steady_clock::now() - started);
                std::printf("mapped after %.1f ms\n", elapsed.count());
                std::fflush(stdout);
                result = 0;
            }
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    xcb_disconnect(connection);
    return result;
}
