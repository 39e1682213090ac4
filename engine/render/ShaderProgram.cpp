/*
 * Loads the text of a vertex and a fragment shader into memory without compiling either.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace stage {

ShaderProgram* ShaderProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    return createWithInit<ShaderProgram>(vertexFile, fragmentFile);
}

bool ShaderProgram::init(const std::string& vertexFile, const std::string& fragmentFile) {
    vertexFile_ = vertexFile;
    fragmentFile_ = fragmentFile;
    FileUtils* files = FileUtils::getInstance();
    vertexSource_ = files->getStringFromFile(vertexFile);
    fragmentSource_ = files->getStringFromFile(fragmentFile);
    // An empty file counts as unreadable, since only the text is tested. When both are empty, the
    // log names just the vertex file.
    if (vertexSource_.empty() || fragmentSource_.empty()) {
        logError("shader program: cannot read %s", (vertexSource_.empty() ? vertexFile : fragmentFile).c_str());
        return false;
    }
    return true;
}

} // namespace stage
