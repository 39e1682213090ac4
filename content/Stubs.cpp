#include "content/PackWriter.h"
namespace content {
void addMiniGameJobs(PackWriter&) {}
void addMenuSkeletonJobs(PackWriter&) {}
}  // namespace content
