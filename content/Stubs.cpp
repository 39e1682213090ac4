#include "content/PackWriter.h"
namespace content {
void addMiniGameJobs(PackWriter&) {}
void addPetJobs(PackWriter&) {}
void addPropJobs(PackWriter&) {}
void addMenuSkeletonJobs(PackWriter&) {}
void addSoundJobs(PackWriter&) {}
void addParticleJobs(PackWriter&) {}
void addExtraJobs(PackWriter&) {}
}  // namespace content
