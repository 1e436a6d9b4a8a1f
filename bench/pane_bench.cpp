// Showing a 62,000-byte entry in the text pane, as the viewer shows an
// entry (ShowEntry: the link list emptied, refresh off, the old text gone,
// one import, refresh on) and paints it, against setPlainText of the same
// text into a bare QPlainTextEdit of the same size and font, painted too.
// Two such entries take turns, so that each showing replaces a full pane.
// Runs under Qt's offscreen platform; prints both times and their ratio.
#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_guides.h"
#include "guide/guide_reader.h"
#include "platform/core/layer.h"
#include "runtime/code_page.h"
#include "support/temp_file.h"
#include "view/entry_render.h"
#include "view/entry_text.h"
#include "view/history.h"
#include "view/navigation.h"
#include "view/viewer_handles.h"

namespace {

// Timed passes in one batch. Keep it even: with the pages picked by r % 2, a batch then ends on
// the second page and the next one starts on the first, so no pass shows the page already there.
constexpr int kRounds = 40;
constexpr LONG kWidth = 800;
constexpr LONG kHeight = 600;

// Fastest milliseconds of `rounds` calls of `pass`: the figure least
// disturbed by other work on the machine.
double FastestMs(int rounds, const std::function<void(int)>& pass) {
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        // The pass is told its round number, from which the callers choose the page to show.
        pass(r);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Needs at least one round, as an empty list has no smallest element to read.
    return *std::min_element(ms.begin(), ms.end());
}

// Converts byte by byte through code page 437. Line feeds are taken out before the lookup, so they
// stay line breaks whatever the table holds for 0x0A.
QString Unicode(const u8* text, u32 length) {
    QString s;
    for (u32 i = 0; i < length; ++i) s += text[i] == 0x0A ? QChar(u'\n') : QChar(CodePageToUnicode(Cp437(), text[i]));
    return s;
}

}  // namespace

