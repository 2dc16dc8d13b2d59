// Closing the window (the WM_DELETE_WINDOW message a desktop sends) ends the program at once in every
// state of the game: the title, play, a message, watching a demo, fast-forwarding one, a sound played
// to its end. Run under a virtual X display; prints how long each close took (bench/close_figures.sh
// gathers those figures: a test does not judge them).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "demo/demo_file.h"
#include "tests/cli/krast_process.h"

// Last: Xlib's macros (None, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace krast::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A program that has not ended this long after the close has ignored it: it is killed and fails.
constexpr auto kCloseLimit = 30s;
constexpr int kTries = 3;

// The first `reads` key reads of a fixture demo, as demo text.
std::string FixturePrefix(const std::string& fixture, uint64_t reads) {
    std::string error;
    const auto demo = LoadDemo(FixturePath("demos/" + fixture), &error);
    EXPECT_TRUE(demo) << error;
    return demo ? FormatDemo(DemoPrefix(*demo, reads)) : "";
}

// A mono 16-bit WAV file of `seconds` of silence at 22050 Hz.
std::string SilentWav(int seconds) {
    const uint32_t dataBytes = 22050u * 2 * static_cast<uint32_t>(seconds);
    std::string file;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file += static_cast<char>(value >> (8 * i));
    };
    file += "RIFF";
    put(36 + dataBytes, 4);
    file += "WAVEfmt ";
    put(16, 4);  // the format chunk's size
    put(1, 2);   // PCM
    put(1, 2);   // mono
    put(22050, 4);
    put(22050 * 2, 4);
    put(2, 2);
    put(16, 2);
    file += "data";
    put(dataBytes, 4);
    file.append(dataBytes, '\0');
    return file;
}

// Waits until the recording at `path` (rewritten once a second) shows the game reading the keys with
// none pressed, which keeps it at the title; false if it never does.
bool WaitForReadsAtTitle(const std::string& path) {
    for (auto until = Clock::now() + 30s; Clock::now() < until; std::this_thread::sleep_for(50ms)) {
        std::string error;
        const auto demo = std::filesystem::exists(path) ? LoadDemo(path, &error) : std::nullopt;
        if (!demo || demo->runs.empty()) continue;
        return std::all_of(demo->runs.begin(), demo->runs.end(),
                           [](const krast::DemoRun& run) { return run.mask == 0; });
    }
    return false;
}

// Waits until the file at `path` is there: --continue writes its dump when the player takes over, at a
// read of the keyboard.
bool WaitForFile(const std::string& path) {
    for (auto until = Clock::now() + 60s; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
        if (std::filesystem::exists(path)) return true;
    }
    return false;
}

