/*
 * Turns content names into full paths and reads or writes the files behind them. The reading
 * methods by name go through `fullPathForFilename`, which checks the name, tries the search
 * folders in order and remembers hits; the path then goes to `readFile` or `PlistReader`. Root,
 * search list and cache are shared state, and a change to either of the first two empties the
 * cache. `setResourceRoot` also resets the search list, so call it before adding search paths. The
 * static `readFile` and `writeFileAtomically` take full paths and report through `error` instead
 * of the log.
 */
#include "engine/services/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/services/LoadFailures.h"
#include "engine/services/PlistReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace stage {

namespace {

// `stat` follows links, so a link to a regular file counts, while folders, FIFOs and devices do
// not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// `write` may take fewer bytes than asked, so the loop goes on from where it stopped, and a call
// interrupted by a signal is repeated. On failure `errno` is left for the caller's message.
bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// Built on the first call and owned by the function, so callers must not delete it.
FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() { setResourceRoot("."); }

void FileUtils::setResourceRoot(const std::string& dir) {
    // Kept absolute: the full paths handed out (atlas pages, particle pictures) come back in as names,
    // and a relative root would be put in front of them a second time.
    std::error_code ec;
    // Resolved against the working directory of this moment; changing that directory later does
    // not move the root. If it cannot be resolved, the folder is kept as given.
    fs::path absolute = fs::absolute(dir.empty() ? "." : dir, ec);
    root_ = ec ? (dir.empty() ? "." : dir) : absolute.lexically_normal().string();
    // Normalizing keeps a final slash, so "/data/res/" is cut to "/data/res". The length test
    // leaves "/" itself alone.
    if (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    searchPaths_ = {root_};
    fullPathCache_.clear();
    LoadFailures::forgetAll(); // the same names now mean other files
}

// Applied when a search path is set, so the stored list holds ready folders and a lookup only has
// to append the name.
std::string FileUtils::resolveDir(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    return path.empty() ? root_ : joinPath(root_, path);
}

// The root is not added by itself: an empty list leaves relative names with nowhere to be found.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(resolveDir(p));
    fullPathCache_.clear();
    LoadFailures::forgetAll();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string dir = resolveDir(path);
    if (front) searchPaths_.insert(searchPaths_.begin(), dir);
    else searchPaths_.push_back(dir);
    // A remembered hit could now be hidden by a file in a folder searched earlier, so hits are
    // looked up afresh.
    fullPathCache_.clear();
    LoadFailures::forgetAll();
}

// Only a whole component equal to ".." is refused: "a/../b" fails, while "a..b/c" passes. A NUL is
// refused because the system calls would end the path there.
bool FileUtils::isSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // `<=` lets the last component be checked too; after a final slash it is empty, which is
    // harmless to compare.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Links and ".." are resolved on both sides before comparing, so the answer is about the real
// location and not the spelling.
bool FileUtils::insideKnownFolder(const std::string& absolutePath) const {
    std::error_code ec;
    fs::path target = fs::weakly_canonical(absolutePath, ec);
    if (ec) return false;
    auto inside = [&](const std::string& dir) {
        std::error_code e;
        fs::path base = fs::weakly_canonical(fs::absolute(dir, e), e);
        if (e) return false;
        // Compared by component, not by text: "/data/res2" seen from "/data/res" is "../res2" and
        // so outside, though the strings share a prefix. The folder itself gives "." and counts as
        // inside.
        auto rel = target.lexically_relative(base);
        return !rel.empty() && *rel.begin() != "..";
    };
    if (inside(root_)) return true;
    for (const auto& dir : searchPaths_)
        if (inside(dir)) return true;
    return false;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    auto cached = fullPathCache_.find(filename);
    // Names enter the cache only after passing the checks below, so a hit needs no second check.
    // Misses are not stored, so a file that appears later is still found.
    if (cached != fullPathCache_.end()) return cached->second;
    if (filename[0] == '/') {
        if (!insideKnownFolder(filename)) {
            logError("refusing \"%s\": an absolute path outside the resource folder %s", filename.c_str(),
                     root_.c_str());
            return {};
        }
        if (!isRegularFile(filename)) return {};
        fullPathCache_[filename] = filename;
        return filename;
    }
    if (!isSafeRelativePath(filename)) {
        logError("refusing \"%s\": content paths may not contain \"..\" or backslashes", filename.c_str());
        return {};
    }
    // The first folder that has the file wins, so the order of the search paths decides which of
    // two files with the same name is used.
    for (const auto& dir : searchPaths_) {
        std::string candidate = joinPath(dir, filename);
        if (isRegularFile(candidate)) {
            fullPathCache_[filename] = candidate;
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        logError("cannot read \"%s\": no such file in the search paths", filename.c_str());
        return {};
    }
    std::string data, error;
    if (!readFile(full, data, &error)) {
        logError("cannot read %s", error.c_str());
        return {};
    }
    return data;
}

// A failed read and an empty file both give an empty vector; only the log tells them apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string s = getStringFromFile(filename);
    return {s.begin(), s.end()};
}

// A property list whose root has the wanted type, or a Null value with the reason logged.
Value FileUtils::readPlistRoot(const std::string& filename, Value::Type wanted) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        logError("cannot read property list \"%s\": no such file in the search paths", filename.c_str());
        return {};
    }
    std::string error;
    auto v = PlistReader::parseFile(full, &error);
    if (!v) {
        logError("cannot read property list %s", error.c_str());
        return {};
    }
    // The type is checked here so that the two callers below can take the root as a map or vector
    // without testing it again.
    if (v->getType() != wanted) {
        logError("property list %s: the root is a %s, not a %s", full.c_str(), valueTypeName(v->getType()),
                 valueTypeName(wanted));
        return {};
    }
    return std::move(*v);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Value v = readPlistRoot(filename, Value::Type::Map);
    return std::move(v.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Value v = readPlistRoot(filename, Value::Type::Vector);
    return std::move(v.asValueVector());
}

