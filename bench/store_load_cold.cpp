// One whole load of the store as a process's first, as the window's start-up makes it, then the
// store's end. Prints the load's time, its minor page faults and the resident memory after it,
// then the time to free the entries and the resident memory left. bench/store_load_cold.sh runs
// it as whole processes, two builds in turns.
//
// usage: FENNIMORE_SETTINGS=STORE store_load_cold

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

#include "data/entry_store.h"

namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / 1e6;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main() {
    const long faultsBefore = MinorFaults();
    const auto loadStart = std::chrono::steady_clock::now();
    auto store = std::make_unique<fen::EntryStore>();
    if (!store->LoadAll()) {
        std::fputs("the store did not load\n", stderr);
        return 1;
    }
    const double loadMs = MillisecondsSince(loadStart);
    const long faults = MinorFaults() - faultsBefore;
    const double loadedMb = ResidentMegabytes();
    const int32_t count = store->Count();
    const auto freeStart = std::chrono::steady_clock::now();
    store.reset();
    const double freeMs = MillisecondsSince(freeStart);
    std::printf("entries %d load_ms %.1f faults %ld resident_mb %.1f free_ms %.1f freed_mb %.1f\n",
                count, loadMs, faults, loadedMb, freeMs, ResidentMegabytes());
    return 0;
}