class WindowClose : public testing::Test {
  public:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        if (!display_) GTEST_SKIP() << "no X display";
    }
    void TearDown() override {
        if (display_) XCloseDisplay(display_);
    }

    // The top-level window of process `pid` (SDL sets _NET_WM_PID), once it is mapped.
    Window WindowOf(pid_t pid) {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
        for (auto until = Clock::now() + 60s; Clock::now() < until; std::this_thread::sleep_for(50ms)) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
                continue;
            Window found = 0;
            for (unsigned int i = 0; i < count && !found; ++i) {
                Atom type = 0;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                       &format, &items, &after, &data) == Success &&
                    data) {
                    XWindowAttributes attributes{};
                    if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid &&
                        XGetWindowAttributes(display_, children[i], &attributes) &&
                        attributes.map_state == IsViewable)
                        found = children[i];
                    XFree(data);
                }
            }
            if (children) XFree(children);
            if (found) return found;
        }
        return 0;
    }

    std::string Title(Window window) {
        char* name = nullptr;
        std::string title;
        if (XFetchName(display_, window, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }

    // Waits until the title contains `part`; false after `limit`.
    bool WaitForTitle(Window window, const std::string& part, std::chrono::seconds limit) {
        for (auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(50ms)) {
            if (Title(window).find(part) != std::string::npos) return true;
        }
        return false;
    }

    // What a desktop sends when the window's close button is pressed.
    void SendClose(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

    // Closes the window of `pid` and waits for the program to end; returns the milliseconds it took.
    double CloseAndMeasure(pid_t pid, Window window, const ScratchDir& dir) {
        SendClose(window);
        const auto sent = Clock::now();
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0 && Clock::now() - sent < kCloseLimit)
            std::this_thread::sleep_for(1ms);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        const auto result = WaitForKrast(-1, dir);  // reads and removes the output files
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << status << " (killed if the close was ignored): " << result.err;
        return ms;
    }

    Display* display_ = nullptr;
};

struct State {
    const char* name;
    std::function<void(ScratchDir&, Launch&, std::vector<std::string>&)> setUp;  // files and arguments
    std::function<bool(WindowClose&, Window, const ScratchDir&)>
        reach;  // brings the game there; false when it did not
    std::function<void(const ScratchDir&)> leftThere = nullptr;  // after the close: the game was there
};

// Holds a key down in the window, or lets it go (wherever the focus is: the window may be gone).
void Hold(Window window, const char* key, bool down) {
    const std::string command = (down ? "xdotool windowfocus --sync " + std::to_string(window) + " keydown "
                                      : std::string("xdotool keyup ")) +
                                key + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(WindowClose, EndsTheProgramAtOnceInEveryState) {
    // The title's reads up to its Space and the read that lets it go, then the start's sound played to
    // its end and the game's first read.
    const std::string titleAndSpace = "KRAST-DEMO 1\n0 5\n16 2\n";
    const std::string startGame = titleAndSpace + "0 1\n";
    const auto watch = [](const char* demo, const std::string& text) {
        return [=](ScratchDir& dir, Launch&, std::vector<std::string>& args) {
            std::ofstream(dir / demo, std::ios::binary) << text;
            args = {"--play", demo};
        };
    };
    // A session continued: replayed without waits, the keyboard takes over at the read after it.
    const auto continueFrom = [](const std::string& text) {
        return [=](ScratchDir& dir, Launch&, std::vector<std::string>& args) {
            const auto state = dir.Home() / "XDG_STATE_HOME" / "krast";
            std::filesystem::create_directories(state);
            std::ofstream(state / "session.kdemo", std::ios::binary) << text;
            args = {"--continue", "--dump-state", "handed.json"};
        };
    };
    const auto handedOver = [](WindowClose&, Window, const ScratchDir& dir) {
        return WaitForFile(dir / "handed.json");
    };
    const State states[] = {
        // Recorded, to see the game read the keys there: with no key pressed it cannot leave the title.
        {"title",
         [](ScratchDir&, Launch&, std::vector<std::string>& args) {
             args = {"--record", "title.kdemo"};
         },
         [](WindowClose&, Window, const ScratchDir& dir) {
             return WaitForReadsAtTitle(dir / "title.kdemo");
         }},
        {"play", continueFrom(startGame), handedOver},
        // The first 82 reads of this demo end where a message waits for a key.
        {"message", continueFrom(FixturePrefix("guided-6.kdemo", 82)), handedOver},
        // The title says so while the demo plays.
        {"watching", watch("guided.kdemo", ReadFile(FixturePath("demos/guided-6.kdemo"))),
         [](WindowClose& t, Window w, const ScratchDir&) { return t.WaitForTitle(w, "watching", 30s); }},
        // F5 reaches the window before the close does: the window's events come in the order sent.
        {"fast-forward", watch("guided.kdemo", ReadFile(FixturePath("demos/guided-6.kdemo"))),
         [](WindowClose& t, Window w, const ScratchDir&) {
             const bool watching = t.WaitForTitle(w, "watching", 30s);
             Hold(w, "F5", true);
             return watching;
         }},
        // A copy of the program beside a SOUND folder whose start sound lasts 60 seconds, taken over at the
        // title's last read: right after it, the game waits for that sound to end.
        {"sound to its end",
         [&](ScratchDir& dir, Launch& launch, std::vector<std::string>& args) {
             std::filesystem::create_directory(dir / "SOUND");
             const auto built = std::filesystem::path(KRAST_BINARY).parent_path() / "SOUND";
             for (const auto& entry : std::filesystem::directory_iterator(built))
                 std::filesystem::copy_file(entry.path(),
                                            dir / ("SOUND/" + entry.path().filename().string()));
             std::ofstream(dir / "SOUND/T002.wav", std::ios::binary | std::ios::trunc) << SilentWav(60);
             std::filesystem::copy_file(KRAST_BINARY, dir / "krast");
             launch.program = dir / "krast";
             continueFrom(titleAndSpace)(dir, launch, args);
         },
         handedOver,
         [](const ScratchDir& dir) {  // the dump the program writes as it ends
             const auto dump = nlohmann::json::parse(ReadFile(dir / "handed.json"), nullptr, false);
             ASSERT_TRUE(dump.is_object()) << "no dump at the end";
             const auto sounds = dump.value("sounds", nlohmann::json::array());
             // The hand-over's dump comes before the read that ends the title, and nothing the window shows
             // says when the game has taken it: a slow machine may close while the game is still before it
             // (7 reads). Once taken, the game is in the sound's wait when the window closes.
             const int reads = dump.value("keyReads", -1);
             EXPECT_TRUE(reads == 7 || reads == 8) << reads;
             if (reads == 8) {
                 EXPECT_TRUE(!sounds.empty() && sounds.back() == "wait 2") << dump.dump();
             }
         }},
    };
    std::map<std::string, std::vector<double>> figures;
    for (const State& state : states) {
        for (int attempt = 0; attempt < kTries; ++attempt) {
            SCOPED_TRACE(std::string(state.name) + ", try " + std::to_string(attempt + 1));
            ScratchDir dir;
            Launch launch;
            std::vector<std::string> args;
            state.setUp(dir, launch, args);
            const pid_t pid = StartKrast(args, dir, launch);
            ASSERT_GT(pid, 0);
            const Window window = WindowOf(pid);
            if (!window) {
                ::kill(pid, SIGKILL);
                ADD_FAILURE() << "no window: " << WaitForKrast(pid, dir).err;
                continue;
            }
            EXPECT_TRUE(state.reach(*this, window, dir))
                << "the game did not get there; the title is " << Title(window);
            figures[state.name].push_back(CloseAndMeasure(pid, window, dir));
            if (state.leftThere) state.leftThere(dir);
            if (std::string(state.name) == "fast-forward") Hold(window, "F5", false);
        }
    }
    for (const auto& [name, times] : figures) {
        std::printf("close while %-17s", name.c_str());
        for (double ms : times) std::printf(" %7.1f ms", ms);
        std::printf("\n");
    }
}

}  // namespace
}  // namespace krast::test