// Checks type and size before reading, then reads until the end of the file. Use `out` only when
// this returns true: an early refusal leaves its old contents, and a read error leaves the part
// read so far.
bool FileUtils::readFile(const std::string& fullPath, std::string& out, std::string* error, uint64_t maxBytes) {
    auto failWith = [&](const std::string& what) {
        if (error) *error = fullPath + ": " + what;
        return false;
    };
    // Non-blocking, so that opening a FIFO or a device returns at once and is refused below.
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failWith(std::string("cannot open (") + std::strerror(errno) + ")");
    struct stat st;
    // Asks the open descriptor and not the path, so the file that was checked is the one that gets
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failWith("cannot open (not a regular file)");
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return failWith("too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) +
                        ")");
    }
    out.clear();
    // The reported size only saves reallocations; the loop relies on `read` returning 0 for the
    // end, so a file that shrinks or grows is still read correctly.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // `close` may overwrite `errno`, so the reason is saved first.
            int saved = errno;
            ::close(fd);
            return failWith(std::string("read error (") + std::strerror(saved) + ")");
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > maxBytes) { // grew while being read
            ::close(fd);
            out.clear();
            return failWith("too large (more than " + std::to_string(maxBytes) + " bytes)");
        }
    }
    ::close(fd);
    return true;
}

// The data goes to a temporary file, is forced to disk, and only then takes the target's name.
// Until the rename succeeds the old file is not touched.
bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::string& data, std::string* error) {
    auto failWith = [&](const std::string& what) {
        // The message reads `errno` when it is built, so the steps below save it across calls that
        // could change it.
        if (error) *error = fullPath + ": " + what + " (" + std::strerror(errno) + ")";
        return false;
    };
    fs::path target(fullPath);
    fs::path dir = target.parent_path();
    // A bare file name has no parent part; "." gives the later steps a folder they can create and
    // open.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        // This failure is reported through `ec` and not `errno`, so it cannot use `failWith`.
        if (error) *error = fullPath + ": cannot create folder " + dir.string() + " (" + ec.message() + ")";
        return false;
    }
    // The temporary file sits beside the target so the rename never crosses file systems.
    // Made afresh: whatever sits at that name (a FIFO, a link) is removed, never opened.
    std::string tmp = fullPath + ".tmp";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return failWith("cannot create " + tmp);
    // The sync has to come before the rename; otherwise a power cut could leave the new name
    // pointing at data that never reached the disk.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // Some write errors show up only at `close`, so it counts as well, but it does not replace an
    // earlier reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        errno = savedErrno;
        ::unlink(tmp.c_str());
        return failWith("cannot write " + tmp);
    }
    // The rename swaps the files in one step, so a reader opening the target gets the old contents
    // or the new, never a mixture.
    if (::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(tmp.c_str());
        errno = savedErrno;
        return failWith("cannot replace the file");
    }
    // Without syncing the folder the rename itself may not survive a power cut.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so failing to open or sync the folder does not turn
    // the result into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace stage
