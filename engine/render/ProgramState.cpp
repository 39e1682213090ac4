/*
 * Pairs a shader program with uniform values and attaches the pair to nodes. Floats and vectors
 * live in separate maps, so one name can be set in both and then counts as two uniforms.
 */
#include "engine/render/ProgramState.h"

#include "engine/scene/Node.h"

namespace stage {

ProgramState* ProgramState::create(ShaderProgram* program) { return createWithInit<ProgramState>(program); }

bool ProgramState::init(ShaderProgram* program) {
    program_ = program;
    return program != nullptr;
}

void ProgramState::setUniformFloat(const std::string& name, float value) { floats_[name] = value; }

void ProgramState::setUniformVec4(const std::string& name, const Color4F& value) { vec4s_[name] = value; }

bool ProgramState::getUniformFloat(const std::string& name, float* out) const {
    auto it = floats_.find(name);
    if (it == floats_.end()) return false;
    if (out) *out = it->second;
    return true;
}

bool ProgramState::getUniformVec4(const std::string& name, Color4F* out) const {
    auto it = vec4s_.find(name);
    if (it == vec4s_.end()) return false;
    if (out) *out = it->second;
    return true;
}

// Node keeps the state as a plain Ref so its header needs no render types.
void Node::setProgramState(ProgramState* state) { programState_ = state; }

// The unchecked cast relies on programState_ holding nothing but a ProgramState, which the
// setter's parameter type ensures.
ProgramState* Node::getProgramState() const { return static_cast<ProgramState*>(programState_.get()); }

} // namespace stage
