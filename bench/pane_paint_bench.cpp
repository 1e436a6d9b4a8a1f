// Painting a full text pane offscreen: one of box, block and shade
// characters, which the pane draws itself as cells, against one of letters,
// which the font draws, the same size and font; a bare QPlainTextEdit of
// letters beside them as the baseline. The last line gives the ratio of the
// box pane to the letter pane.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.h"
#include "platform/api/pm.h"
#include "platform/core/layer.h"
#include "runtime/code_page.h"

namespace {

constexpr int kWidth = 900, kHeight = 700;
constexpr int kColumns = 140, kLines = 60;

QPlainTextEdit* boxPane = nullptr;
QPlainTextEdit* letterPane = nullptr;
QPlainTextEdit* barePane = nullptr;

// Every cell a line, block or shade character (0xB0 to 0xDF), each line
// starting one further on.
std::string BoxText() {
    std::string text;
    for (int line = 0; line < kLines; ++line) {
        for (int column = 0; column < kColumns; ++column) text += static_cast<char>(0xB0 + (line + column) % 48);
        text += '\n';
    }
    return text;
}

std::string LetterText() {
    BenchRandom rng(15);
    std::string text;
    for (int line = 0; line < kLines; ++line) {
        for (int column = 0; column < kColumns; ++column) {
            const u32 r = rng.Below(52);
            text += static_cast<char>(r < 26 ? 'a' + r : 'A' + (r - 26));
        }
        text += '\n';
    }
    return text;
}

// The text as the pane holds it: code page 437 characters, lines ending in
// line feeds.
QString AsText(const std::string& bytes) {
    QString text;
    for (char b : bytes)
        text += b == '\n' ? QChar(u'\n') : QChar(CodePageToUnicode(Cp437(), static_cast<std::uint8_t>(b)));
    return text;
}

QFont PaneFont() {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPointSize(10);
    return f;
}

// A text pane of the layer, filled as the viewer fills it: one import.
QPlainTextEdit* MakePane(HWND top, USHORT id, const std::string& bytes) {
    const HWND mle = WinCreateWindow(top, WC_MLE, nullptr,
                                     WS_VISIBLE | MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | MLS_BORDER, 0, 0, kWidth,
                                     kHeight, top, HWND_TOP, id, nullptr, nullptr);
    static std::string buffers[2];
    std::string& buffer = buffers[id % 2];
    buffer = bytes;
    buffer.push_back('\0');
    WinSendMsg(mle, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
    WinSendMsg(mle, MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMULONG(buffer.size()));
    IPT ipt = 0;
    WinSendMsg(mle, MLM_IMPORT, MPFROMP(&ipt), MPFROMULONG(buffer.size()));
    auto* pane = static_cast<QPlainTextEdit*>(pmlayer::Find(mle)->widget.data());
    pane->setFont(PaneFont());
    return pane;
}

void Paint(benchmark::State& state, QPlainTextEdit* pane) {
    QWidget* viewport = pane->viewport();
    const qreal dpr = viewport->devicePixelRatioF();
    QImage image(viewport->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    viewport->render(&image);  // lays out what is in view once
    for (auto _ : state) {
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cells"] = static_cast<double>(viewport->width()) * viewport->height() /
                              (pane->fontMetrics().horizontalAdvance(QLatin1Char('M')) *
                               static_cast<double>(pane->fontMetrics().height()));
}

void BM_PaintBoxPane(benchmark::State& state) { Paint(state, boxPane); }
void BM_PaintLetterPane(benchmark::State& state) { Paint(state, letterPane); }
void BM_PaintBareQPlainTextEditLetters(benchmark::State& state) { Paint(state, barePane); }

BENCHMARK(BM_PaintBoxPane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLetterPane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintBareQPlainTextEditLetters)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hab || !hmq) {
        std::fprintf(stderr, "pane_paint_bench: the window layer did not start\n");
        return 1;
    }
    WinRegisterClass(hab, "PaneBench", WinDefWindowProc, 0, 0);
    const HWND top = WinCreateWindow(HWND_DESKTOP, "PaneBench", "", WS_VISIBLE, 0, 0, kWidth, kHeight, NULLHANDLE,
                                     HWND_TOP, 1, nullptr, nullptr);
    boxPane = MakePane(top, 4001, BoxText());
    letterPane = MakePane(top, 4002, LetterText());
    auto bare = std::make_unique<QPlainTextEdit>();
    bare->setReadOnly(true);
    bare->setLineWrapMode(QPlainTextEdit::NoWrap);
    bare->setFont(PaneFont());
    bare->setPlainText(AsText(LetterText()));
    bare->resize(kWidth, kHeight);
    bare->show();
    barePane = bare.get();
    QApplication::processEvents();

    PassTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double box = reporter.SecondsPerPass("BM_PaintBoxPane");
    const double letters = reporter.SecondsPerPass("BM_PaintLetterPane");
    const double bareLetters = reporter.SecondsPerPass("BM_PaintBareQPlainTextEditLetters");
    if (box > 0 && letters > 0)
        std::printf("box pane %.0f us, letter pane %.0f us (bare QPlainTextEdit %.0f us): box / letters %.2f\n",
                    box * 1e6, letters * 1e6, bareLetters * 1e6, box / letters);
    barePane = nullptr;
    bare.reset();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    benchmark::Shutdown();
    return 0;
}
