#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace spine {

class Atlas;
class AttachmentLoader;
class JsonValue;
class SkeletonData;

/// Loads skeleton JSON (4.2 exports; other 4.x and 3.8 layouts are read where they differ only in key
/// names). On failure the read functions return null and error() says which file, which item and why.
class SkeletonJson {
  public:
    /// Regions come from `atlas` (kept by reference; it must outlive the loaded data).
    explicit SkeletonJson(const Atlas& atlas);
    /// Attachments come from a custom loader (kept by reference).
    explicit SkeletonJson(AttachmentLoader& loader);
    ~SkeletonJson();

    /// Multiplies every length when loading (bone positions, attachment sizes, vertices, ...). Default 1.
    void setScale(float scale) { scale_ = scale; }
    float scale() const { return scale_; }

    std::unique_ptr<SkeletonData> readFile(const std::string& path);
    /// `fileName` names the document in errors and becomes the data's name (its stem).
    std::unique_ptr<SkeletonData> readData(std::string_view json, const std::string& fileName = "skeleton.json");
    std::unique_ptr<SkeletonData> readTree(const JsonValue& root, const std::string& fileName);

    /// The last error, empty after a successful read.
    const std::string& error() const { return error_; }

  private:
    std::unique_ptr<AttachmentLoader> ownedLoader_;
    AttachmentLoader* loader_;
    float scale_ = 1;
    std::string error_;
};

} // namespace spine
