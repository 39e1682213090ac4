/*
 * Tests the settings store on real files, each test in a temporary folder of its own except the
 * one that only works out folder names. The usual pattern is to write a file by hand or through
 * one store, open a second store on the same path, and compare values, folder contents and log
 * lines. Between them the tests fix what happens to a file that is odd: entries that can be used
 * are kept, damaged files are moved aside, and paths that cannot be read are left alone. Tests
 * that change the data folder or the environment put them back at the end, since both are shared
 * by the whole process.
 */
#include "engine/services/SettingsStore.h"

#include "LogLines.h"
#include "TempDir.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using stage::SettingsStore;
using stage::test::allLines;
using stage::test::countLines;
using stage::test::TempDir;
using support::LogCapture;

namespace {

// Binary mode keeps line ends and invalid bytes exactly as given. The stream is a temporary, so
// the file is closed by the end of the statement and the next line can open it.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// An unreadable file gives an empty string, so this alone cannot tell a missing file from an empty
// one.
std::string readText(const std::string& path) {
    std::string out;
    if (!stage::FileUtils::readFile(path, out)) out.clear();
    return out;
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The exit status is 0 only if python3 starts and can import plistlib, so one call covers both
// needs.
bool havePython() { return std::system("python3 -c 'import plistlib' >/dev/null 2>&1") == 0; }

} // namespace

TEST(SettingsStore, ValuesSurviveARestart) {
    TempDir dir;
    std::string path = dir.file("settings.plist");
    {
        SettingsStore store(path);
        store.setBoolForKey("sound", false);
        store.setBoolForKey("music", true);
        store.setIntegerForKey("coins", -42);
        store.setInteger64ForKey("firstLaunch", 1766476800123);
        store.setFloatForKey("volume", 0.7f);
        store.setDoubleForKey("ratio", 1.0 / 3.0);
        store.setStringForKey("name", "Kiki <&> \"the\" cat\ttab\r\nline");
        store.setStringForKey("gone", "x");
        store.deleteValueForKey("gone");
        // No flush: every change is already on disk.
    }
    // A second store on the same path stands in for the restart: it can only know what the file
    // holds. The defaults passed to the two bool reads are the opposite of the stored values, so a
    // lost key cannot pass by luck.
    SettingsStore again(path);
    EXPECT_FALSE(again.getBoolForKey("sound", true));
    EXPECT_TRUE(again.getBoolForKey("music", false));
    EXPECT_EQ(again.getIntegerForKey("coins"), -42);
    EXPECT_EQ(again.getInteger64ForKey("firstLaunch"), 1766476800123);
    EXPECT_EQ(again.getFloatForKey("volume"), 0.7f);
    // Exact equality is intended. The text in the file must carry enough digits to bring back the
    // same double, and the same float for the volume.
    EXPECT_EQ(again.getDoubleForKey("ratio"), 1.0 / 3.0);
    EXPECT_EQ(again.getStringForKey("name"), "Kiki <&> \"the\" cat\ttab\r\nline");
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_EQ(again.getStringForKey("gone", "default"), "default");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"settings.plist"}); // no temporary left behind
}

// The folder does not exist beforehand, so the store has to create both levels of it. Destroying
// the instance makes the next getInstance build a new one, which finds 7 only if it was saved.
TEST(SettingsStore, ProcessWideStoreReopensFromItsFolder) {
    TempDir dir;
    SettingsStore::setDataDirectory(dir.path() + "/nested/lumaro");
    SettingsStore::getInstance()->setIntegerForKey("level", 7);
    EXPECT_EQ(SettingsStore::getInstance()->getFilePath(), dir.path() + "/nested/lumaro/settings.plist");
    SettingsStore::destroyInstance();
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("level"), 7);
    // Clears the chosen folder and drops the instance, so that a later test does not go on using
    // this one's folder.
    SettingsStore::setDataDirectory("");
    SettingsStore::destroyInstance();
}

