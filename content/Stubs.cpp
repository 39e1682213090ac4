#include "content/PackWriter.h"
namespace content {
void addMiniGameJobs(PackWriter&) {}
void addPropJobs(PackWriter&) {}
void addMenuSkeletonJobs(PackWriter&) {}
}  // namespace content
