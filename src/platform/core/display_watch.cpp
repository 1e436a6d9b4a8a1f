// Starting Qt without letting it abort, on the platforms the probe chose,
// and ending quietly when the X or Wayland connection breaks while the
// program runs.
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/display.h"

namespace pmlayer {

namespace {

// A message Qt gave while it started.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::vector<HeldMessage>* g_held = nullptr;

// Qt's Wayland client, finding the compositor gone (or the connection in
// error), warns with these words and exits with code 1; Qt 6.4 offers no
// way to ask the connection itself.
bool LostCompositor(QtMsgType type, const QString& text) {
    return type == QtWarningMsg && text.startsWith(QLatin1String("The Wayland connection "));
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt cannot start (no platform plugin could reach its display): it
    // would abort after this message.
    if (type == QtFatalMsg || LostCompositor(type, text)) EndQuietly();
    if (g_held)
        g_held->push_back({type, context.category ? context.category : "", text});
}

// Qt, finding the X connection broken, warns and exits with code 1.
std::atomic<xcb_connection_t*> g_watched{nullptr};
QtMessageHandler g_previous = nullptr;

void EndIfDisplayLost(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (xcb_connection_t* connection = g_watched.load(); connection && xcb_connection_has_error(connection))
        EndQuietly();
    if (g_previous) g_previous(type, context, text);
}

bool g_watchingWayland = false;

void EndIfCompositorLost(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (LostCompositor(type, text)) EndQuietly();
    if (g_previous) g_previous(type, context, text);
}

void WatchDisplay() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        g_watchingWayland = true;
        g_previous = qInstallMessageHandler(EndIfCompositorLost);
        return;
    }
    if (platform != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    ExitOnXConnectionLoss(x11->display());
    g_watched = x11->connection();
    g_previous = qInstallMessageHandler(EndIfDisplayLost);
}

// Qt keeps argc and argv for the application's life: the program's words
// with -platform and the probe's choice after the program's name.
struct PlatformArguments {
    std::vector<std::string> words;
    std::vector<char*> argv;
    int argc = 0;
};

PlatformArguments g_arguments;

// The argc for Qt to keep; argv then points to the words that go with it.
int& WithPlatformArgument(int& argc, char**& argv) {
    const std::string& chosen = ChosenPlatforms();
    if (chosen.empty()) return argc;
    PlatformArguments& a = g_arguments;
    a.words.assign(argv, argv + argc);
    a.words.insert(a.words.begin() + (argc > 0 ? 1 : 0), {"-platform", chosen});
    a.argv.clear();
    for (std::string& w : a.words) a.argv.push_back(w.data());
    a.argv.push_back(nullptr);
    a.argc = static_cast<int>(a.words.size());
    argv = a.argv.data();
    return a.argc;
}

}  // namespace

QApplication* StartQtApplication(int& argc, char** argv) {
    int& qtArgc = WithPlatformArgument(argc, argv);
    std::vector<HeldMessage> held;
    g_held = &held;
    const QtMessageHandler before = qInstallMessageHandler(HoldWhileStarting);
    auto* app = new QApplication(qtArgc, argv);
    qInstallMessageHandler(before);
    g_held = nullptr;
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
    // The desktop entry of the program's windows: Wayland's app id (and the
    // taskbar's match) names it.
    QGuiApplication::setDesktopFileName(QStringLiteral(TOMELENS_APP_ID));
    WatchDisplay();
    return app;
}

void StopWatchingDisplay() {
    const bool wayland = std::exchange(g_watchingWayland, false);
    if (!g_watched.exchange(nullptr) && !wayland) return;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

}  // namespace pmlayer
