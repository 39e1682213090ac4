#include "TempDir.h"
#include "engine/services/PlistReader.h"
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using stage::PlistReader;
using stage::SettingsStore;

namespace {

// Varies in size so that kills land in writes of different lengths.
std::string payloadFor(int64_t n) {
    std::string s = std::to_string(n) + ":";
    s.append(static_cast<std::size_t>(100 + n * 37 % 4000), static_cast<char>('a' + n % 26));
    return s;
}

// Writes one change after another, acknowledging each one that returned, until killed.
[[noreturn]] void writeForever(const std::string& path, int ackFd) {
    SettingsStore store(path);
    int64_t n = store.getInteger64ForKey("counter");
    for (int i = 0; i < 100000; ++i) {
        ++n;
        store.setStringForKey("payload", payloadFor(n));
        store.setInteger64ForKey("counter", n);
        char ack = 1;
        if (::write(ackFd, &ack, 1) != 1) break;
    }
    ::_exit(0);
}

ino_t inodeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

off_t sizeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Spins until `ready()` or a bound, so the kill lands at a chosen stage of a write.
template <typename F> void waitUntil(F ready) {
    for (long i = 0; i < 50'000'000 && !ready(); ++i) {
    }
}

} // namespace

// A writer killed at any moment leaves a file that reads, holding the last acknowledged change or
// the one in flight, never a mix or a broken file.
TEST(SettingsCrashSafety, KilledWriterLeavesOldOrNewFile) {
    constexpr int kRounds = 200;
    stage::test::TempDir dir;
    std::string path = dir.file("settings.plist");
    {
        SettingsStore store(path);
        store.setBoolForKey("sound", true);
        store.setStringForKey("payload", payloadFor(0));
        store.setInteger64ForKey("counter", 0);
    }
    std::mt19937 rng(20261223);
    int64_t acked = 0;
    int heldOld = 0, heldNew = 0, heldHalf = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writeForever(path, fds[1]);
        }
        ::close(fds[1]);
        int wait = 1 + static_cast<int>(rng() % 6);
        char buf[256];
        int got = 0;
        while (got < wait) {
            ssize_t r = ::read(fds[0], buf, 1);
            ASSERT_EQ(r, 1) << "writer died on its own in round " << round;
            ++got;
        }
        // Kill between writes, in the middle of writing the temporary file, or right after a rename.
        switch (rng() % 3) {
        case 0:
            break;
        case 1:
            waitUntil([&] { return sizeOf(path + ".tmp") > 0; });
            break;
        case 2: {
            ino_t before = inodeOf(path);
            waitUntil([&] { return inodeOf(path) != before; });
            break;
        }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (ssize_t r; (r = ::read(fds[0], buf, sizeof buf)) > 0;) got += static_cast<int>(r);
        ::close(fds[0]);
        acked += got;

        std::string error;
        auto v = PlistReader::parseFile(path, &error);
        ASSERT_TRUE(v) << "round " << round << ": " << error;
        const auto& m = v->asValueMap();
        ASSERT_TRUE(m.count("counter") && m.count("payload") && m.count("sound")) << "round " << round;
        int64_t counter = m.at("counter").asInt64();
        std::string payload = m.at("payload").asString();
        // Each step writes the payload, then the counter: a kill between them leaves the payload one ahead.
        if (counter == acked && payload == payloadFor(acked)) ++heldOld;
        else if (counter == acked && payload == payloadFor(acked + 1)) ++heldHalf;
        else if (counter == acked + 1 && payload == payloadFor(acked + 1)) ++heldNew;
        else FAIL() << "round " << round << ": counter " << counter << " after " << acked << " acknowledged";
        acked = counter;
    }
    EXPECT_EQ(heldOld + heldHalf + heldNew, kRounds);
    std::printf("%d kills while writing settings: %d files read back whole (%d last acknowledged, %d with the "
                "next payload written, %d with the next step complete)\n",
                kRounds, heldOld + heldHalf + heldNew, heldOld, heldHalf, heldNew);
}
