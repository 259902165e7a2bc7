// Starts a program and reports three figures of its start-up: the milliseconds from launch until
// its first window is mapped, its peak resident memory in kB, taken after it has had half a
// second to draw that window, and the processor milliseconds its threads had used when the
// window was mapped. The display is watched for the map itself, so nothing polls the X server
// while the program starts. On a busy machine the processor time varies far less than the
// time to the window, which also counts the time spent waiting for a core.
//
//   startup_probe FOLDER PROGRAM     prints "<milliseconds> <kB> <processor milliseconds>"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "startup_probe: %s\n", why);
    std::exit(1);
}

// Every window mapped as a child of the root window is reported, before the program can map one.
xcb_connection_t* watchTopLevelMaps() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        fail("cannot connect to the display");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        std::free(error);
        fail("cannot watch the root window");
    }
    return connection;
}

pid_t launch(const char* folder, const char* program) {
    const pid_t child = fork();
    if (child < 0)
        fail("cannot fork");
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        if (chdir(folder) != 0)
            _exit(126);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

bool mappedTopLevel(xcb_generic_event_t* event) {
    if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY)
        return false;
    return !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
}

// The running time of every live thread of the process, which the kernel keeps in nanoseconds.
double processorMilliseconds(pid_t process) {
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr)
        fail("cannot read the program's threads");
    unsigned long long nanoseconds = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = tasks + "/" + entry->d_name + "/schedstat";
        if (std::FILE* file = std::fopen(path.c_str(), "r")) {
            unsigned long long running = 0;
            if (std::fscanf(file, "%llu", &running) == 1)
                nanoseconds += running;
            std::fclose(file);
        }
    }
    closedir(folder);
    return static_cast<double>(nanoseconds) / 1e6;
}

void waitForMap(xcb_connection_t* connection, pid_t child) {
    pollfd display{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = mappedTopLevel(event);
            std::free(event);
            if (mapped)
                return;
        }
        if (xcb_connection_has_error(connection))
            fail("lost the display");
        if (waitpid(child, nullptr, WNOHANG) == child)
            fail("the program ended before it showed a window");
        poll(&display, 1, 100);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: startup_probe FOLDER PROGRAM\n");
        return 2;
    }
    xcb_connection_t* connection = watchTopLevelMaps();

    const Clock::time_point start = Clock::now();
    const pid_t child = launch(argv[1], argv[2]);
    waitForMap(connection, child);
    const std::chrono::duration<double, std::milli> toWindow = Clock::now() - start;
    const double processor = processorMilliseconds(child);

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child, SIGTERM);
    rusage usage{};
    if (wait4(child, nullptr, 0, &usage) != child)
        fail("cannot collect the program");
    xcb_disconnect(connection);

    std::printf("%.1f %ld %.1f\n", toWindow.count(), usage.ru_maxrss, processor);
    return 0;
}
