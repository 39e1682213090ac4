#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/ShaderProgram.h"

#include <map>
#include <string>

namespace stage {

/// A shader program with values for its named uniforms; what a node carries (`Node::setProgramState`).
/// Several nodes may share one state.
class ProgramState : public Ref {
  public:
    /// A state of `program` (retained). Null when `program` is null.
    static ProgramState* create(ShaderProgram* program);
    bool init(ShaderProgram* program);

    ShaderProgram* getProgram() const { return program_.get(); }

    /// Sets (or replaces) a float / four-component uniform by name.
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec4(const std::string& name, const Color4F& value);
    /// Whether the uniform is set; writes its value to `out` when it is.
    bool getUniformFloat(const std::string& name, float* out) const;
    bool getUniformVec4(const std::string& name, Color4F* out) const;
    std::size_t getUniformCount() const { return floats_.size() + vec4s_.size(); }

  private:
    RefPtr<ShaderProgram> program_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color4F> vec4s_;
};

} // namespace stage
