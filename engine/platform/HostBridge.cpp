/*
 * Finds host methods by class path, name and signature in one process-wide table, with an optional
 * resolver as fallback. Registration checks the form of the signature; lookup does not, and just
 * compares the three strings exactly.
 */
#include "engine/platform/HostBridge.h"

#include "engine/base/Log.h"

#include <map>
#include <tuple>

namespace stage {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

struct Registry {
    std::map<Key, HostBridge::Method> methods;
    HostBridge::Resolver resolver;
};

// Built on the first call, so registering also works from static initialisers in other source
// files.
Registry& registry() {
    static Registry r;
    return r;
}

// One type code at `i`; moves `i` past it. Arrays ("[I") nest.
bool skipTypeCode(const std::string& s, std::size_t& i, bool allowVoid) {
    if (i >= s.size()) return false;
    char c = s[i];
    // An array needs an element type other than void: "[[I" passes, "[V" does not.
    if (c == '[') {
        ++i;
        return skipTypeCode(s, i, false);
    }
    if (c == 'L') {
        std::size_t end = s.find(';', i);
        // The class name must be closed by a semicolon and not be empty, so "L;" fails.
        if (end == std::string::npos || end == i + 1) return false;
        i = end + 1;
        return true;
    }
    if (c == 'V') {
        ++i;
        return allowVoid;
    }
    static const std::string primitives = "ZBCSIJFD";
    if (primitives.find(c) == std::string::npos) return false;
    ++i;
    return true;
}

} // namespace

bool HostBridge::isValidSignature(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return false;
    std::size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        if (!skipTypeCode(signature, i, false)) return false;
    }
    if (i >= signature.size()) return false;
    ++i;
    return skipTypeCode(signature, i, true) && i == signature.size();
}

void HostBridge::registerStaticMethod(const std::string& classPath, const std::string& name,
                                      const std::string& signature, Method method) {
    if (!method || classPath.empty() || name.empty() || !isValidSignature(signature)) {
        logError("HostBridge: refusing method %s.%s %s (empty method, name or bad signature)", classPath.c_str(),
                 name.c_str(), signature.c_str());
        return;
    }
    registry().methods[Key(classPath, name, signature)] = std::move(method);
}

void HostBridge::unregisterStaticMethod(const std::string& classPath, const std::string& name,
                                        const std::string& signature) {
    registry().methods.erase(Key(classPath, name, signature));
}

void HostBridge::clear() {
    registry().methods.clear();
    registry().resolver = nullptr;
}

void HostBridge::setResolver(Resolver resolver) { registry().resolver = std::move(resolver); }

// A registered method wins over the resolver. The resolver's answer is not stored, so each miss
// asks it again; with no resolver the result is empty, and callers must test for that.
HostBridge::Method HostBridge::findStaticMethod(const std::string& classPath, const std::string& name,
                                                const std::string& signature) {
    Registry& r = registry();
    auto it = r.methods.find(Key(classPath, name, signature));
    if (it != r.methods.end()) return it->second;
    if (r.resolver) return r.resolver(classPath, name, signature);
    return {};
}

} // namespace stage
