#include "content/ContentCheck.h"
namespace content {
std::vector<ContentProblem> checkContent(const std::string&) { return {}; }
std::string formatProblem(const ContentProblem& p) { return p.file + ": " + p.reason; }
}
