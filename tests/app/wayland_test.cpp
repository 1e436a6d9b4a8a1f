// The viewer as a native Wayland client, under a real compositor: Weston's
// headless backend, started by each test with a runtime directory of its
// own. With WAYLAND_DISPLAY alone (no X display, no session type) the
// viewer runs on Wayland; it reacts to messages sent to its windows; it
// closes with exit code 0, and ends quietly with exit code 0 when the
// compositor goes; and Weston's screenshots show its box tables cell-exact
// at the scales Wayland desktops use.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/sample_guide.h"
#include "app/startup.h"
#include "options/options_profile.h"
#include "options/support_files.h"
#include "platform/api/pm.h"
#include "support/pane_probe.h"
#include "support/temp_file.h"
#include "support/weston_session.h"

namespace {

bool QtWaylandPluginInstalled() {
    const std::string plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() +
                               "/platforms/libqwayland-generic.so";
    return ::access(plugin.c_str(), R_OK) == 0;
}

// Starts Weston for the test, or skips it where this machine cannot.
#define START_WESTON(session, width, height)                                                     \
    do {                                                                                         \
        if (!QtWaylandPluginInstalled()) GTEST_SKIP() << "Qt's Wayland platform (qt6-wayland) is not installed"; \
        std::string why_;                                                                        \
        if (!(session).Start((width), (height), &why_)) GTEST_SKIP() << "no Weston here: " << why_; \
    } while (0)

// ---- The program driven from inside, through its own messages ------------

// What the drive saw, one line each, written to standard output.
void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

HWND Client() { return WinWindowFromID(MainFrame, FID_CLIENT); }
HWND Pane() { return WinWindowFromID(Client(), 4001); }

std::string PaneLine(std::size_t line) {
    const std::vector<std::string> lines = probe::PaneLines(Pane());
    return line < lines.size() ? lines[line] : "";
}

// One step: true when done, so the next may run.
using Step = std::function<bool()>;
std::deque<Step>* g_steps = nullptr;

// Runs as the program's QApplication is made: a timer takes the steps, one
// per tick, and the program's own loop does the rest.
void StartDrive() {
    auto* timer = new QTimer(QCoreApplication::instance());
    auto* ticks = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks] {
        // 30 s: a step that never comes true ends the run (the test then fails).
        if (++*ticks > 600 || g_steps->empty()) {
            if (!g_steps->empty()) Say("stuck with " + std::to_string(g_steps->size()) + " steps left");
            timer->stop();
            if (MainFrame) WinPostMsg(Client(), WM_CLOSE, 0, 0);
            return;
        }
        if (MainFrame && g_steps->front()()) g_steps->pop_front();
    });
    timer->start(50);
}

// The viewer's start-up exactly as main() runs it, in a child process on
// Weston, with `steps` taken as it runs; the child's exit code and lines.
struct DriveRun {
    int exitCode = -3;
    std::string output;
};

DriveRun RunDriven(const WestonSession& weston, const std::string& dir, const std::string& guide,
                   std::deque<Step> steps) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "WAYLAND_SOCKET"})
            ::unsetenv(name);
        ::setenv("XDG_RUNTIME_DIR", weston.RuntimeDir().c_str(), 1);
        ::setenv("WAYLAND_DISPLAY", weston.Socket().c_str(), 1);
        if (::chdir(dir.c_str()) != 0) ::_exit(5);
        // The reading state of the run stays in the test's folder.
        ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        g_steps = &steps;
        qAddPreRoutine(StartDrive);
        const char* argv[] = {"tomelens", guide.c_str(), nullptr};
        const int code = RunTomelens(2, argv);
        std::fflush(stdout);
        ::_exit(code);
    }
    ::close(out[1]);
    DriveRun run;
    char buffer[512];
    while (true) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    run.exitCode = WaitForExit(pid, 60000);
    return run;
}

TEST(WaylandTest, WithWaylandDisplayAloneTheViewerRunsNativelyAnswersItsMessagesAndClosesWithExitZero) {
    WestonSession weston;
    START_WESTON(weston, 1024, 768);
    TempDir dir;
    dir.Write("sample.ng", MakeSampleGuide("Wayland guide").builder.Build());
    dir.Write("MOSS.INI", {});
    std::deque<Step> steps = {
        [] {
            if (probe::WindowText(MainFrame) != "Wayland guide" || PaneLine(0).empty()) return false;
            Say("platform=" + QGuiApplication::platformName().toStdString());
            // Wayland's app id, by which the desktop finds the entry and icon.
            Say("app id=" + QGuiApplication::desktopFileName().toStdString());
            Say("shown=" + PaneLine(0));
            return true;
        },
        [] {
            // Expand on the second line, as its button does.
            probe::PutCursorOnLine(Pane(), 1);
            WinPostMsg(Client(), WM_COMMAND, MPFROMSHORT(8001), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
            return true;
        },
        [] {
            if (PaneLine(0) != kBetaLines[0]) return false;
            Say("expanded=" + PaneLine(0));
            WinPostMsg(Client(), WM_COMMAND, MPFROMSHORT(8002), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
            return true;
        },
        [] {
            if (PaneLine(0) != kContentsLines[0]) return false;
            Say("back=" + PaneLine(0));
            // As the title bar's close button.
            WinPostMsg(Client(), WM_CLOSE, 0, 0);
            return true;
        },
    };
    const DriveRun run = RunDriven(weston, dir.path(), "sample.ng", std::move(steps));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "platform=wayland\napp id=org.tomelens.tomelens\nshown=" + kContentsLines[0] + "\nexpanded=" + kBetaLines[0] +
                              "\nback=" + kContentsLines[0] + "\n");
}

// ---- The built program, seen through Weston's screenshots ----------------

// Yellow text on dark blue, from the profile in the guide's folder.
void WriteColourProfile(const TempDir& dir) {
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir.File("MOSS.INI").c_str());
    OptionsRecord options{};
    options.foreground = 6;  // "Yellow"
    options.background = 9;  // "Dark Blue"
    ASSERT_TRUE(SaveOptions(NULLHANDLE, options));
}

