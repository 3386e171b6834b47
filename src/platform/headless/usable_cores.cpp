#include "platform/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace zarni::platform {

namespace {

// Where the unified control group hierarchy is mounted.
constexpr char kCgroupRoot[] = "/sys/fs/cgroup";
// Affinity masks up to this many CPUs are read; a larger machine counts its hardware threads.
constexpr int kMaskCpus = 4096;

int AffinityCores() {
    cpu_set_t* set = CPU_ALLOC(kMaskCpus);
    if (set == nullptr) {
        return 0;
    }
    const std::size_t size = CPU_ALLOC_SIZE(kMaskCpus);
    CPU_ZERO_S(size, set);
    const int cores = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    return cores;
}

// The path of this process's group in the unified hierarchy ("0::/path"), empty when there is none.
std::string CgroupPath() {
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        if (line.rfind("0::", 0) == 0) {
            return line.substr(3);
        }
    }
    return {};
}

// Whole cores of the quota in `directory`'s cpu.max ("quota period" or "max period"), 0 for none.
int QuotaCores(const std::string& directory) {
    std::ifstream file(directory + "/cpu.max");
    std::string quota;
    long long period = 0;
    if (!(file >> quota >> period) || quota == "max" || period <= 0) {
        return 0;
    }
    std::istringstream text(quota);
    long long microseconds = 0;
    if (!(text >> microseconds) || microseconds <= 0) {
        return 0;
    }
    const long long cores = (microseconds + period - 1) / period;
    return static_cast<int>(std::min<long long>(cores, kMaskCpus));
}

// The tightest quota of the group and the groups above it, 0 for none.
int CgroupCores() {
    std::string path = CgroupPath();
    if (path.empty() || path[0] != '/') {
        return 0;
    }
    int tightest = 0;
    for (;;) {
        const int cores = QuotaCores(kCgroupRoot + (path == "/" ? std::string() : path));
        if (cores > 0 && (tightest == 0 || cores < tightest)) {
            tightest = cores;
        }
        if (path == "/") {
            return tightest;
        }
        const std::size_t slash = path.find_last_of('/');
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
}

}  // namespace

int UsableCores() {
    int cores = AffinityCores();
    if (cores <= 0) {
        cores = static_cast<int>(std::thread::hardware_concurrency());
    }
    const int quota = CgroupCores();
    if (quota > 0) {
        cores = std::min(cores, quota);
    }
    return std::max(cores, 1);
}

}  // namespace zarni::platform
