// [content] The content check on the default pack and on damaged copies of it.
#include "PackFixture.h"

#include "content/ContentCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>

namespace content {
namespace {

using test::PackCopy;
using ::testing::HasSubstr;

// Runs checkContent over the default pack and over damaged copies, and compares the file and
// reason of the problems it returns. Each damaged case works on its own PackCopy, so faults never
// add up between cases. The helpers below make the damage by rewriting JSON, replacing text or
// writing noise, and this one turns problems into printable lines for failure messages and for
// comparing the two check depths. One test runs the command-line tool instead and checks its
// output and exit status.
std::vector<std::string> lines(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> out;
    for (const ContentProblem& p : problems) out.push_back(formatProblem(p));
    return out;
}

// Removes entries named `name` from the skeleton's `section` array.
void dropNamed(const PackCopy& pack, const std::string& file, const char* section, const std::string& name) {
    // Only the entries themselves go. Whatever refers to them by name stays behind, which is how a
    // test gets a slot with an unknown bone.
    nlohmann::json doc = nlohmann::json::parse(pack.read(file));
    auto& list = doc[section];
    list.erase(std::remove_if(list.begin(), list.end(), [&](const nlohmann::json& e) { return e["name"] == name; }),
               list.end());
    pack.write(file, doc.dump());
}

// The file is parsed and written back whole, so it stays valid JSON and the edit is the only fault
// in its content. dump() puts everything on one line, so line numbers of the original layout no
// longer apply.
void editJson(const PackCopy& pack, const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json doc = nlohmann::json::parse(pack.read(file));
    edit(doc);
    pack.write(file, doc.dump());
}

// Seeded bytes that are no format at all.
std::string noise(size_t n) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(random());
    return out;
}

// Replaces the first occurrence only, so `from` must be chosen so that its first match is the
// intended one.
void replaceIn(const PackCopy& pack, const std::string& file, const std::string& from, const std::string& to) {
    std::string text = pack.read(file);
    const size_t at = text.find(from);
    // Fails the test if the pack no longer holds the text, since otherwise the damage would
    // silently not happen. The assertion returns from this helper only; the calling test carries
    // on with the undamaged file.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    pack.write(file, text.replace(at, from.size(), to));
}

TEST(ContentCheck, DefaultPackIsComplete) { EXPECT_THAT(lines(checkContent(test::freshPack())), ::testing::IsEmpty()); }

TEST(ContentCheck, ReportsExactlyADeletedBoneAMissingSoundAndATruncatedAtlas) {
    PackCopy pack;
    dropNamed(pack, "res/Pets/Pets.json", "bones", "Thorn2"); // its slot and nothing else refer to it
    pack.remove("res/Sounds/Tools/Bag 04.mp3");
    const std::string atlas = pack.read("res/Pets/Pets.atlas");
    pack.write("res/Pets/Pets.atlas", atlas.substr(0, atlas.size() / 2));

    const auto problems = checkContent(pack.dir());
    // The exact count shows that three faults give three problems with no follow-up reports. It
    // also protects the map below, where a second problem for the same file would overwrite the
    // first.
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(lines(problems));
    std::map<std::string, std::string> byFile;
    for (const ContentProblem& p : problems) byFile[p.file] = p.reason;
    EXPECT_THAT(byFile["res/Pets/Pets.json"], HasSubstr("slot 'Thorn2': unknown bone 'Thorn2'"));
    EXPECT_EQ(byFile["res/Sounds/Tools/Bag 04.mp3"], "missing");
    // Where the half-way cut falls depends on the atlas text, so either wording is accepted.
    EXPECT_THAT(byFile["res/Pets/Pets.atlas"], ::testing::AnyOf(HasSubstr("truncated"), HasSubstr("malformed")));
}

TEST(ContentCheck, NamesTheFileAndTheFaultOfEachDamage) {
    // `file` must match a problem's file exactly, while `reason` need only be part of its text.
    // The file named is not always the one damaged: a lost particle texture is reported against
    // the .plist that uses it.
    struct Case {
        const char* what;
        std::function<void(const PackCopy&)> damage;
        std::string file, reason;
    };
    const Case cases[] = {
        {"missing picture", [](const PackCopy& p) { p.remove("res/UI/Pause.png"); }, "res/UI/Pause.png", "missing"},
        {"truncated picture",
         [](const PackCopy& p) { p.write("res/Star/star.png", p.read("res/Star/star.png").substr(0, 200)); },
         "res/Star/star.png", "cannot be decoded as a picture"},
        {"sound that is text", [](const PackCopy& p) { p.write("res/Sounds/buttonClick.mp3", "hello"); },
         "res/Sounds/buttonClick.mp3", "not a playable sound"},
        {"font that is a picture",
         [](const PackCopy& p) { p.write("fonts/Dimbo Regular.ttf", p.read("res/Star/star.png")); },
         "fonts/Dimbo Regular.ttf", "cannot be opened as a font"},
        {"particle without its texture", [](const PackCopy& p) { p.remove("res/particles/sparkle.png"); },
         "res/particles/Sparkle.plist", "texture \"sparkle.png\" is missing"},
        {"particle cut short",
         [](const PackCopy& p) {
             // Half a file leaves elements open. The expected reason stops at "(line" so that the
             // case doesn't depend on where the cut lands.
             const std::string t = p.read("res/particles/FullScreenSparkle.plist");
             p.write("res/particles/FullScreenSparkle.plist", t.substr(0, t.size() / 2));
         },
         "res/particles/FullScreenSparkle.plist", "not a property list (line"},
        {"malformed skeleton", [](const PackCopy& p) { p.write("res/Props/Tube.json", "{\"bones\": ["); },
         "res/Props/Tube.json", "line 1: invalid JSON"},
        {"skeleton of an older format",
         [](const PackCopy& p) {
             // The rest of the skeleton stays as it was, so the version text alone must cause the
             // rejection.
             editJson(p, "res/Props/Water.json", [](nlohmann::json& d) { d["skeleton"]["spine"] = "3.8.99"; });
         },
         "res/Props/Water.json", "unsupported version '3.8.99'"},
        {"missing skeleton", [](const PackCopy& p) { p.remove("res/Props/Xray.json"); }, "res/Props/Xray.json",
         "missing"},
        {"missing atlas page", [](const PackCopy& p) { p.remove("res/Props/Drum.png"); }, "res/Props/Drum.png",
         "atlas page of res/Props/Drum.atlas"},
        {"atlas page of another size",
         [](const PackCopy& p) { replaceIn(p, "res/Props/Fan.atlas", "size: 256, 256", "size: 512, 256"); },
         "res/Props/Fan.png", "says 512x256"},
        {"prop without its tip", [](const PackCopy& p) { dropNamed(p, "res/Props/Syrup.json", "bones", "targetBone"); },
         "res/Props/Syrup.json", "bone \"targetBone\" is missing"},
        {"prop without an animation",
         [](const PackCopy& p) {
             editJson(p, "res/Props/Drum.json", [](nlohmann::json& d) { d["animations"].erase("IdleDisable"); });
         },
         "res/Props/Drum.json", "animation \"IdleDisable\" is missing"},
        {"pet without an attachment the scripts swap in",
         [](const PackCopy& p) {
             editJson(p, "res/Pets/Pets.json", [](nlohmann::json& d) {
                 // Skins are an array, so the default one is found by its name and not by a fixed
                 // position.
                 for (auto& skin : d["skins"])
                     if (skin["name"] == "default") skin["attachments"]["cut2"].erase("stitch");
             });
         },
         "res/Pets/Pets.json", "slot \"cut2\" has no attachment \"stitch\""},
        {"complaint renamed so the tools cannot find it",
         [](const PackCopy& p) {
             // The key stays "rash" and only the name inside the attachment changes, so a check
             // that looked at keys alone would miss it.
             editJson(p, "res/Pets/Pets.json", [](nlohmann::json& d) {
                 for (auto& skin : d["skins"])
                     if (skin["name"] == "default") skin["attachments"]["rash3"]["rash"]["name"] = "Rash";
             });
         },
         "res/Pets/Pets.json", "attachment \"rash\" of slot \"rash3\" is named \"Rash\", which does not hold"},
        {"pet event named past what the game can play",
         [](const PackCopy& p) {
             // 117 characters is one more than the 116 allowed, which pins the limit from above.
             editJson(p, "res/Pets/Pets.json",
                      [](nlohmann::json& d) { d["events"][std::string(117, 'x')] = nlohmann::json::object(); });
         },
         "res/Pets/Pets.json", "longer than 116 characters"},
        {"pet event without a sound", [](const PackCopy& p) { p.remove("res/Sounds/Magic Chimes 10.mp3"); },
         "res/Pets/Pets.json", "event \"Magic Chimes 10\" names no sound"},
        {"level map without a button bone",
         [](const PackCopy& p) { dropNamed(p, "res/Backgrounds/LevelSelectBg2.json", "bones", "button7"); },
         "res/Backgrounds/LevelSelectBg2.json", "bone \"button7\" is missing"},
        {"catalogue pet that is no skin",
         [](const PackCopy& p) {
             // The catalogue now names a pet with no skin in the skeleton, a fault that shows only
             // when the two files are compared.
             replaceIn(p, "res/GameData.plist", "<string>Kitty</string>", "<string>Kitten</string>");
         },
         "res/GameData.plist", "pet \"Kitten\" is not a skin"},
        {"catalogue with an unknown code",
         [](const PackCopy& p) { replaceIn(p, "res/GameData.plist", "<string>TS</string>", "<string>TZS</string>"); },
         "res/GameData.plist", "Building1/Level2: \"Tools\" holds unknown complaint code \"Z\""},
        {"catalogue level without a key",
         [](const PackCopy& p) { replaceIn(p, "res/GameData.plist", "<key>Vehicle</key>", "<key>Vehicles</key>"); },
         "res/GameData.plist", "Building1/Level1: \"Vehicle\" is missing"},
        {"missing happy sound", [](const PackCopy& p) { p.remove("res/Sounds/AnimalSounds/fox.mp3"); },
         "res/GameData.plist", "happy sound res/Sounds/AnimalSounds/fox.mp3 is missing"},
        {"missing vehicle", [](const PackCopy& p) { p.remove("res/Animations/PetBus.atlas"); }, "res/GameData.plist",
         "vehicle res/Animations/PetBus"},
        // What only a decoder sees: damage inside the data, behind sound headers.
        {"picture damaged inside its image data",
         [](const PackCopy& p) {
             std::string png = p.read("res/Star/star.png");
             // XOR with a nonzero value changes every one of the 64 bytes, whatever they were. The
             // length and the start of the file stay the same, so the header still reads well.
             for (size_t i = png.size() / 3; i < png.size() / 3 + 64; ++i) png[i] = char(png[i] ^ 0x5a);
             p.write("res/Star/star.png", png);
         },
         "res/Star/star.png", "cannot be decoded as a picture"},
        {"sound of random bytes with a tag in front",
         [](const PackCopy& p) { p.write("res/Sounds/buttonClick.mp3", "ID3" + noise(4000)); },
         "res/Sounds/buttonClick.mp3", "not a playable sound"},
        {"sound cut short",
         [](const PackCopy& p) {
             // The first quarter still begins like a proper sound, so the fault shows only in how
             // much of it decodes.
             const std::string mp3 = p.read("res/Sounds/Casual Game Music 01.mp3");
             p.write("res/Sounds/Casual Game Music 01.mp3", mp3.substr(0, mp3.size() / 4));
         },
         "res/Sounds/Casual Game Music 01.mp3", "truncated: decodes to"},
        {"font cut in half",
         [](const PackCopy& p) {
             // The start of the font file survives, so looking at its first bytes would not be
             // enough to reject it.
             const std::string ttf = p.read("fonts/Dimbo Regular.ttf");
             p.write("fonts/Dimbo Regular.ttf", ttf.substr(0, ttf.size() / 2));
         },
         "fonts/Dimbo Regular.ttf", "cannot be opened as a font"},
        {"bone that is its own parent",
         [](const PackCopy& p) {
             // The case relies on the second bone being the one called mainBone. If the skeleton's
             // bones are reordered, the index here has to follow.
             editJson(p, "res/Props/Fan.json", [](nlohmann::json& d) { d["bones"][1]["parent"] = "mainBone"; });
         },
         "res/Props/Fan.json", "not a skeleton the game can read"},
        {"region turned 45 degrees",
         [](const PackCopy& p) { replaceIn(p, "res/Props/Fan.atlas", "Fan\n", "Fan\n  rotate: 45\n"); },
         "res/Props/Fan.atlas", "line 5: bad value for 'rotate'"},
        {"region turned maybe",
         [](const PackCopy& p) { replaceIn(p, "res/Props/Fan.atlas", "Fan\n", "Fan\n  rotate: maybe\n"); },
         "res/Props/Fan.atlas", "line 5: bad value for 'rotate'"},
        {"offsets with three numbers",
         [](const PackCopy& p) { replaceIn(p, "res/Props/Fan.atlas", "Fan\n", "Fan\n  offsets: 0,0,8\n"); },
         "res/Props/Fan.atlas", "line 5: bad value for 'offsets'"},
        {"index that is no number",
         [](const PackCopy& p) { replaceIn(p, "res/Props/Fan.atlas", "Fan\n", "Fan\n  index: x\n"); },
         "res/Props/Fan.atlas", "line 5: bad value for 'index'"},
        {"catalogue nested 50,000 deep",
         [](const PackCopy& p) {
             // Opening and closing tags balance, so the XML is well formed and the depth is what
             // gets reported. A reader that recursed without a limit could run out of stack at
             // 50,000 levels.
             std::string deep = "<plist>\n<dict><key>Building1</key>";
             for (int i = 0; i < 50000; ++i) deep += "<array>";
             for (int i = 0; i < 50000; ++i) deep += "</array>";
             p.write("res/GameData.plist", deep + "</dict>\n</plist>\n");
         },
         "res/GameData.plist", "nesting deeper than 512"},
        {"picture that is a FIFO",
         [](const PackCopy& p) {
             // mkfifo fails if the path exists, so the picture has to go first. Opening a FIFO for
             // reading normally blocks until someone writes to it, so a check that opened the file
             // before looking at its type would hang here.
             p.remove("res/UI/Pause.png");
             ASSERT_EQ(::mkfifo(p.path("res/UI/Pause.png").c_str(), 0600), 0);
         },
         "res/UI/Pause.png", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, made inside the loop, keeps one case's damage out of the
        // next.
        PackCopy pack;
        c.damage(pack);
        const auto problems = checkContent(pack.dir());
        // The expected problem may stand anywhere in the list.
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const ContentProblem& p) {
            return p.file == c.file && p.reason.find(c.reason) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected " << c.file << ": ..." << c.reason << "...\ngot "
                           << ::testing::PrintToString(lines(problems));
        // One fault may bring one further report with it, but not a whole string of them.
        EXPECT_LE(problems.size(), 2u) << ::testing::PrintToString(lines(problems));
    }
}

TEST(ContentCheck, AFileCutShortAnywhereIsReportedAgainstThatFile) {
    // One file or more of each kind that is read as text or decoded: skeleton, atlas, catalogue,
    // particle and picture.
    const char* files[] = {"res/Pets/Pets.json",          "res/Pets/Pets.atlas", "res/GameData.plist",
                           "res/particles/Sparkle.plist", "res/Star/star.png",   "res/Backgrounds/Title.atlas"};
    for (const char* file : files)
        // (A cut inside the very last number of an atlas leaves a valid, smaller number: that one is not seen.)
        for (double at : {0.0, 0.1, 0.5, 0.9}) {
            SCOPED_TRACE(std::string(file) + " cut at " + std::to_string(at));
            PackCopy pack;
            const std::string text = pack.read(file);
            // The length is rounded down. At 0.0 the file is there but empty, which must be
            // reported just like a cut in the middle.
            pack.write(file, text.substr(0, static_cast<size_t>(double(text.size()) * at)));
            const auto problems = checkContent(pack.dir());
            // Stops the test here, because front() on an empty vector is undefined.
            ASSERT_FALSE(problems.empty());
            // The damaged file has to come first in the list, ahead of any problems that follow
            // from it, so this also depends on the order in which the check reports.
            EXPECT_EQ(problems.front().file, file) << ::testing::PrintToString(lines(problems));
        }
}

// Runs `lumaro-content --check DIR`; returns its exit status and fills `out` with what it printed.
int runCheck(const std::string& dir, std::string& out) {
    // The quotes keep paths with spaces in one piece for the shell that popen starts. Only
    // standard output is captured.
    const std::string cmd = std::string("'") + LUMARO_BIN_DIR + "/lumaro-content' --check '" + dir + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    // fgets stops at 511 characters, so a longer line arrives in pieces, and appending them puts
    // it together again.
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // pclose returns a wait status, not the exit code. A process ended by a signal has no exit
    // code and gives -1, which no normal exit (0 to 255) can be confused with.
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ContentCheck, CommandPrintsOneLinePerProblemAndFailsOnAny) {
    std::string out;
    EXPECT_EQ(runCheck(test::freshPack(), out), 0);
    EXPECT_EQ(out, "");
    PackCopy pack;
    pack.remove("res/UI/Home.png");
    // The region is 300 wide on a page of 256, so the atlas parses line by line but fails the
    // bounds test.
    pack.write("res/Props/Egg.atlas", "Egg.png\nsize: 256, 128\nEgg\n  bounds: 0, 0, 300, 10\n");
    // runCheck appends to its argument, so text from the first run would otherwise stay in front.
    out.clear();
    EXPECT_EQ(runCheck(pack.dir(), out), 1);
    // The whole output is compared, so the wording, the order of the two problems and the absence
    // of any other line all count.
    EXPECT_EQ(out, "res/UI/Home.png: missing\n"
                   "res/Props/Egg.atlas: malformed atlas, region \"Egg\" lies outside its 256x128 page Egg.png\n");
}

TEST(ContentCheck, AnEmptyFolderReportsEveryFileWithoutStopping) {
    const auto problems = checkContent("/nonexistent/lumaro-pack");
    ASSERT_FALSE(problems.empty());
    // The catalogue is the last file reported, which shows that the check went through to its end
    // despite all the files missing before it.
    EXPECT_EQ(problems.back().file, "res/GameData.plist");
    // Each reason is exactly "missing": a file that isn't there must not also produce complaints
    // about its content.
    for (const ContentProblem& p : problems) EXPECT_EQ(p.reason, "missing") << p.file;
}

// The check the game runs before it starts reads pictures up to their size only: a picture damaged
// inside its data passes it (the game names it when it loads it); a picture that is no PNG at all, a
// missing file or a malformed skeleton does not.
TEST(ContentCheck, QuickCheckReadsPicturesByTheirHeaders) {
    PackCopy pack;
    std::string star = pack.read("res/Star/star.png");
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes in all, and ends
    // with a 12-byte end chunk. Starting at 60 and stopping 16 short leaves both intact, so the
    // size can still be read. The subtraction is unsigned, so the picture must be longer than 16
    // bytes.
    for (std::size_t i = 60; i < star.size() - 16; ++i) star[i] = static_cast<char>(star[i] ^ 0x5a);
    pack.write("res/Star/star.png", star);
    pack.write("res/UI/Pause.png", "not a picture");
    pack.remove("res/Pets/Pets.atlas");
    const std::vector<std::string> quick = lines(checkContent(pack.dir(), CheckDepth::Quick));
    const std::vector<std::string> full = lines(checkContent(pack.dir(), CheckDepth::Full));
    auto names = [](const std::vector<std::string>& found, const std::string& file) {
        // rfind with position 0 matches only at the start of the line, where the file name stands.
        // A file merely mentioned in another file's reason doesn't count.
        return std::any_of(found.begin(), found.end(), [&](const std::string& l) { return l.rfind(file, 0) == 0; });
    };
    // This pair is the difference between the two depths: the same damaged picture passes Quick
    // and fails Full.
    EXPECT_FALSE(names(quick, "res/Star/star.png")) << ::testing::PrintToString(quick);
    EXPECT_TRUE(names(full, "res/Star/star.png")) << ::testing::PrintToString(full);
    // These faults show without decoding image data, so both depths must report them.
    for (const char* file : {"res/UI/Pause.png", "res/Pets/Pets.atlas"}) {
        EXPECT_TRUE(names(quick, file)) << file << ::testing::PrintToString(quick);
        EXPECT_TRUE(names(full, file)) << file << ::testing::PrintToString(full);
    }
}

} // namespace
} // namespace content
