#pragma once
// A freshly written default pack in a temporary folder, shared by the tests of one run, and copies of it
// that a test may damage.
#include <string>

namespace content::test {

/// The default pack: the one the build wrote, or one written for this run. Tests never change it.
const std::string& freshPack();

/// A copy of the fresh pack in a new temporary folder, removed when the object goes.
class PackCopy {
  public:
    PackCopy();
    ~PackCopy();
    PackCopy(const PackCopy&) = delete;
    PackCopy& operator=(const PackCopy&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& relative) const { return dir_ + "/" + relative; }
    std::string read(const std::string& relative) const;
    void write(const std::string& relative, const std::string& text) const;
    void remove(const std::string& relative) const;

  private:
    std::string dir_;
};

} // namespace content::test
