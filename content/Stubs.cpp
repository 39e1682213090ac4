#include "content/PackWriter.h"
namespace content {
void addMiniGameJobs(PackWriter&) {}
}  // namespace content