// The order of choice is a folder set by the program, then an absolute XDG_DATA_HOME, then
// .local/share under HOME. The folder name lumaro is added to the last two, while a chosen folder
// is used as it stands.
TEST(SettingsStore, DataFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    // Afterwards the old pointer is only compared with null, which tells a variable that was unset
    // from one that was empty.
    std::string savedXdg = oldXdg ? oldXdg : "";
    SettingsStore::setDataDirectory("");
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(SettingsStore::getDataDirectory(), "/xdg/data/lumaro");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(SettingsStore::getDataDirectory(), std::string(std::getenv("HOME")) + "/.local/share/lumaro");
    SettingsStore::setDataDirectory("/chosen");
    EXPECT_EQ(SettingsStore::getDataDirectory(), "/chosen");
    SettingsStore::setDataDirectory("");
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

TEST(SettingsStore, AnotherTypeIsUsedWhenItPlainlyMeansTheValueAskedFor) {
    TempDir dir;
    const std::string path = dir.file("settings.plist");
    const std::string text = "<plist><dict>"
                             "<key>real</key><real>3.7</real>"
                             "<key>wholeReal</key><real>4</real>"
                             "<key>text</key><string> 3 </string>"
                             "<key>words</key><string>many</string>"
                             "<key>notANumber</key><real>nan</real>"
                             "<key>huge</key><integer>1099511627776</integer>"
                             "<key>one</key><integer>1</integer>"
                             "<key>yes</key><string>YES</string>"
                             "<key>half</key><string>0.5</string>"
                             "</dict></plist>";
    writeText(path, text);
    SettingsStore store(path);
    // Starts after the store has loaded its file, so the counts below cover only what the reads
    // report.
    LogCapture log;
    // A real loses its fraction, 3.7 giving 3, and text is read as a number despite the spaces
    // around it. Words and NaN mean no number, so the default -1 comes back. The huge entry is 2
    // to the power 40 and is held at the 32-bit maximum, 2147483647.
    const struct {
        const char* key;
        int read; // with the default -1
    } integers[] = {{"real", 3},        {"wholeReal", 4},     {"text", 3}, {"words", -1},
                    {"notANumber", -1}, {"huge", 2147483647}, {"one", 1}};
    for (const auto& c : integers) {
        // Reading twice is the point: the second read must give the same value but add no second
        // warning. Only the key one already holds a fitting integer, so it expects no warning at
        // all.
        EXPECT_EQ(store.getIntegerForKey(c.key, -1), c.read) << c.key;
        EXPECT_EQ(store.getIntegerForKey(c.key, -1), c.read) << c.key;
        EXPECT_EQ(countLines(log, std::string("\"") + c.key + "\""), c.key == std::string("one") ? 0 : 1)
            << c.key << allLines(log); // warned once per key
    }
    // The same entry that was cut to 32 bits above is returned whole here, so the narrowing
    // happens on reading and does not change what is stored.
    EXPECT_EQ(store.getInteger64ForKey("huge"), 1099511627776);
    EXPECT_TRUE(store.getBoolForKey("one", false));
    EXPECT_TRUE(store.getBoolForKey("yes", false));
    EXPECT_TRUE(store.getBoolForKey("words", true)); // the default
    EXPECT_EQ(store.getFloatForKey("one", 0), 1.0f);
    EXPECT_EQ(store.getFloatForKey("half", 0), 0.5f);
    EXPECT_TRUE(
        log.has(stage::LogLevel::Warning, "\"real\" holds the real 3.7 where an integer was asked for; using 3"));

    // Written over for the first time: the file as it was is kept beside it.
    store.setIntegerForKey("real", 5);
    auto names = filesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    // Confirms that index 0 is the live file before index 1 is compared with the original text.
    EXPECT_EQ(readText(dir.file(names[0])), readText(path));
    EXPECT_EQ(readText(dir.file(names[1])), text);
    // The entry was never set, yet a new store still reads 3 from the rewritten file: a save
    // carries along the entries it did not touch.
    EXPECT_EQ(SettingsStore(path).getIntegerForKey("text", -1), 3);
    store.setIntegerForKey("real", 6);
    EXPECT_EQ(filesIn(dir.path()).size(), 2u); // one copy, not one per save
}

// The strict parser refuses a whole document for one bad value, but the store must not lose a
// player's other settings over it. Of the seven entries four remain: the building count, big, deep
// and music.
TEST(SettingsStore, OneUnusableEntryIsLeftOutAndEveryOtherKept) {
    TempDir dir;
    const std::string path = dir.file("settings.plist");
    const std::string text = "<plist>\n<dict>\n"
                             "<key>Building1LevelsCompleted</key><integer>3</integer>\n"
                             "<key>big</key><integer>99999999999999999999</integer>\n"
                             "<key>when</key><date>yesterday</date>\n"
                             "<key>caf\xE9</key><true/>\n"
                             "<key>name</key><string>caf\xE9</string>\n"
                             "<key>deep</key><dict><key>n</key><integer>x</integer><key>ok</key><true/></dict>\n"
                             "<key>music</key><false/>\n"
                             "</dict>\n</plist>\n";
    writeText(path, text);
    LogCapture log;
    {
        SettingsStore store(path);
        EXPECT_EQ(store.getIntegerForKey("Building1LevelsCompleted"), 3);
        EXPECT_FALSE(store.getBoolForKey("music", true));
        // An integer beyond 64 bits is kept at the limit instead of being dropped, unlike the bad
        // date and the bad string.
        EXPECT_EQ(store.getInteger64ForKey("big"), INT64_MAX); // the nearest value
        EXPECT_FALSE(store.hasKey("when"));
        EXPECT_FALSE(store.hasKey("name"));
        // Leaving out works at the level of the entry at fault: the nested dictionary loses n but
        // keeps ok.
        EXPECT_TRUE(store.values().at("deep").asValueMap().at("ok").asBool());
        EXPECT_EQ(store.values().size(), 4u);
        // Each dropped or changed entry is reported once, with its line where the needle has one.
        // An invalid byte in a key is printed as an escape, so the log line itself stays readable.
        for (const char* part : {"line 4: key \"big\": <integer> 99999999999999999999 is out of range (read as "
                                 "9223372036854775807)",
                                 "line 5: key \"when\": <date>", "line 8: key \"n\": <integer>",
                                 "key \"caf\\xE9\" is not valid UTF-8", "key \"name\": the string is not valid UTF-8"})
            EXPECT_EQ(countLines(log, part), 1) << part << allLines(log);
        store.setIntegerForKey("Building1LevelsCompleted", 4); // saves: the key that could not be written is gone
    }
    EXPECT_EQ(countLines(log, "cannot save"), 0) << allLines(log);
    auto names = filesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    // The save dropped entries for good, so the copy with the original bytes is the only place
    // where they can still be found.
    EXPECT_EQ(readText(dir.file(names[1])), text);
    log.clear();
    // The rewritten file has to load without a single message, which shows that the repair is
    // finished after one save and does not warn again at every start.
    SettingsStore again(path);
    EXPECT_EQ(again.getIntegerForKey("Building1LevelsCompleted"), 4);
    EXPECT_TRUE(log.lines().empty()) << allLines(log);
}

// Opening a FIFO for reading normally blocks until a writer appears, so the store has to check the
// kind of file first. If that check is lost, this test hangs instead of failing.
TEST(SettingsStore, AFileThatIsNotARegularFileIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string path = dir.file("settings.plist");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    LogCapture log;
    SettingsStore store(path); // nobody writes to the FIFO: reading it would wait forever
    // The change must not replace the FIFO with a regular file, nor leave a temporary or a copy
    // beside it, and it must not log the refusal a second time.
    store.setIntegerForKey("coins", 1);
    EXPECT_EQ(countLines(log, "settings.plist: cannot open (not a regular file)"), 1) << allLines(log);
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"settings.plist"});
}