const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kDarkBlue = qRgb(0, 0, 128);

// The figures, in code page 437, as the choices of the first entry after a
// line of text: a table of single lines with tees and a cross (columns 0-6,
// lines 1-5), a bar of 15 x 4 full blocks (columns 9-23, lines 1-4) and a
// column of double verticals over six lines (column 26, lines 1-6).
const char* const kFigures[] = {
    "Figures",
    "\xDA\xC4\xC4\xC2\xC4\xC4\xBF  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB  \xBA",
    "\xB3  \xB3  \xB3  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB  \xBA",
    "\xC3\xC4\xC4\xC5\xC4\xC4\xB4  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB  \xBA",
    "\xB3  \xB3  \xB3  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB  \xBA",
    "\xC0\xC4\xC4\xC1\xC4\xC4\xD9                   \xBA",
    "                          \xBA",
};

GuideBuilder FigureGuide() {
    GuideBuilder g;
    g.Title("Figure guide");
    std::vector<GuideBuilder::Choice> choices;
    for (const char* line : kFigures) choices.push_back({line, GuideBuilder::Ref(1)});
    g.AddShort(choices);
    g.AddLong({"Behind the figures"});
    return g;
}

struct Component {
    QRect box;
    int pixels = 0;
};

// The 4-connected areas of pure yellow.
std::vector<Component> YellowAreas(const QImage& image) {
    const int w = image.width(), h = image.height();
    std::vector<int> seen(static_cast<std::size_t>(w) * h, 0);
    std::vector<Component> areas;
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[y * w + x] || image.pixel(x, y) != kYellow) continue;
            Component c;
            stack.push_back({x, y});
            seen[y * w + x] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++c.pixels;
                c.box |= QRect(p, QSize(1, 1));
                for (const QPoint& d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h || seen[q.y() * w + q.x()]) continue;
                    if (image.pixel(q) != kYellow) continue;
                    seen[q.y() * w + q.x()] = 1;
                    stack.push_back(q);
                }
            }
            areas.push_back(c);
        }
    return areas;
}

bool AllYellow(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != kYellow) return false;
    return true;
}

// What a reader sees of the figures in the screenshot, as a list of faults
// (empty when they are drawn as they should be), and the cell width.
struct FigureCheck {
    std::vector<std::string> faults;
    int cellWidth = 0;
    bool found = false;
};

FigureCheck CheckFigures(const QImage& image) {
    FigureCheck check;
    std::vector<Component> areas = YellowAreas(image);
    if (areas.empty()) return check;
    // The bar is the largest; the figures are what reaches below its top
    // (above it is the first line, where a text cursor may blink).
    const Component bar = *std::max_element(areas.begin(), areas.end(),
                                            [](const Component& a, const Component& b) { return a.pixels < b.pixels; });
    if (bar.box.width() < 30) return check;
    check.found = true;
    std::vector<Component> figures;
    for (const Component& c : areas)
        if (c.box.bottom() >= bar.box.top()) figures.push_back(c);
    auto fault = [&check](const std::string& f) { check.faults.push_back(f); };
    check.cellWidth = bar.box.width() / 15;
    if (bar.box.width() % 15 != 0)
        fault("the bar is " + std::to_string(bar.box.width()) + " pixels wide, no whole 15 cells");
    if (bar.pixels != bar.box.width() * bar.box.height()) fault("the bar of full blocks is not solid");
    if (figures.size() != 4) {
        fault("the figures are " + std::to_string(figures.size()) +
              " pieces of yellow, not 4 (table, bar, two double lines): a line is broken");
        return check;
    }
    std::vector<Component> thin;
    const Component* table = nullptr;
    for (const Component& c : figures) {
        if (c.box == bar.box) continue;
        if (c.box.width() < check.cellWidth)
            thin.push_back(c);
        else
            table = &c;
    }
    if (!table || thin.size() != 2) {
        fault("no table and two double lines among the figures");
        return check;
    }
    const QRect t = table->box;
    for (const QRect& edge : {QRect(t.left(), t.top(), t.width(), 1), QRect(t.left(), t.bottom(), t.width(), 1),
                              QRect(t.left(), t.top(), 1, t.height()), QRect(t.right(), t.top(), 1, t.height())})
        if (!AllYellow(image, edge)) fault("the table's frame has a gap");
    // A corner starts at the middle of its cell, a block at its top.
    if (t.top() <= bar.box.top() || t.top() > bar.box.top() + bar.box.height() / 4)
        fault("the table does not start on the bar's first line");
    for (const Component& line : thin) {
        if (!AllYellow(image, line.box)) fault("a double line is not straight and whole");
        if (line.box.top() != bar.box.top() || line.box.height() < bar.box.height() * 5 / 4)
            fault("a double line does not run over the six lines");
    }
    if (thin[0].box.height() != thin[1].box.height()) fault("the two lines of the double line differ in length");
    QRect all;
    for (const Component& c : figures) all |= c.box;
    int blended = 0;
    for (int y = all.top(); y <= all.bottom(); ++y)
        for (int x = all.left(); x <= all.right(); ++x)
            if (image.pixel(x, y) != kYellow && image.pixel(x, y) != kDarkBlue) ++blended;
    if (blended) fault(std::to_string(blended) + " pixels of the figures are neither text nor background colour");
    return check;
}

