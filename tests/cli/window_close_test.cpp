// Closing the window (the WM_DELETE_WINDOW message a desktop sends) ends the program at once in every
// state of the game: the title, play, a message, watching a demo, fast-forwarding one, a sound played
// to its end. Run under a virtual X display; prints how long each close took (bench/close_figures.sh
// gathers those figures: a test does not judge them).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "demo/demo_file.h"
#include "krast_process.h"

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
std::string DemoPrefix(const std::string& fixture, uint64_t reads) {
    std::string error;
    const auto demo = LoadDemo(FixturePath("demos/" + fixture), &error);
    EXPECT_TRUE(demo) << error;
    Demo prefix;
    if (!demo) return "";
    for (const krast::DemoRun& run : demo->runs) {
        if (reads == 0) break;
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(run.count, reads));
        prefix.runs.push_back({run.mask, count});
        reads -= count;
    }
    return FormatDemo(prefix);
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

    // Waits until the title contains `part` (or is the plain title for ""); false after `limit`.
    bool WaitForTitle(Window window, const std::string& part, std::chrono::seconds limit) {
        for (auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(50ms)) {
            const std::string title = Title(window);
            if (part.empty() ? title == "Krast of MORVEX for Win95" : title.find(part) != std::string::npos)
                return true;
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
};

// Presses and lets go a key in the window.
void TypeKey(Window window, const char* key) {
    const std::string command =
        "xdotool windowfocus --sync " + std::to_string(window) + " key " + key + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Holds a key down in the window, or lets it go (wherever the focus is: the window may be gone).
void Hold(Window window, const char* key, bool down) {
    const std::string command = (down ? "xdotool windowfocus --sync " + std::to_string(window) + " keydown "
                                      : std::string("xdotool keyup ")) +
                                key + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(WindowClose, EndsTheProgramAtOnceInEveryState) {
    // Eight reads: the title's Space, then the game's first sound, played to its end.
    const std::string startGame = "KRAST-DEMO 1\n0 5\n16 2\n0 1\n";
    const auto watch = [](const char* demo, const std::string& text) {
        return [=](ScratchDir& dir, Launch&, std::vector<std::string>& args) {
            std::ofstream(dir / demo, std::ios::binary) << text;
            args = {"--play", demo};
        };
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
        {"play", watch("start.kdemo", startGame),
         [](WindowClose& t, Window w, const ScratchDir&) {
             // The demo ran out and waits at its end; T: the keyboard plays.
             const bool ended = t.WaitForTitle(w, "has ended", 30s);
             TypeKey(w, "t");
             const bool ran = ended && t.WaitForTitle(w, "", 30s);
             std::this_thread::sleep_for(500ms);
             return ran;
         }},
        // The first 82 reads of this demo end where a message waits for a key.
        {"message", watch("message.kdemo", DemoPrefix("guided-6.kdemo", 82)),
         [](WindowClose& t, Window w, const ScratchDir&) {
             const bool ended = t.WaitForTitle(w, "has ended", 60s);
             TypeKey(w, "t");
             const bool ran = ended && t.WaitForTitle(w, "", 60s);
             std::this_thread::sleep_for(500ms);
             return ran;
         }},
        {"watching", watch("guided.kdemo", ReadFile(FixturePath("demos/guided-6.kdemo"))),
         [](WindowClose& t, Window w, const ScratchDir&) {
             const bool watching = t.WaitForTitle(w, "watching", 30s);
             std::this_thread::sleep_for(2s);
             return watching && t.WaitForTitle(w, "watching", 1s);
         }},
        {"fast-forward", watch("guided.kdemo", ReadFile(FixturePath("demos/guided-6.kdemo"))),
         [](WindowClose& t, Window w, const ScratchDir&) {
             const bool watching = t.WaitForTitle(w, "watching", 30s);
             Hold(w, "F5", true);
             std::this_thread::sleep_for(2s);
             return watching && t.WaitForTitle(w, "watching", 1s);
         }},
        // A copy of the program beside a SOUND folder whose first game sound lasts 60 seconds.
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
             watch("start.kdemo", startGame)(dir, launch, args);
         },
         [](WindowClose& t, Window w, const ScratchDir&) {
             const bool watching = t.WaitForTitle(w, "watching", 30s);
             std::this_thread::sleep_for(3s);  // the eight reads are long done; the sound plays on
             return watching && t.WaitForTitle(w, "watching", 1s);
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
