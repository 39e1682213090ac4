#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace stage {

/// The sources of a custom shader: a vertex and a fragment file, read through FileUtils.
/// The desktop renderers cannot run custom shaders, so a program is kept as data only: nodes that
/// carry one are drawn with the default look (see the README).
class ShaderProgram : public Ref {
  public:
    /// Reads both files (content names or full paths). Returns null, with the missing file logged,
    /// when either cannot be read.
    static ShaderProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool init(const std::string& vertexFile, const std::string& fragmentFile);

    const std::string& getVertexFile() const { return vertexFile_; }
    const std::string& getFragmentFile() const { return fragmentFile_; }
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

  private:
    std::string vertexFile_, fragmentFile_;
    std::string vertexSource_, fragmentSource_;
};

} // namespace stage
