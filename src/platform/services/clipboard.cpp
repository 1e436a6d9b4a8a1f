// The system clipboard. Text goes on it as Unicode (on X11 the program owns
// the CLIPBOARD selection from then on); what the program holds in code page
// 437 is converted by the control that copies.
#include "platform/services/clipboard.h"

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