// Refusal happens when the value is set, not when it is saved: one message each for a control
// character, invalid UTF-8 and a control character in a key. Nothing enters memory, so no file is
// created either.
TEST(SettingsStore, RefusesStringsAPropertyListCannotCarry) {
    TempDir dir;
    SettingsStore store(dir.file("settings.plist"));
    LogCapture log;
    store.setStringForKey("bell", "ding\x07");
    store.setStringForKey("latin1", "caf\xE9");
    store.setBoolForKey("bad\x01key", true);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_FALSE(fs::exists(store.getFilePath()));
}

TEST(SettingsStore, DamagedFileIsMovedAsideAndReported) {
    struct Case {
        const char* name;
        const char* text;
        const char* reason; // part of the logged message
    };
    // Not every row is broken XML: the array root is well formed but has no keys to look up. An
    // empty file counts as damaged too and is not taken for a first start.
    const Case cases[] = {
        {"truncated", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>coins</key>\n\t<integer>4",
         "line 5"},
        {"mismatched tags", "<plist>\n<dict>\n<key>coins</key>\n<integer>4</real>\n</dict>\n</plist>\n", "line 4"},
        {"root is an array", "<plist><array><true/></array></plist>", "not a dictionary"},
        {"empty file", "", "line 1: malformed XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.file("settings.plist");
        writeText(path, c.text);
        LogCapture log;
        SettingsStore store(path);
        EXPECT_TRUE(store.values().empty());
        EXPECT_EQ(store.getIntegerForKey("coins", 3), 3);
        // Fatal on purpose, since the next line indexes the first message.
        ASSERT_EQ(log.lines().size(), 1u) << allLines(log);
        const std::string& msg = log.lines()[0].text;
        EXPECT_NE(msg.find(c.reason), std::string::npos) << msg;
        EXPECT_NE(msg.find("settings.plist"), std::string::npos) << msg;

        auto names = filesIn(dir.path());
        // One name in the folder means the file was renamed, not copied. The message must mention
        // that new name, so that whoever reads the log can find the old settings.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("settings.plist.damaged-", 0), 0u) << names[0];
        EXPECT_NE(msg.find(names[0]), std::string::npos) << msg;
        EXPECT_EQ(readText(dir.file(names[0])), c.text);

        // Saving again writes a fresh file and leaves the damaged one alone.
        store.setIntegerForKey("coins", 9);
        EXPECT_EQ(SettingsStore(path).getIntegerForKey("coins"), 9);
        EXPECT_EQ(readText(dir.file(names[0])), c.text);
    }
}

// Both stores move their damaged file aside within the same test, probably moments apart, so the
// new names must differ even then. The contents are compared as a set because the order of the two
// names is not part of the promise.
TEST(SettingsStore, SecondDamagedFileDoesNotReplaceTheFirst) {
    TempDir dir;
    std::string path = dir.file("settings.plist");
    LogCapture log;
    writeText(path, "<plist>first");
    SettingsStore one(path);
    writeText(path, "<plist>second");
    SettingsStore two(path);
    auto names = filesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    std::set<std::string> contents{readText(dir.file(names[0])), readText(dir.file(names[1]))};
    EXPECT_EQ(contents, (std::set<std::string>{"<plist>first", "<plist>second"}));
}

// A folder that holds something stands where the file should be. Unlike a damaged file it is not
// moved aside, because nothing is known about its contents. The change lives in memory only, and
// the folder listing shows that the attempt left no temporary behind.
TEST(SettingsStore, UnreadableFileIsLeftAloneAndNotOverwritten) {
    TempDir dir;
    std::string path = dir.file("settings.plist");
    fs::create_directories(path + "/inside"); // exists, but reading it fails
    LogCapture log;
    SettingsStore store(path);
    store.setIntegerForKey("coins", 4);
    EXPECT_EQ(store.getIntegerForKey("coins"), 4);
    EXPECT_EQ(countLines(log, "cannot read the settings file"), 1) << allLines(log);
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"settings.plist"});
}

