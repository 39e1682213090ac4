/*
 * Checks file lookup, reading, property lists and atomic writing against real files in a temporary
 * folder. The fixture points the shared FileUtils instance at that folder, which holds good and
 * broken files plus a second copy of one name under "hd"; each test then looks files up by name
 * and checks the content, the path or the logged error. The reading and writing calls are static
 * and are also tested directly with full paths, FIFOs and blocked targets.
 */
#include "engine/services/FileUtils.h"

#include "LogLines.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using stage::FileUtils;
using stage::test::allLines;
using stage::test::countLines;
using stage::test::TempDir;
using support::LogCapture;

namespace {

// Creates missing parent folders first, since opening the stream would otherwise fail without a
// sound. An existing file is overwritten.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeText(dir_.file("res/GameData.plist"), "<plist><dict><key>Building1</key><dict/></dict></plist>");
        writeText(dir_.file("res/list.plist"), "<plist><array><true/></array></plist>");
        writeText(dir_.file("res/bad.plist"), "<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>");
        writeText(dir_.file("res/a.txt"), "root");
        // The same name as the file above with other content, so the text read back tells which
        // search path won.
        writeText(dir_.file("hd/res/a.txt"), "hd");
        // This folder's path starts with the root's own path as text. A check that only compares
        // the beginning of the string would let it through.
        writeText(dir_.path() + "-outside/secret.txt", "secret");
        fu_->setResourceRoot(dir_.path());
    }
    void TearDown() override {
        fu_->setResourceRoot(".");
        // Lies beside the temporary folder, not inside it, so it has to be removed separately.
        fs::remove_all(dir_.path() + "-outside");
    }

    TempDir dir_;
    // One instance for the whole process, which is why TearDown puts the root back.
    FileUtils* fu_ = FileUtils::getInstance();
};

} // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(fu_->getStringFromFile("res/a.txt"), "root");
    // With true the path goes to the front, ahead of the root, so the copy under "hd" is found
    // first.
    fu_->addSearchPath("hd", true);
    EXPECT_EQ(fu_->getStringFromFile("res/a.txt"), "hd");
    EXPECT_EQ(fu_->fullPathForFilename("res/a.txt"), dir_.path() + "/hd/res/a.txt");
    EXPECT_TRUE(fu_->isFileExist("res/GameData.plist")); // falls through to the root
    fu_->setSearchPaths({"", "hd"});
    EXPECT_EQ(fu_->getStringFromFile("res/a.txt"), "root");
    EXPECT_FALSE(fu_->isFileExist("res/none.txt"));
    EXPECT_FALSE(fu_->isFileExist("res")); // a folder is not a file
}

