#pragma once
// Inside the layer: the system clipboard, for the controls that copy to it.
#include <QString>

namespace pmlayer {

// Puts `text` on the system clipboard as Unicode text, replacing what was there.
void PutClipboardText(const QString& text);
// The clipboard's text; empty when it holds none.
QString ClipboardText();

}  // namespace pmlayer
