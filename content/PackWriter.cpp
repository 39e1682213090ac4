/*
 * Queues named jobs and runs them on a small pool of threads. run() hands the jobs out in queue
 * order through one shared atomic index, so the order in addAllJobs decides which start first. A
 * failed job is logged and the others still run.
 */
#include "content/PackWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace content {

void PackWriter::add(std::string name, std::function<bool()> job) {
    jobs_.push_back({std::move(name), std::move(job)});
}

bool PackWriter::run(unsigned threads) {
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        for (size_t i = next++; i < jobs_.size(); i = next++) {
            if (!jobs_[i].run()) {
                std::fprintf(stderr, "lumaro-content: %s failed\n", jobs_[i].name.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: with threads = 4, three are
    // spawned.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    return ok;
}

void addAllJobs(PackWriter& pack) {
    // Heavy jobs first so the threads finish together (the music pieces are the heaviest).
    addSoundJobs(pack);
    addBackgroundJobs(pack);
    addPetJobs(pack);
    addMenuSkeletonJobs(pack);
    addPropJobs(pack);
    addMiniGameJobs(pack);
    addUiJobs(pack);
    addParticleJobs(pack);
    addCatalogueJobs(pack);
    addExtraJobs(pack);
}

} // namespace content