int main() {
    // Qt reads this when its application object starts, so it is set ahead of every window call. A
    // value already in the environment wins.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    InitGuideReader();
    InitHistory();
    InitEntryRender();
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "PaneBench", WinDefWindowProc, 0, 0);
    const HWND top = WinCreateWindow(HWND_DESKTOP, "PaneBench", "bench", WS_VISIBLE, 0, 0, kWidth, kHeight + 100,
                                     NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    // ShowEntry is given just an offset, so the pane, the link list and the guide have to be in
    // these globals before its first call. Presentation Manager counts y from the bottom: the pane
    // starts at 100, above the list.
    TextPaneWindow = WinCreateWindow(top, WC_MLE, nullptr,
                                     WS_VISIBLE | MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | MLS_BORDER, 0, 100,
                                     kWidth, kHeight, top, HWND_TOP, kTextPaneId, nullptr, nullptr);
    LinkListWindow = WinCreateWindow(top, WC_LISTBOX, nullptr, WS_VISIBLE, 0, 0, kWidth, 100, top, HWND_TOP,
                                     kLinkListId, nullptr, nullptr);
    auto* pane = static_cast<QPlainTextEdit*>(pmlayer::Find(TextPaneWindow)->widget.data());

    // Two pages of 62,000 bytes of text each.
    GuideBuilder g;
    g.AddLong(FullPageLines());
    std::vector<std::string> second = FullPageLines();
    // The same lines in reverse order: the text differs from the first page but has just as many
    // bytes and lines, so both pages cost about the same to show.
    std::reverse(second.begin(), second.end());
    g.AddLong(second);
    TempDir dir;
    const std::string path = dir.Write("pane.ng", g.Build());
    if (!OpenGuideFile(path.c_str(), &CurrentGuide)) return 1;
    LoadGuideHeader(CurrentGuide);
    const u32 pages[2] = {g.OffsetOf(0), g.OffsetOf(1)};

    // The same texts as QStrings, for the bare pane.
    QString texts[2];
    std::vector<u8> buffer(kTextBufferSize);
    for (int k = 0; k < 2; ++k) {
        Entry entry;
        ReadEntry(pages[k], entry);
        // The length counts one byte more than the text, hence length - 1u below. A text of 62,000
        // bytes gives 62,001, which still fits in a u16.
        const u16 length = ConvertEntryText(entry.header.itemCount, buffer.data(), EntryBody(entry), 0);
        std::printf("entry %d: %u bytes of text\n", k, length - 1u);
        texts[k] = Unicode(buffer.data(), length - 1u);
        ReleaseEntryBody(entry);
    }
    QPlainTextEdit bare;
    bare.document()->setUndoRedoEnabled(false);
    bare.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.setReadOnly(true);
    // The same scroll bars as the pane, which has both.
    bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Takes the size of the pane itself, so that both widgets paint the same area.
    bare.resize(pane->size());
    bare.show();
    // Delivers the pending show and resize events now, so that they don't fall into the first
    // timed pass.
    QApplication::processEvents();

    // repaint paints before it returns, where update would only queue the work and leave it out of
    // the measured time.
    auto showEntry = [&](int r) {
        ShowEntry(pages[r % 2]);
        pane->repaint();
    };
    auto setPlainText = [&](int r) {
        bare.setPlainText(texts[r % 2]);
        bare.repaint();
    };
    // Warm both up, then take turns so neither sees a quieter machine.
    FastestMs(4, showEntry);
    FastestMs(4, setPlainText);
    double viewer = 0, plain = 0;
    // Each side's figure is the mean of its three batch minimums: 2.0, 2.2 and 2.1 ms give 2.1 ms.
    for (int turn = 0; turn < 3; ++turn) {
        viewer += FastestMs(kRounds, showEntry);
        plain += FastestMs(kRounds, setPlainText);
    }
    viewer /= 3;
    plain /= 3;
    std::printf("show entry %.2f ms, setPlainText %.2f ms: ratio %.2f\n", viewer, plain, viewer / plain);
    // Setting the variable to anything, even to nothing, turns on the breakdown by steps.
    if (std::getenv("PANE_STEPS")) {
        // Times a single call, not the fastest of many, so these figures vary more than the ones
        // above.
        auto step = [&](const char* name, const std::function<void()>& f) {
            const auto start = std::chrono::steady_clock::now();
            f();
            std::printf("  %s %.2f ms\n", name, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        };
        for (int r = 0; r < 3; ++r) {
            // The steps of showing an entry, sent one by one. Refresh goes off first so that
            // clearing and importing paint nothing in between.
            step("disable", [&] { WinSendMsg(TextPaneWindow, MLM_DISABLEREFRESH, 0, 0); });
            // Clearing removes only what is selected, so the whole text, from 0 to its length, is
            // selected first. The query itself is not timed.
            const LONG L = LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYTEXTLENGTH, 0, 0));
            step("setsel", [&] { WinSendMsg(TextPaneWindow, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(L)); });
            step("clear", [&] { WinSendMsg(TextPaneWindow, MLM_CLEAR, 0, 0); });
            Entry entry;
            ReadEntry(pages[r % 2], entry);
            const u16 length = ConvertEntryText(entry.header.itemCount, buffer.data(), EntryBody(entry), 0);
            ReleaseEntryBody(entry);
            // The import message carries only a position and a byte count, so the pane must be
            // told of the buffer beforehand.
            WinSendMsg(TextPaneWindow, MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMULONG(kTextBufferSize));
            IPT ipt = 0;
            step("import", [&] { WinSendMsg(TextPaneWindow, MLM_IMPORT, MPFROMP(&ipt), MPFROMULONG(length)); });
            std::printf("  modified %d\n", pane->document()->isModified() ? 1 : 0);
            step("enable", [&] { WinSendMsg(TextPaneWindow, MLM_ENABLEREFRESH, 0, 0); });
            step("paint", [&] { pane->viewport()->repaint(); });
            // Nothing has changed since the last paint, so the difference between the two shows
            // what the first one spent on laying out new text.
            step("paint again", [&] { pane->viewport()->repaint(); });
        }
        // 61,999 line feeds make 62,000 empty lines, the extreme case for a widget that keeps a
        // block for each line.
        const QString feeds(61999, QLatin1Char('\n'));
        for (int r = 0; r < 2; ++r) {
            step("bare 61999 empty lines", [&] { bare.setPlainText(feeds); });
            step("bare paint", [&] { bare.repaint(); });
            step("bare back to a page", [&] { bare.setPlainText(texts[0]); });
        }
        for (int r = 0; r < 3; ++r) {
            // Fills the pane's widget directly, without the import message, to tell the widget's
            // own cost from that of the layer's import.
            step("pane setPlainText", [&] { pane->setPlainText(texts[r % 2]); });
            step("pane paint", [&] { pane->viewport()->repaint(); });
        }
        for (int r = 0; r < 3; ++r) {
            WinSendMsg(TextPaneWindow, MLM_DISABLEREFRESH, 0, 0);
            step("pane setPlainText, refresh off", [&] { pane->setPlainText(texts[r % 2]); });
            WinSendMsg(TextPaneWindow, MLM_ENABLEREFRESH, 0, 0);
            step("pane paint", [&] { pane->viewport()->repaint(); });
        }
        for (int r = 0; r < 3; ++r) {
            step("pane setPlainText", [&] { pane->setPlainText(texts[r % 2]); });
            WinSetFocus(HWND_DESKTOP, TextPaneWindow);
            step("pane paint after focus", [&] { pane->viewport()->repaint(); });
        }
        for (int r = 0; r < 3; ++r) {
            // The bare widget's counterpart to refresh off: the text is replaced while painting is
            // held back, and painted after updates are on again.
            bare.setUpdatesEnabled(false);
            step("bare setPlainText, updates off", [&] { bare.setPlainText(texts[r % 2]); });
            bare.setUpdatesEnabled(true);
            step("bare paint", [&] { bare.viewport()->repaint(); });
        }
        for (int r = 0; r < 3; ++r) {
            step("bare setPlainText", [&] { bare.setPlainText(texts[r % 2]); });
            step("bare paint", [&] { bare.viewport()->repaint(); });
            step("bare paint again", [&] { bare.viewport()->repaint(); });
        }
    }
    CloseGuide(CurrentGuide);
    return 0;
}
