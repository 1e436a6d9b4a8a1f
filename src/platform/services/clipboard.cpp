// The system clipboard. Text goes on it as Unicode (on X11 the program owns
// the CLIPBOARD selection from then on); what the program holds in code page
// 437 is converted by the control that copies.
#include "platform/services/clipboard.h"

#include "platform/api/pm.h"

#include <QApplication>
#include <QClipboard>

namespace pmlayer {

void PutClipboardText(const QString& text) {
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(text, QClipboard::Clipboard);
}

QString ClipboardText() {
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
}

}  // namespace pmlayer

using namespace pmlayer;

BOOL WinSetClipboardTextUtf8(HAB, const char* utf8, ULONG fl) {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard || !utf8) return FALSE;
    const QString text = QString::fromUtf8(utf8);
    clipboard->setText(text, QClipboard::Clipboard);
    if ((fl & CLIPF_PRIMARY) && clipboard->supportsSelection()) clipboard->setText(text, QClipboard::Selection);
    return TRUE;
}
