// The frame window: title bar, action bar (FID_MENU), icon, sizing border,
// accelerator table and the client window (FID_CLIENT).
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

// Builds a top-level window on QMainWindow with an optional client window inside it, and passes
// what happens to the frame on to that client. WinCreateStdWindow registers the record first, then
// attaches the widget, loads the resources, fixes the geometry, creates the client and at last
// sends it WM_SIZE; a resource or client that cannot be had destroys the frame again. Afterwards
// FrameWidget turns close and drop events into posted messages, and FrameProc hands commands and
// notifications to the client. A drop travels as a heap block that the receiver gives back through
// DrgFreeDropInfo.
class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(HWND hwnd) : hwnd_(hwnd) {}

protected:
    // The title bar's close button asks the client; the program decides.
    void closeEvent(QCloseEvent* event) override {
        // Ignored in every case, so Qt does not hide the window by itself; it stays until the
        // program acts on WM_CLOSE. Without a live client the message goes to the frame.
        event->ignore();
        Window* w = Find(hwnd_);
        if (!w) return;
        PostToWindow(Find(w->client) ? w->client : hwnd_, WM_CLOSE, 0, 0);
    }

    void resizeEvent(QResizeEvent* event) override {
        QMainWindow::resizeEvent(event);
        if (Window* w = Find(hwnd_)) {
            w->cx = event->size().width();
            w->cy = event->size().height();
        }
    }

    // Anything is taken, so that the program can say why it refuses what
    // it cannot open.
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        event->acceptProposedAction();
        Window* w = Find(hwnd_);
        if (!w) return;
        // Posted: the drop's source is done with before the program acts
        // (and perhaps shows a message box).
        DROPINFO* info = MakeDropInfo(*event->mimeData());
        // A posted block belongs to the receiver, who frees it with DrgFreeDropInfo. If posting
        // fails nobody else will get it, so it is freed here.
        if (!WinPostMsg(Find(w->client) ? w->client : hwnd_, DM_DROP, MPFROMP(info), 0)) DrgFreeDropInfo(info);
    }

private:
    static char* Copy(const QByteArray& bytes) {
        char* out = new char[static_cast<std::size_t>(bytes.size()) + 1];
        std::memcpy(out, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        out[bytes.size()] = 0;
        return out;
    }

    // Cut to 200 bytes, between characters.
    static char* CopyCut(const QString& text) {
        QByteArray bytes = text.toUtf8();
        if (bytes.size() > 200) {
            // Steps back while the first byte to be dropped is a UTF-8 continuation byte. With a
            // two-byte character at offsets 199 and 200, end moves from 200 to 199 and the whole
            // character goes.
            qsizetype end = 200;
            while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
            bytes.truncate(end);
        }
        return Copy(bytes);
    }

    // Sorts the dropped URLs into local files, each listed by name, and others, which are counted
    // but of which only the first is described. Two local files and three web addresses give
    // cFiles 2, cOther 3 and the first address in pszOther. Plain text is used only when there are
    // no URLs at all, and then counts as one other item.
    static DROPINFO* MakeDropInfo(const QMimeData& data) {
        auto* info = new DROPINFO{};
        std::vector<QByteArray> files;
        QString other;
        for (const QUrl& url : data.urls()) {
            if (url.isLocalFile()) {
                files.push_back(QFile::encodeName(url.toLocalFile()));
            } else {
                if (info->cOther == 0) other = url.toDisplayString();
                ++info->cOther;
            }
        }
        if (data.urls().isEmpty() && data.hasText()) {
            info->cOther = 1;
            other = data.text();
        }
        // One entry more than there are files, so the list also ends in a null pointer and is a
        // valid array when no file was dropped.
        auto** names = new const char*[files.size() + 1];
        for (std::size_t i = 0; i < files.size(); ++i) names[i] = Copy(files[i]);
        names[files.size()] = nullptr;
        info->cFiles = static_cast<ULONG>(files.size());
        info->apszFiles = names;
        info->pszOther = CopyCut(other);
        return info;
    }


    HWND hwnd_;
};

