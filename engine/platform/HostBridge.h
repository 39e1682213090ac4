#pragma once

#include "engine/base/Value.h"

#include <functional>
#include <string>

namespace stage {

/// The game's way to call static methods of the host application (the code around the game library:
/// the desktop host, or a phone's activity class). A method is named by its class path ("a/b/Host"),
/// its name and a type signature in the host's notation: "(" argument codes ")" result code, with
/// Z boolean, I integer, F float, V no result and "Ljava/lang/String;"-style class codes for strings.
///
/// A desktop host registers closures with `registerStaticMethod`; a phone host installs a resolver
/// that answers lookups through its native bridge. Lookups try the registered table first, then the
/// resolver. Nothing here knows what a host is. Main thread only.
class HostBridge {
  public:
    /// A host method. Arguments arrive as Values in signature order (strings as String values);
    /// the result is a Value of the signature's result type (Null for V).
    using Method = std::function<Value(const ValueVector& args)>;
    /// Answers a lookup the table could not: an empty Method means "no such method".
    using Resolver =
        std::function<Method(const std::string& classPath, const std::string& name, const std::string& signature)>;

    /// Adds or replaces a method. An empty `method` or a malformed signature is refused with an error log.
    static void registerStaticMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, Method method);
    static void unregisterStaticMethod(const std::string& classPath, const std::string& name,
                                       const std::string& signature);
    /// Forgets every registered method and the resolver (tests, host shutdown).
    static void clear();
    /// Installs (or with an empty one, removes) the fallback lookup.
    static void setResolver(Resolver resolver);

    /// The method registered under exactly this class path, name and signature, else the resolver's
    /// answer; empty when neither knows it (not logged: callers fall back to their default).
    static Method findStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature);

    /// True when `signature` has the shape "(" codes ")" code with known codes.
    static bool isValidSignature(const std::string& signature);
};

} // namespace stage
