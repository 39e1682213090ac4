/*
 * Checks the calls the game makes to its host platform, from AdHelper down to the method table of
 * HostBridge. A call looks for a method by class, name and signature, then asks the resolver, and
 * falls back to a default when neither has one. DesktopBridge is tested as one such host: it
 * answers the flag and writes the other calls to a log. The table and resolver are shared by the
 * whole process, so what a test registers stays until it is cleared or uninstalled.
 */
#include "GameFixture.h"

#include "game/platform/AdHelper.h"
#include "host/DesktopBridge.h"

#include "engine/platform/HostBridge.h"

#include <fstream>
#include <sstream>

using stage::HostBridge;
using stage::Value;
using stage::ValueVector;

namespace {
// Gives an empty string when the file cannot be opened, so a log that was never written shows up
// as a mismatch in the comparison.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

class AdHelperTest : public GameFixture {};

TEST_F(AdHelperTest, MissingMethodsGiveTheDefaultsWithoutCalling) {
    // With no host method the flag is true. The fakes further down answer 0 or false, so a wrong
    // match would show in the result as well as in the call count.
    EXPECT_TRUE(AdHelper::showHosp());
    AdHelper::requestReview();
    AdHelper::logEvent("Level_1_1");

    // A method under another signature is not the one asked for.
    int calls = 0;
    // Same class and name, but returning an int instead of a boolean. The second fake has the
    // right signature under another class; neither may be called.
    HostBridge::registerStaticMethod(AdHelper::HOST_CLASS_PATH, "showHosp", "()I", [&](const ValueVector&) {
        ++calls;
        return Value(0);
    });
    HostBridge::registerStaticMethod("other/Host", "showHosp", "()Z", [&](const ValueVector&) {
        ++calls;
        return Value(false);
    });
    EXPECT_TRUE(AdHelper::showHosp());
    EXPECT_EQ(calls, 0);
}

TEST_F(AdHelperTest, ResolverAnswersWhatTheTableDoesNot) {
    std::vector<std::string> asked;
    std::vector<std::string> events;
    HostBridge::setResolver([&](const std::string& cls, const std::string& name, const std::string& sig) {
        asked.push_back(cls + " " + name + " " + sig);
        // Stays empty for requestReview, which tells the bridge that there is no such method; the
        // call then returns quietly.
        HostBridge::Method m;
        if (name == "showHosp") m = [](const ValueVector&) { return Value(false); };
        if (name == "logEvent")
            m = [&](const ValueVector& args) {
                events.push_back(args.at(0).asString());
                return Value();
            };
        return m;
    });
    EXPECT_FALSE(AdHelper::showHosp());
    AdHelper::logEvent("Level_2_15");
    AdHelper::requestReview();
    EXPECT_EQ(events, std::vector<std::string>{"Level_2_15"});
    const std::string cls = AdHelper::HOST_CLASS_PATH;
    // One question per call, in call order, including the one that got no method.
    EXPECT_EQ(asked, (std::vector<std::string>{cls + " showHosp ()Z", cls + " logEvent (Ljava/lang/String;)V",
                                               cls + " requestReview ()V"}));
}

TEST_F(AdHelperTest, DesktopBridgeAnswersTheFlagAndLogsOneLinePerCall) {
    const std::string log = DesktopBridge::defaultLogPath(dataDir_);
    DesktopBridge::install(false, log);
    EXPECT_FALSE(AdHelper::showHosp());
    AdHelper::requestReview();
    AdHelper::logEvent("Level_1_3");
    AdHelper::logEvent("two\nlines");
    AdHelper::logEvent(nullptr);
    // A line break inside an event name becomes a space, which keeps one line per call. A null
    // name is logged as an empty one, leaving the space after logEvent.
    EXPECT_EQ(readAll(log), "requestReview\nlogEvent Level_1_3\nlogEvent two lines\nlogEvent \n");

    DesktopBridge::uninstall();
    // The bridge answered false above, so true shows that its method is gone and the default is
    // back.
    EXPECT_TRUE(AdHelper::showHosp());
}

TEST_F(AdHelperTest, UnwritableHostLogIsReportedOnceAndCallsReturn) {
    // No folder to create it in; a full disk, where only the close of the file fails.
    const struct {
        std::string path, reason;
    } cases[] = {{dataDir_ + "/missing/folder/host.log", "No such file or directory"},
                 {"/dev/full", "No space left on device"}};
    for (const auto& c : cases) {
        DesktopBridge::install(true, c.path);
        // Cleared after install, so the count below covers just the two calls. Both fail to write,
        // and one error is expected for the pair.
        log_->clear();
        AdHelper::requestReview();
        AdHelper::logEvent("Level_1_1");
        EXPECT_EQ(log_->errors().size(), 1u) << c.path;
        EXPECT_TRUE(log_->hasError("cannot write " + c.path + ": " + c.reason)) << c.path;
        EXPECT_TRUE(AdHelper::showHosp());
        DesktopBridge::uninstall();
    }
}

TEST(HostBridgeTest, SignaturesAndRegistrationRefusals) {
    const struct {
        const char* signature;
        bool valid;
    } cases[] = {{"()Z", true},     {"()V", true},    {"(Ljava/lang/String;)V", true},
                 {"(I[IF)D", true}, {"", false},      {"Z", false},
                 {"(V)V", false},   {"(L;)V", false}, {"(Ljava/lang/String)V", false},
                 {"()", false},     {"()ZZ", false},  {"(Q)V", false}};
    // The signatures follow the JVM form: (I[IF)D takes an int, an int array and a float and
    // returns a double. The refused ones include void as a parameter, an empty class name, a class
    // name without its semicolon, a missing return type, two return types and an unknown letter.
    for (const auto& c : cases) EXPECT_EQ(HostBridge::isValidSignature(c.signature), c.valid) << c.signature;

    // There is no fixture here to reset the shared table, so the test empties it itself, before
    // the log capture begins.
    HostBridge::clear();
    support::LogCapture log;
    HostBridge::registerStaticMethod("a/B", "m", "(V)V", [](const ValueVector&) { return Value(); });
    // The signature is good this time; the empty function is the reason for the refusal.
    HostBridge::registerStaticMethod("a/B", "n", "()V", HostBridge::Method());
    EXPECT_FALSE(HostBridge::findStaticMethod("a/B", "m", "(V)V"));
    EXPECT_FALSE(HostBridge::findStaticMethod("a/B", "n", "()V"));
    EXPECT_EQ(log.errors(), (std::vector<std::string>{
                                "HostBridge: refusing method a/B.m (V)V (empty method, name or bad signature)",
                                "HostBridge: refusing method a/B.n ()V (empty method, name or bad signature)"}));
}
