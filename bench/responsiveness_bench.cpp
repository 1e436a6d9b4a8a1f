// How long the viewer's window does not answer input while it opens a
// guide, follows a choice, shows the largest entry, pages, searches, copies
// 62,000 bytes and changes the font: on the 50 MB realistic guide and the
// 64 MiB guide of empty entries (bench_guides.h), each with a page of
// 62,000 bytes (the most an entry shows) put after its last entry.
//   responsiveness_bench [ROUNDS]
// Runs the real program (its start-up, main window and message loop) under
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise. Each action
// is started as the user's command would start it, then the program's loop
// runs until it is done and 40 ms more (the painting that follows). The
// window answers input only between the messages its loop handles, and Qt
// paints only there too: the figures are the longest message the loop
// handled and the longest gap between two turns of a 1 ms timer of Qt's
// (which counts the painting). Beside them, a bare QPlainTextEdit of the
// same size in the same process does the same thing where it has one
// (shows the same text, pages, finds, copies, changes its font), timed by
// the same timer. The median of ROUNDS rounds (5) and the worst are printed,
// and how long the action took as a whole (median; for the actions done 20
// times, the longest of them).
// With BENCH_TRACE set, each message longer than 20 ms is named on
// standard error.
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench_guides.h"
#include "guide/guide_reader.h"
#include "options/font_list.h"
#include "options/support_files.h"
#include "platform/core/layer.h"
#include "resources/resource_ids.h"
#include "search/entry_search.h"
#include "search/guide_search_window.h"
#include "support/temp_file.h"
#include "view/navigation.h"
#include "view/open_guide.h"
#include "view/viewer_handles.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr double kSettleMs = 40;
constexpr double kGoalMs = 50;

// The longest the loop was away: the longest message, and the longest gap
// of a 1 ms timer.
struct Stall {
    double message = 0;
    double gap = 0;
    double whole = 0;  // from the start of the action until it was done
};

class Probe {
public:
    Probe() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            gap_ = std::max(gap_, Ms(now - last_));
            last_ = now;
        });
    }
    void Start() {
        gap_ = 0;
        last_ = Clock::now();
        timer_.start(1);
    }
    double Stop() {
        gap_ = std::max(gap_, Ms(Clock::now() - last_));
        timer_.stop();
        return gap_;
    }

private:
    QTimer timer_;
    Clock::time_point last_;
    double gap_ = 0;
};

Probe* g_probe = nullptr;

// Starts the action with `act` and runs the program's loop until `busy` says
// it is done and kSettleMs have passed without a message.
Stall RunProgram(HAB hab, const std::function<void()>& act, const std::function<bool()>& busy = [] { return false; }) {
    Stall s;
    g_probe->Start();
    const Clock::time_point start = Clock::now();
    act();
    s.message = Ms(Clock::now() - start);  // what the action did before the loop
    Clock::time_point lastMessage = Clock::now();
    QMSG m{};
    bool done = false;
    while (busy() || Ms(Clock::now() - lastMessage) < kSettleMs) {
        if (!done && !busy() && WinPeekMsg(hab, &m, NULLHANDLE, 0, 0, PM_NOREMOVE) == FALSE) {
            done = true;
            s.whole = Ms(Clock::now() - start);
        }
        if (!WinPeekMsg(hab, &m, NULLHANDLE, 0, 0, PM_REMOVE)) continue;
        const Clock::time_point before = Clock::now();
        WinDispatchMsg(hab, &m);
        lastMessage = Clock::now();
        const double ms = Ms(lastMessage - before);
        if (ms > 20 && std::getenv("BENCH_TRACE"))
            std::fprintf(stderr, "msg 0x%x mp1 0x%lx: %.1f ms\n", static_cast<unsigned>(m.msg),
                         static_cast<unsigned long>(m.mp1), ms);
        s.message = std::max(s.message, ms);
    }
    s.gap = g_probe->Stop();
    return s;
}

// The bare window: `act`, then Qt's loop for kSettleMs.
double RunBare(const std::function<void()>& act) {
    g_probe->Start();
    act();
    const Clock::time_point end = Clock::now();
    while (Ms(Clock::now() - end) < kSettleMs) QApplication::processEvents();
    return g_probe->Stop();
}