// Weston's picture once the viewer has painted its figures (and a moment
// after, for any later paint), or a null image after 30 s.
QImage ShotWithFigures(const WestonSession& weston, const std::string& file, pid_t viewer, std::string* why) {
    for (int tries = 0; tries < 100; ++tries) {
        if (::waitpid(viewer, nullptr, WNOHANG) == viewer) {
            *why = "the viewer ended";
            return {};
        }
        if (!weston.Screenshot(file, why)) return {};
        QImage shot(QString::fromStdString(file));
        if (CheckFigures(shot.convertToFormat(QImage::Format_RGB32)).found) {
            ::usleep(500 * 1000);
            if (!weston.Screenshot(file, why)) return {};
            return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
        }
        ::usleep(300 * 1000);
    }
    *why = "no figures on the screen within 30 s";
    return {};
}

TEST(WaylandTest, BoxTablesAreCellExactInWestonsScreenshotsAtFractionalScales) {
    WestonSession weston;
    START_WESTON(weston, 2400, 1600);
    TempDir dir;
    FigureGuide().WriteTo(dir.File("figures.ng"));
    WriteColourProfile(dir);
    int widthAtOne = 0;
    for (const char* scale : {"1", "1.25", "1.5", "1.75"}) {
        SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + scale);
        const pid_t viewer = weston.SpawnClient({TOMELENS_PROGRAM, "figures.ng"},
                                                {std::string("QT_SCALE_FACTOR=") + scale}, dir.path(),
                                                dir.File("viewer.out"));
        ASSERT_GT(viewer, 0);
        std::string why;
        const QImage shot = ShotWithFigures(weston, dir.File(std::string("shot-") + scale + ".png"), viewer, &why);
        ::kill(viewer, SIGTERM);
        WaitForExit(viewer, 10000);
        ASSERT_FALSE(shot.isNull()) << why << "\n" << ReadWholeFile(dir.File("viewer.out"));
        const FigureCheck check = CheckFigures(shot);
        std::string faults;
        for (const std::string& f : check.faults) faults += f + "\n";
        if (!check.faults.empty()) {
            // Kept for a look.
            const std::string kept = std::string(SHOT_DIR) + "/wayland-figures-" + scale + ".png";
            shot.save(QString::fromStdString(kept));
            ADD_FAILURE() << faults << "(the screenshot: " << kept << ")";
        }
        // The scale was taken: cells grow with it, to whole pixels.
        if (widthAtOne == 0) {
            widthAtOne = check.cellWidth;
        } else {
            EXPECT_NEAR(check.cellWidth, std::atof(scale) * widthAtOne, 1.0) << "cell width " << check.cellWidth;
        }
    }
}

TEST(WaylandTest, WhenTheCompositorGoesTheViewerEndsSilentlyWithExitCodeZero) {
    WestonSession weston;
    START_WESTON(weston, 1024, 768);
    TempDir dir;
    FigureGuide().WriteTo(dir.File("figures.ng"));
    WriteColourProfile(dir);
    const pid_t viewer = weston.SpawnClient({TOMELENS_PROGRAM, "figures.ng"}, {}, dir.path(), dir.File("viewer.out"));
    ASSERT_GT(viewer, 0);
    std::string why;
    // On the screen first: the viewer is a client of this compositor.
    const QImage shot = ShotWithFigures(weston, dir.File("shot.png"), viewer, &why);
    if (shot.isNull()) ::kill(viewer, SIGKILL);
    ASSERT_FALSE(shot.isNull()) << why << "\n" << ReadWholeFile(dir.File("viewer.out"));
    weston.Stop();
    EXPECT_EQ(WaitForExit(viewer, 30000), 0);
    EXPECT_EQ(ReadWholeFile(dir.File("viewer.out")), "");
}

}  // namespace