Qt::WindowFlags FrameFlags(ULONG fcf) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (fcf & FCF_TITLEBAR) flags |= Qt::WindowTitleHint;
    if (fcf & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (fcf & FCF_MINBUTTON) flags |= Qt::WindowMinimizeButtonHint;
    if (fcf & FCF_MAXBUTTON) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The shell's choice for a new main window: most of the screen, centred.
QRect ShellPosition() {
    QRect avail(QPoint(0, 0), DesktopSize());
    if (QScreen* s = QGuiApplication::primaryScreen()) avail = s->availableGeometry();
    // Three quarters of the available area, but at least 640 by 480 and no more than the area
    // itself. An area of 1920 by 1040 gives 1440 by 780, placed 240 from its left and 130 from its
    // top; one only 600 wide gives the full 600.
    const int w = std::min(avail.width(), std::max(640, avail.width() * 3 / 4));
    const int h = std::min(avail.height(), std::max(480, avail.height() * 3 / 4));
    return QRect(avail.left() + (avail.width() - w) / 2, avail.top() + (avail.height() - h) / 2, w, h);
}

void Fail(HWND frame) { WinDestroyWindow(frame); }

// The client tells the smallest size its area may have; the window around
// it (the action bar and the frame's borders added) is then never made
// smaller, neither by the user nor by the shell.
void LimitClientSize(HWND client) {
    // Zeroed first, so a client that does not fill it in sets no minimum.
    TRACKINFO track{};
    WinSendMsg(client, WM_QUERYTRACKINFO, 0, MPFROMP(&track));
    // Looked up only after the message, since the client's handler runs program code and may have
    // destroyed the window.
    Window* c = Find(client);
    if (!c || !c->widget) return;
    const auto limit = [](LONG v) { return static_cast<int>(std::clamp<LONG>(v, 0, 0x7FFF)); };
    c->widget->setMinimumSize(limit(track.ptlMinTrackSize.x), limit(track.ptlMinTrackSize.y));
}

}  // namespace

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
        // What reaches the frame from its parts belongs to the client.
        case WM_COMMAND:
        case WM_HELP:
        case WM_CONTROL:
        case WM_MENUSELECT:
        case WM_INITMENU:
        case WM_CLOSE:
            if (Find(w->client)) return WinSendMsg(w->client, msg, mp1, mp2);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pmlayer