void Command(HWND client, USHORT id, USHORT high = 0) {
    WinPostMsg(client, WM_COMMAND, MPFROM2SHORT(id, high), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

void Key(QWidget* to, int key) {
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

QPlainTextEdit* Pane() {
    const pmlayer::Window* w = pmlayer::Find(TextPaneWindow);
    return w ? qobject_cast<QPlainTextEdit*>(w->widget.data()) : nullptr;
}

QString PaneText() {
    QPlainTextEdit* pane = Pane();
    return pane ? pane->toPlainText() : QString();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
    std::vector<double> message, gap, bare, whole;
};

struct Action {
    const char* name;
    // One round: the program's stall, and the bare window's gap (-1: none).
    std::function<Stall(double* bare)> run;
};

// The guide's bytes with a page of 62,000 bytes after its last entry, and
// that page's offset.
Bytes WithFullPage(Bytes guide, u32* offset) {
    GuideBuilder page;
    page.AddLong(FullPageLines());
    const Bytes built = page.Build();
    *offset = static_cast<u32>(guide.size());
    guide.insert(guide.end(), built.begin() + kGuideHeaderSize, built.end());
    return guide;
}

void Report(const char* guide, double sizeMb, const std::vector<Action>& actions, int rounds) {
    std::printf("\n%s (%.1f MB): longest stall, ms (median of %d rounds, worst in brackets); goal %.0f ms\n", guide,
                sizeMb, rounds, kGoalMs);
    std::printf("%-34s %18s %18s %18s %10s\n", "action", "longest message", "longest gap", "bare window gap",
                "whole");
    for (const Action& a : actions) {
        Figures f;
        for (int r = 0; r < rounds; ++r) {
            double bare = -1;
            const Stall s = a.run(&bare);
            f.message.push_back(s.message);
            f.gap.push_back(s.gap);
            f.whole.push_back(s.whole);
            if (bare >= 0) f.bare.push_back(bare);
        }
        auto cell = [](const std::vector<double>& v) {
            char text[32];
            if (v.empty()) return std::string("-");
            std::snprintf(text, sizeof text, "%.1f (%.1f)", Median(v), *std::max_element(v.begin(), v.end()));
            return std::string(text);
        };
        const double worst = *std::max_element(f.gap.begin(), f.gap.end());
        std::printf("%-34s %18s %18s %18s %10.1f%s\n", a.name, cell(f.message).c_str(), cell(f.gap).c_str(),
                    cell(f.bare).c_str(), Median(f.whole),
                    Median(f.gap) > kGoalMs ? "  over the goal" : worst > kGoalMs ? "  (once over)" : "");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TempDir dir;
    u32 realisticPage = 0, emptyPage = 0;
    const Bytes realistic = WithFullPage(RealisticGuide(), &realisticPage);
    const Bytes empty = WithFullPage(EmptyEntriesGuide(), &emptyPage);
    const std::string realisticPath = dir.Write("realistic.ng", realistic);
    const std::string emptyPath = dir.Write("empty.ng", empty);
    if (chdir(dir.path().c_str()) != 0) return 1;

    const char* args[] = {"tomelens", "realistic.ng", nullptr};
    InitProgramModules(2, args);
    // The benchmark's own profile, never one beside it.
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir.File("MOSS.INI").c_str());
    const HAB hab = WinInitialize(0);
    if (!hab) return 1;
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    auto* probe = new Probe;  // ends before Qt does
    g_probe = probe;
    HWND client = NULLHANDLE;
    const HWND frame = CreateMainWindow(hab, &client);
    if (!frame) return 1;
    RunProgram(hab, [] {});
    if (!CurrentGuide.isOpen) {
        std::fprintf(stderr, "responsiveness_bench: the guide did not open\n");
        return 1;
    }

    {
    // The bare window, as large as the text pane, beside the program's window.
    QPlainTextEdit bare;
    bare.setReadOnly(true);
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    bare.resize(Pane() ? Pane()->size() : QSize(640, 400));
    bare.show();
    auto bareText = [&](const QString& text) { return RunBare([&] { bare.setPlainText(text); }); };

    const QString noSuchWord = QStringLiteral("w0rd9");  // a page of letters never has it
    int fontStep = 0;
    auto actionsFor = [&](const std::string& path, u32 page) {
        std::vector<Action> actions;
        actions.push_back({"open the guide", [&, path](double* b) {
            const Stall s = RunProgram(hab, [&] {
                CloseGuide(CurrentGuide);
                OpenGuideFile(path.c_str(), &CurrentGuide);
                // What the open-guide dialog's confirmation leads to.
                Command(client, kCmdStartupGuide, 1);
            });
            *b = bareText(PaneText());
            return s;
        }});
        actions.push_back({"follow the first choice (Enter)", [&](double* b) {
            RunProgram(hab, [&] { Command(client, kCmdStartupGuide, 1); });
            const Stall s = RunProgram(hab, [&] { Command(client, kCmdExpand); });
            *b = bareText(PaneText());
            return s;
        }});
        actions.push_back({"next entry (>), 20 times", [&](double* b) {
            Stall worst;
            double bareWorst = 0;
            for (int i = 0; i < 20; ++i) {
                const Stall s = RunProgram(hab, [&] { Command(client, kCmdNextEntry); });
                worst.message = std::max(worst.message, s.message);
                worst.gap = std::max(worst.gap, s.gap);
                worst.whole = std::max(worst.whole, s.whole);
                bareWorst = std::max(bareWorst, bareText(PaneText()));
            }
            *b = bareWorst;
            return worst;
        }});
        actions.push_back({"show the 62,000-byte page", [&, page](double* b) {
            const Stall s = RunProgram(hab, [&] { ShowEntry(page); });
            *b = bareText(PaneText());
            return s;
        }});
        actions.push_back({"page down, 20 times", [&](double* b) {
            Stall worst;
            double bareWorst = 0;
            for (int i = 0; i < 20; ++i) {
                const Stall s = RunProgram(hab, [&] { if (Pane()) Key(Pane(), Qt::Key_PageDown); });
                worst.message = std::max(worst.message, s.message);
                worst.gap = std::max(worst.gap, s.gap);
                worst.whole = std::max(worst.whole, s.whole);
                bareWorst = std::max(bareWorst, RunBare([&] { Key(&bare, Qt::Key_PageDown); }));
            }
            *b = bareWorst;
            return worst;
        }});
        actions.push_back({"search the page (Next), none found", [&](double* b) {
            std::snprintf(SearchText, sizeof SearchText, "%s", noSuchWord.toLatin1().constData());
            SearchFromTop = true;
            const Stall s = RunProgram(hab, [&] { Command(client, kCmdSearchNext); });
            *b = RunBare([&] {
                bare.moveCursor(QTextCursor::Start);
                bare.find(noSuchWord);
            });
            return s;
        }});
        actions.push_back({"copy 62,000 bytes to the clipboard", [&](double* b) {
            const Stall s = RunProgram(hab, [&] {
                WinSendMsg(TextPaneWindow, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(-1));
                Command(client, kCmdCopy);
            });
            *b = RunBare([&] {
                bare.selectAll();
                bare.copy();
            });
            return s;
        }});
        actions.push_back({"copy 62,000 bytes to Tomelens.tmp", [&](double* b) {
            const Stall s = RunProgram(hab, [&] {
                WinSendMsg(TextPaneWindow, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(-1));
                Command(client, kCmdCopyToFile);
            });
            *b = RunBare([&] {
                QFile out(QString::fromStdString(dir.File("bare.tmp")));
                if (out.open(QIODevice::WriteOnly)) out.write(bare.textCursor().selectedText().toUtf8());
            });
            return s;
        }});
        actions.push_back({"change the font", [&](double* b) {
            // What the font dialog's Select leads to: another entry chosen, then applied.
            const Stall s = RunProgram(hab, [&] {
                if (FontEntry* other = FontAt(1 + fontStep % 8)) ChosenFont = other;
                ApplyFont(TextPaneWindow);
            });
            QFont font = bare.font();
            font.setPointSize(10 + fontStep % 8);
            ++fontStep;
            *b = RunBare([&] { bare.setFont(font); });
            return s;
        }});
        actions.push_back({"search the guide, none found", [&](double*) {
            if (!GuideSearchWindow()) RunProgram(hab, [&] { Command(client, kCmdSearchGuide); });
            const HWND window = GuideSearchWindow();
            if (!window) return Stall{};
            WinSetWindowTextUtf8(WinWindowFromID(window, kGuideSearchText), "zebra crossing");
            bool started = false;
            return RunProgram(
                hab,
                [&] {
                    WinPostMsg(window, WM_COMMAND, MPFROMSHORT(kGuideSearchStart), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
                    started = true;
                },
                [&] { return started && GuideSearchBusy(); });
        }});
        return actions;
    };

    Report("realistic guide", realistic.size() / 1e6, actionsFor(realisticPath, realisticPage), rounds);
    CloseGuideSearchWindow();
    Report("empty entries", empty.size() / 1e6, actionsFor(emptyPath, emptyPage), rounds);
    CloseGuideSearchWindow();
    }

    delete probe;
    WinDestroyWindow(frame);
    CloseGuide(CurrentGuide);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
