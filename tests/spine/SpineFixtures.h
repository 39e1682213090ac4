/*
 * Finds, reads and loads spine reference data for tests. Failures surface in two ways: readJson
 * and readUntextured throw, while loadExample returns what it has together with the error text, so
 * its callers must check data before using it.
 */
#pragma once

#include "spine/JsonValue.h"
#include "spine/Spine.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace spine::test {

inline std::string refDir() { return std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref"; }
inline std::string examplesDir() { return refDir() + "/examples"; }

// A file that cannot be opened yields an empty string, not an error. Binary mode keeps the line
// endings as stored.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::unique_ptr<JsonValue> readJson(const std::string& path) {
    std::string error;
    auto value = JsonValue::parse(readText(path), &error);
    if (!value) throw std::runtime_error(path + ": " + error);
    return value;
}

/// An example skeleton with its atlas (no textures).
struct LoadedSkeleton {
    // Declared ahead of data, so the skeleton data is destroyed first and the atlas after it.
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
    std::string error;
};

inline LoadedSkeleton loadExample(const std::string& json, const std::string& atlas, float scale = 1) {
    LoadedSkeleton out;
    out.atlas = Atlas::loadFile(examplesDir() + "/" + atlas, nullptr, &out.error);
    // The reader below dereferences the atlas, so a failed load has to leave here, with data still
    // null.
    if (!out.atlas) return out;
    SkeletonJson reader(*out.atlas);
    reader.setScale(scale);
    out.data = reader.readFile(examplesDir() + "/" + json);
    if (!out.data) out.error = reader.error();
    return out;
}

/// Skeleton JSON loaded without an atlas (textured attachments get no region); throws with the loader's
/// error.
inline std::unique_ptr<SkeletonData> readUntextured(const std::string& json, const std::string& fileName) {
    UntexturedAttachmentLoader loader;
    SkeletonJson reader(loader);
    auto data = reader.readData(json, fileName);
    if (!data) throw std::runtime_error(reader.error());
    return data;
}

} // namespace spine::test
