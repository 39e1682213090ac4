#pragma once
#include <functional>
#include <string>
#include <vector>

namespace content {

/// Collects the jobs that write the pack and runs them on a few threads. Each job writes its own files and
/// returns false (after logging the file and the reason) when it fails.
class PackWriter {
  public:
    explicit PackWriter(std::string outDir) : outDir_(std::move(outDir)) {}

    const std::string& outDir() const { return outDir_; }
    /// Absolute path of a pack-relative file.
    std::string path(const std::string& relative) const { return outDir_ + "/" + relative; }

    void add(std::string name, std::function<bool()> job);
    /// Runs every job; true when all succeeded. `threads` 0 picks the hardware count (at most 6).
    bool run(unsigned threads = 0);

  private:
    struct Job {
        std::string name;
        std::function<bool()> run;
    };
    std::string outDir_;
    std::vector<Job> jobs_;
};

// Each concern adds its jobs.
void addUiJobs(PackWriter& pack);
void addBackgroundJobs(PackWriter& pack);
void addMiniGameJobs(PackWriter& pack);
void addPetJobs(PackWriter& pack);
void addPropJobs(PackWriter& pack);
void addMenuSkeletonJobs(PackWriter& pack);
void addSoundJobs(PackWriter& pack);
void addParticleJobs(PackWriter& pack);
void addCatalogueJobs(PackWriter& pack);
void addExtraJobs(PackWriter& pack);

/// Every job of the complete pack.
void addAllJobs(PackWriter& pack);

} // namespace content
