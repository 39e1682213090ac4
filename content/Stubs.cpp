#include "content/PackWriter.h"
namespace content {
void addMiniGameJobs(PackWriter&) {}
void addPetJobs(PackWriter&) {}
void addPropJobs(PackWriter&) {}
void addMenuSkeletonJobs(PackWriter&) {}
}  // namespace content
