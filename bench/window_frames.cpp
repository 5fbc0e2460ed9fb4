// Times what the "Reminders" window shows by reading its pixels off the X screen: the moment a
// picture is first on the screen, and how much CPU the window's main thread spends before and
// after it. The picture that counts is the one the window settles on (the screen unchanged and
// the main thread idle for SETTLE_MS), so a window mapped black, or painted before its rows are
// in, does not stop the clock.
//
//   window_frames launch SETTLE_MS -- PROGRAM [ARGS...]
//     Starts PROGRAM and prints, in milliseconds from the start: "mapped" (the window on the
//     screen), "picture" (its settled picture first on the screen), "cpu" (the process's CPU
//     time up to the picture), "rss" (its resident memory in MB then).
//   window_frames follow PID SETTLE_MS -- COMMAND [ARGS...]
//     Runs COMMAND (a key press, another program's write) against the running window of PID and
//     prints from COMMAND's end: "picture" (the settled picture first on the screen; 0 when the
//     screen did not change), "busy_before" and "busy_after" (the main thread's CPU time up to
//     the picture and after it, the latter less what the idle window spent in as long, measured
//     for a second before COMMAND: "idle_after"), "rss_before" and "rss_after" (MB), "changed"
//     (1 when the picture differs from the one before COMMAND).
//
// Prints one "name value" pair per line. Needs an X display without a compositor (Xvfb).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Time on the CPU in milliseconds from the scheduler's own count in nanoseconds: the
// clock-tick counts of /proc/PID/stat are ten milliseconds coarse.
double ThreadCpuMs(pid_t pid, pid_t thread) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) +
                     "/schedstat");
    uint64_t ns = 0;
    in >> ns;
    return static_cast<double>(ns) / 1e6;
}

double ProcessCpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    uint64_t utime = 0;
    uint64_t stime = 0;
    // Fields 3 onwards; utime and stime are the 14th and 15th.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ResidentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

bool IsReminders(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    if (attributes.map_state != IsViewable) return false;
    XTextProperty name;
    if (!XGetWMName(display, window, &name) || !name.value) return false;
    const bool same = std::string_view(reinterpret_cast<char*>(name.value), name.nitems) ==
                      "Reminders";
    XFree(name.value);
    return same;
}

std::optional<Window> FindReminders(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i)
        if (IsReminders(display, children[i])) found = children[i];
    if (children) XFree(children);
    return found;
}

// What is on the screen where the window is (other windows above it included), as a hash.
std::optional<uint64_t> Picture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y,
                              static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    uint64_t hash = 1469598103934665603ull;
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * image->height;
    for (size_t i = 0; i < bytes; ++i) {
        hash ^= static_cast<unsigned char>(image->data[i]);
        hash *= 1099511628211ull;
    }
    XDestroyImage(image);
    return hash;
}

struct Frame {
    double At;       // ms from the start
    uint64_t Hash;
    double MainCpu;  // the main thread's CPU ms then
    double ProcessCpu;
    double Rss;
};