// The store has no typed getter in use here for arrays or dates, but setting an unrelated key
// rewrites the whole file, so these entries have to pass through unchanged and keep their type.
TEST(SettingsStore, KeepsKeysOfOtherTypesWrittenByOtherTools) {
    TempDir dir;
    std::string path = dir.file("settings.plist");
    writeText(path, "<plist><dict><key>list</key><array><integer>1</integer></array>"
                    "<key>when</key><date>2024-01-02T03:04:05Z</date></dict></plist>");
    {
        SettingsStore store(path);
        store.setBoolForKey("added", true);
    }
    SettingsStore again(path);
    ASSERT_TRUE(again.hasKey("list"));
    EXPECT_EQ(again.values().at("list").asValueVector().size(), 1u);
    EXPECT_EQ(again.values().at("when").getType(), stage::Value::Type::Date);
}

TEST(SettingsStore, FailedWriteIsRetriedByFlush) {
    TempDir dir;
    // The store's folder is blocked by a plain file, so nothing can be written there.
    std::string blocker = dir.file("data");
    writeText(blocker, "x");
    // The parent of this path is a plain file, so both the folder and the settings file are
    // impossible to create until the blocker is removed.
    SettingsStore store(blocker + "/settings.plist");
    LogCapture log;
    store.setIntegerForKey("a", 1);
    store.setIntegerForKey("b", 2);
    EXPECT_EQ(countLines(log, "cannot save settings"), 1); // reported once, not on every change
    EXPECT_EQ(store.getIntegerForKey("b"), 2);             // kept in memory meanwhile
    fs::remove(blocker);
    // Nothing changes between the failure and this call, so flush has to remember that a save is
    // still owed. It then creates the folder and writes both values, not just the last one.
    store.flush();
    SettingsStore again(blocker + "/settings.plist");
    EXPECT_EQ(again.getIntegerForKey("a"), 1);
    EXPECT_EQ(again.getIntegerForKey("b"), 2);
}

