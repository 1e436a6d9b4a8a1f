// Starting Qt without letting it abort, and ending quietly when the X
// connection breaks while the program runs.
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <atomic>
#include <string>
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

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt cannot start (no platform plugin could reach its display): it
    // would abort after this message.
    if (type == QtFatalMsg) EndQuietly();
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

void WatchDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    ExitOnXConnectionLoss(x11->display());
    g_watched = x11->connection();
    g_previous = qInstallMessageHandler(EndIfDisplayLost);
}

}  // namespace

QApplication* StartQtApplication(int& argc, char** argv) {
    std::vector<HeldMessage> held;
    g_held = &held;
    const QtMessageHandler before = qInstallMessageHandler(HoldWhileStarting);
    auto* app = new QApplication(argc, argv);
    qInstallMessageHandler(before);
    g_held = nullptr;
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
    WatchDisplay();
    return app;
}

void StopWatchingDisplay() {
    if (!g_watched.exchange(nullptr)) return;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

}  // namespace pmlayer