using namespace pmlayer;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, ULONG* pflCreateFlags,
                        PCSZ pszClientClass, PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod,
                        ULONG idResources, HWND* phwndClient) {
    if (phwndClient) *phwndClient = NULLHANDLE;
    if (!LayerStarted()) return NULLHANDLE;
    // The parent given is only checked for being a live window or the desktop; the record below is
    // made a child of the desktop either way.
    if (hwndParent != HWND_DESKTOP && !Find(hwndParent)) return NULLHANDLE;
    const ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;

    auto record = std::make_unique<Window>();
    record->kind = Kind::Frame;
    record->className = WC_FRAME;
    record->proc = FrameProc;
    record->parent = HWND_DESKTOP;
    record->style = flStyle;
    // The frame's id is its resource id, as the help table names the window.
    record->id = static_cast<USHORT>(idResources);
    record->text = SafeString(pszTitle);
    record->managedGeometry = true;
    const HWND frame = AddWindow(std::move(record));
    if (!frame) return NULLHANDLE;
    Window* w = Find(frame);
    auto* widget = new FrameWidget(frame);
    widget->setWindowFlags(FrameFlags(fcf));
    widget->setWindowTitle(ToQString(w->text));
    AttachWidget(*w, widget);

    if (fcf & FCF_MENU) {
        // From here on the frame is registered and has its widget, so a failure must destroy it
        // before returning.
        if (!WinLoadMenu(frame, hmod, idResources)) return Fail(frame), NULLHANDLE;
    }
    if (fcf & FCF_ACCELTABLE) {
        const HACCEL accel = WinLoadAccelTable(1, hmod, idResources);
        if (!accel) return Fail(frame), NULLHANDLE;
        w = Find(frame);
        w->accel = accel;
    }
    if (fcf & FCF_ICON) {
        const IconTemplate* icon = FindIconTemplate(hmod, idResources);
        if (!icon) return Fail(frame), NULLHANDLE;
        widget->setWindowIcon(QIcon(IconPixmap(*icon)));
    }

    QRect geometry = (fcf & FCF_SHELLPOSITION) ? ShellPosition() : QRect(0, 0, 1, 1);
    widget->setGeometry(geometry);
    w = Find(frame);
    w->cx = geometry.width();
    w->cy = geometry.height();
    w->x = geometry.left();
    // Window positions count up from the bottom of the desktop, Qt's down from the top. On a
    // desktop 1080 high, a frame with top 130 and height 780 has bottom() 909, which gives y 170.
    w->y = DesktopSize().height() - geometry.bottom() - 1;
    if (!(fcf & FCF_SIZEBORDER)) widget->setFixedSize(geometry.size());

    if (pszClientClass && *pszClientClass) {
        int barHeight = 0;
        // QMainWindow::menuBar() makes an empty bar when there is none, so its height counts only
        // if a menu was asked for.
        if (QMenuBar* bar = widget->menuBar(); bar && (fcf & FCF_MENU)) barHeight = bar->sizeHint().height();
        // The client is created at its final size, so WM_CREATE sees it.
        const HWND client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle, 0, 0,
                                            geometry.width(), std::max(0, geometry.height() - barHeight),
                                            frame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
        // WM_CREATE has run program code by now, which may have destroyed the frame; then there is
        // nothing left to undo.
        w = Find(frame);
        if (!w) return NULLHANDLE;
        if (!client) return Fail(frame), NULLHANDLE;
        w->client = client;
        Window* c = Find(client);
        c->managedGeometry = true;
        if (c->widget) widget->setCentralWidget(c->widget);
        if (phwndClient) *phwndClient = client;
        // Done before the frame is shown, so that the first layout already keeps to the minimum.
        LimitClientSize(client);
    }
    w = Find(frame);
    if (!w) return NULLHANDLE;
    if (flStyle & WS_VISIBLE) widget->show();
    // The shell has sized the frame: the client hears of its size.
    if (Window* c = Find(w->client)) {
        // A visible client has been laid out and its real size counts; otherwise the size it was
        // created with stands.
        const QSize actual = c->widget && c->widget->isVisible() ? c->widget->size() : QSize(c->cx, c->cy);
        const LONG oldCy = c->cy;
        c->cx = actual.width();
        c->cy = actual.height();
        // Children are placed from the bottom edge, so only a new height moves them within the
        // widget.
        if (oldCy != c->cy) PlaceChildren(*c);
        WinSendMsg(c->hwnd, WM_SIZE, MPFROM2SHORT(0, 0),
                   MPFROM2SHORT(static_cast<USHORT>(c->cx), static_cast<USHORT>(c->cy)));
    }
    return frame;
}

BOOL WinAcceptDrops(HWND hwnd, BOOL fAccept) {
    Window* w = Find(hwnd);
    if (!w || !w->widget) return FALSE;
    w->widget->setAcceptDrops(fAccept != FALSE);
    return TRUE;
}

void DrgFreeDropInfo(DROPINFO* info) {
    if (!info) return;
    // Takes apart what MakeDropInfo built: each name, the list, the description and the block,
    // with the array form of delete wherever new[] was used. A null info is accepted.
    for (ULONG i = 0; info->apszFiles && i < info->cFiles; ++i) delete[] info->apszFiles[i];
    delete[] info->apszFiles;
    delete[] info->pszOther;
    delete info;
}