// A file written by Python's plistlib reads back exactly, and ours reads back in Python.
TEST(SettingsStore, StandardReaderInterop) {
    // Skipped, not failed, where Python is missing, since the store itself does not need it.
    if (!havePython()) GTEST_SKIP() << "python3 with plistlib not found";
    TempDir dir;
    std::string theirs = dir.file("theirs.plist");
    std::string script = dir.file("write.py");
    // The raw literal passes backslashes through untouched, so Python and not the C++ compiler
    // turns the escapes in the script into characters.
    writeText(script, R"PY(import plistlib, sys
d = {"sound": True, "music": False, "coins": 1234567890123, "neg": -5, "volume": 0.25,
     "name": "Kiki <&> 'q' \"dq\" \u00e9\u263a\U0001F431", "spaces": "  a\tb\n ", "empty": "",
     "list": [1, "two", 3.5], "nested": {"k": {"deep": True}}}
with open(sys.argv[1], "wb") as f:
    plistlib.dump(d, f, fmt=plistlib.FMT_XML)
)PY");
    ASSERT_EQ(std::system(("python3 " + script + " " + theirs).c_str()), 0);
    {
        SettingsStore store(theirs);
        EXPECT_TRUE(store.getBoolForKey("sound"));
        EXPECT_FALSE(store.getBoolForKey("music", true));
        EXPECT_EQ(store.getInteger64ForKey("coins"), 1234567890123);
        EXPECT_EQ(store.getIntegerForKey("neg"), -5);
        EXPECT_EQ(store.getFloatForKey("volume"), 0.25f);
        EXPECT_EQ(store.getStringForKey("name"), "Kiki <&> 'q' \"dq\" \u00e9\u263a\U0001F431");
        EXPECT_EQ(store.getStringForKey("spaces"), "  a\tb\n ");
        // Asks for the key and not the value, because an empty string could not be told from an
        // empty default.
        EXPECT_TRUE(store.hasKey("empty"));
        EXPECT_EQ(store.values().at("list").asValueVector().size(), 3u);
        EXPECT_TRUE(store.values().at("nested").asValueMap().at("k").asValueMap().at("deep").asBool());
    }

    std::string ours = dir.file("ours.plist");
    {
        SettingsStore store(ours);
        store.setBoolForKey("sound", true);
        store.setBoolForKey("music", false);
        store.setIntegerForKey("coins", -77);
        // This is 2 to the power 53 plus 1, the first whole number a double cannot hold, so it
        // arrives intact only if integers never pass through floating point.
        store.setInteger64ForKey("big", 9007199254740993);
        store.setDoubleForKey("ratio", 0.1);
        store.setFloatForKey("volume", 0.7f);
        // XML parsers turn a raw carriage return and line feed into a line feed alone, so the
        // writer has to escape the carriage return for Python to see it. The space at the end must
        // survive as well.
        store.setStringForKey("name", "a<b>&c \"d\" 'e' \u00e9\U0001F431\r\n\tend ");
    }
    std::string check = dir.file("check.py");
    // Types are compared besides values because Python treats True as equal to 1. The volume is
    // 0.7f widened to a double, hence 0.699999988079071 and not 0.7. The last check catches extra
    // keys, which the loop over the wanted ones would miss.
    writeText(check, R"PY(import plistlib, sys
with open(sys.argv[1], "rb") as f:
    d = plistlib.load(f)
want = {"sound": True, "music": False, "coins": -77, "big": 9007199254740993, "ratio": 0.1,
        "volume": 0.699999988079071, "name": "a<b>&c \"d\" 'e' \u00e9\U0001F431\r\n\tend "}
for k, v in want.items():
    if d.get(k) != v or type(d.get(k)) is not type(v):
        print("mismatch", k, repr(d.get(k)), repr(v)); sys.exit(1)
if set(d) != set(want):
    print("keys", sorted(d)); sys.exit(1)
)PY");
    // The script exits with 1 at the first mismatch after printing the key and both values, so the
    // reason shows up in the test output.
    EXPECT_EQ(std::system(("python3 " + check + " " + ours).c_str()), 0);
}