TEST_F(FileUtilsTest, PathsLeavingTheContentFolderAreRefused) {
    struct Case {
        std::string name;
        bool allowed;
    };
    // Names are refused for climbing out by "..", for a full path outside the root, and for a
    // backslash. "res/.." is refused too, although it only climbs back to the root.
    const Case cases[] = {
        {"res/a.txt", true},
        {"./res/a.txt", true},
        {dir_.file("res/a.txt"), true}, // a full path this class handed out
        {"../" + fs::path(dir_.path()).filename().string() + "-outside/secret.txt", false},
        {"res/../../x", false},
        {"res/..", false},
        {"..", false},
        {dir_.path() + "-outside/secret.txt", false},
        {dir_.file("res/../../etc/passwd"), false},
        {"/etc/passwd", false},
        {"res\\a.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::string data = fu_->getStringFromFile(c.name);
        if (c.allowed) {
            EXPECT_FALSE(data.empty());
            EXPECT_TRUE(log.lines().empty()) << allLines(log);
        } else {
            EXPECT_TRUE(data.empty());
            // At least one line, as the number of refusals logged for a single read is not fixed
            // here.
            EXPECT_GE(countLines(log, "refusing"), 1) << allLines(log);
        }
    }
}

TEST_F(FileUtilsTest, PropertyListErrorsNameFileLineAndReason) {
    EXPECT_EQ(fu_->getValueMapFromFile("res/GameData.plist").count("Building1"), 1u);
    EXPECT_EQ(fu_->getValueVectorFromFile("res/list.plist").size(), 1u);
    struct Case {
        std::function<bool()> read;
        std::string message;
    };
    // Both kinds of root mismatch are tried, a list read as a map and a map read as a list. For
    // the broken file the line reported is that of the key left without a value, the third.
    const Case cases[] = {
        {[&] { return fu_->getValueMapFromFile("res/bad.plist").empty(); },
         dir_.file("res/bad.plist") + ": line 3: key \"a\" has no value"},
        {[&] { return fu_->getValueMapFromFile("res/list.plist").empty(); }, "the root is a"},
        {[&] { return fu_->getValueVectorFromFile("res/GameData.plist").empty(); }, "the root is a"},
        {[&] { return fu_->getValueMapFromFile("res/none.plist").empty(); }, "\"res/none.plist\": no such file"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_TRUE(c.read());
        // Has to stop the test on failure, because the next line reads the first entry.
        ASSERT_EQ(log.lines().size(), 1u) << allLines(log);
        EXPECT_NE(log.lines()[0].text.find(c.message), std::string::npos) << allLines(log);
    }
}

TEST_F(FileUtilsTest, ARelativeRootHandsOutPathsThatComeBackIn) {
    // Atlas pages and particle pictures are looked up again by the full path found for their file.
    const std::string relative = fs::relative(dir_.path(), fs::current_path()).string();
    // Makes sure that the root really is relative, or the rest would test nothing new.
    ASSERT_FALSE(fs::path(relative).is_absolute());
    fu_->setResourceRoot(relative);
    const std::string full = fu_->fullPathForFilename("res/a.txt");
    ASSERT_FALSE(full.empty());
    LogCapture log;
    EXPECT_EQ(fu_->getStringFromFile(full), "root") << allLines(log);
    // Looking up a path that was already resolved gives it back unchanged, with the root not added
    // twice.
    EXPECT_EQ(fu_->fullPathForFilename(full), full);
}

TEST_F(FileUtilsTest, ReadingNeverBlocksAndRefusesOversizedFiles) {
    const std::string fifo = dir_.file("res/fifo.plist");
    // Opening a FIFO for reading normally waits for a writer, so a plain open would hang the test
    // here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string data, error;
    EXPECT_FALSE(FileUtils::readFile(fifo, data, &error)); // returns at once: nobody writes to it
    EXPECT_EQ(error, fifo + ": cannot open (not a regular file)");
    // The limit is inclusive: "root" has four bytes, so it fails with a limit of 3 and passes with
    // 4.
    EXPECT_FALSE(FileUtils::readFile(dir_.file("res/a.txt"), data, &error, 3));
    EXPECT_EQ(error, dir_.file("res/a.txt") + ": too large (4 bytes; at most 3)");
    EXPECT_TRUE(FileUtils::readFile(dir_.file("res/a.txt"), data, &error, 4));

    // A FIFO where the temporary file of an atomic write goes is replaced, not opened.
    ASSERT_EQ(::mkfifo((fifo + ".tmp").c_str(), 0600), 0);
    // The target is a FIFO too. The write puts a regular file in its place, so the read that was
    // refused above now works.
    EXPECT_TRUE(FileUtils::writeFileAtomically(fifo, "<plist/>", &error)) << error;
    EXPECT_TRUE(FileUtils::readFile(fifo, data, &error));
    EXPECT_EQ(data, "<plist/>");
}

TEST(FileUtilsAtomicWrite, ReplacesWholeFilesAndCreatesFolders) {
    TempDir dir;
    // Neither "a" nor "a/b" exists yet; the first write has to create both.
    std::string path = dir.file("a/b/settings.plist");
    std::string error;
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "first", &error)) << error;
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "second, longer", &error)) << error;
    std::string back;
    ASSERT_TRUE(FileUtils::readFile(path, back));
    EXPECT_EQ(back, "second, longer");
    // The new text goes through a ".tmp" file beside the target, which must be gone after a
    // successful write.
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // A target that is a folder cannot be replaced: the call fails and leaves it as it was.
    fs::create_directories(dir.file("taken/settings.plist/inner"));
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("taken/settings.plist"), "x", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir.file("taken/settings.plist/inner")));
    // A failed write cleans up its temporary file as well.
    EXPECT_FALSE(fs::exists(dir.file("taken/settings.plist.tmp")));

    // A folder blocked by a plain file cannot be created.
    std::ofstream(dir.file("file")) << "x";
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("file/settings.plist"), "x", &error));
    EXPECT_NE(error.find("cannot create folder"), std::string::npos) << error;
}