// Reads the screen until the picture and the main thread have both been still for settleMs
// (or maxMs passed). Every distinct picture is kept with the time it was first seen.
std::vector<Frame> Watch(Display* display, Window window, pid_t pid, Clock::time_point start,
                         double settleMs, double maxMs) {
    std::vector<Frame> frames;
    double stillSince = MsSince(start, Clock::now());
    double sampledAt = stillSince;
    double sampledCpu = ThreadCpuMs(pid, pid);
    for (;;) {
        const auto hash = Picture(display, window);
        const double at = MsSince(start, Clock::now());
        const double cpu = ThreadCpuMs(pid, pid);
        if (hash && (frames.empty() || frames.back().Hash != *hash)) {
            frames.push_back({at, *hash, cpu, ProcessCpuMs(pid), ResidentMb(pid)});
            stillSince = at;
        }
        // Busy is more than a fifth of the time on the CPU over a tenth of a second: an idle
        // window's timer costs a few milliseconds a second, a reload all of it.
        if (at - sampledAt >= 100) {
            if (cpu - sampledCpu > 0.2 * (at - sampledAt)) stillSince = at;
            sampledAt = at;
            sampledCpu = cpu;
        }
        if ((!frames.empty() && at - stillSince >= settleMs) || at >= maxMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

// The first time the settled picture was on the screen.
const Frame& FirstOfLast(const std::vector<Frame>& frames) {
    size_t first = frames.size() - 1;
    while (first > 0 && frames[first - 1].Hash == frames.back().Hash) --first;
    return frames[first];
}

int Launch(Display* display, double settleMs, char** command) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    std::optional<Window> window;
    while (!(window = FindReminders(display))) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "window_frames: %s ended early\n", command[0]);
            return 1;
        }
        if (MsSince(start, Clock::now()) > 120000) {
            std::fprintf(stderr, "window_frames: no window\n");
            kill(pid, SIGKILL);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double mapped = MsSince(start, Clock::now());
    const std::vector<Frame> frames = Watch(display, *window, pid, start, settleMs, 180000);
    const Frame& picture = FirstOfLast(frames);
    std::printf("mapped %.1f\npicture %.1f\ncpu %.1f\nrss %.1f\n", mapped, picture.At,
                picture.ProcessCpu, picture.Rss);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 0;
}

int Follow(Display* display, pid_t pid, double settleMs, char** command) {
    std::optional<Window> window = FindReminders(display);
    if (!window) {
        std::fprintf(stderr, "window_frames: no window\n");
        return 1;
    }
    // What the idle window spends, to tell the settling time's idle ticks from real work.
    const double idleFrom = ThreadCpuMs(pid, pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double idlePerMs = (ThreadCpuMs(pid, pid) - idleFrom) / 1000.0;
    const auto before = Picture(display, *window);
    const double rssBefore = ResidentMb(pid);
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "window_frames: %s failed\n", command[0]);
        return 1;
    }
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs(pid, pid);
    const std::vector<Frame> frames = Watch(display, *window, pid, start, settleMs, 180000);
    const double cpuEnd = ThreadCpuMs(pid, pid);
    const double watched = MsSince(start, Clock::now());
    if (frames.empty()) {
        std::fprintf(stderr, "window_frames: the window could not be read\n");
        return 1;
    }
    const Frame& picture = FirstOfLast(frames);
    const bool changed = before && *before != frames.back().Hash;
    // Unchanged: the first frame read is the old picture, and everything is "after".
    const double pictureAt = changed ? picture.At : 0;
    const double cpuAtPicture = changed ? picture.MainCpu : cpuStart;
    // The idle ticks of the time watched after the picture are not counted as busy.
    const double idleAfter = idlePerMs * (watched - pictureAt);
    std::printf("picture %.1f\nbusy_before %.1f\nbusy_after %.1f\nidle_after %.1f\n"
                "rss_before %.1f\nrss_after %.1f\nchanged %d\n",
                pictureAt, cpuAtPicture - cpuStart,
                std::max(0.0, cpuEnd - cpuAtPicture - idleAfter), idleAfter, rssBefore,
                ResidentMb(pid), changed ? 1 : 0);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: window_frames launch SETTLE_MS -- PROGRAM [ARGS...]\n"
                 "       window_frames follow PID SETTLE_MS -- COMMAND [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_frames: no X display\n");
        return 1;
    }
    const std::string_view mode = argv[1];
    if (mode == "launch" && std::string_view(argv[3]) == "--")
        return Launch(display, std::atof(argv[2]), argv + 4);
    if (mode == "follow" && argc >= 6 && std::string_view(argv[4]) == "--")
        return Follow(display, static_cast<pid_t>(std::atoi(argv[2])), std::atof(argv[3]),
                      argv + 5);
    return Usage();
}
