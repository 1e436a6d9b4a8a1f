#pragma once
// Inside the layer: a logical-font request (FATTRS) as a Qt font, and a Qt
// font as a request. The text pane's MLM_SETFONT and MLM_QUERYFONT and the
// logical fonts of presentation spaces go through here.
#include <QFont>

#include "platform/api/pm.h"

namespace pmlayer {

// The font a request asks for. A request with a public font's match number
// and face name gets exactly that font; any other gets the face name (when
// given) at the pixel height nearest to lMaxBaselineExt, starting from
// `current`, and one that describes `current` keeps it. Italic, bold,
// underscore and strikeout follow fsSelection in every case.
QFont FontFromAttrs(const FATTRS& attrs, const QFont& current);

// The request that describes `font`, with the public font's match number
// when it is one.
FATTRS AttrsOfFont(const QFont& font);

// A copy of the caller's request, as much of it as its usRecordLength
// says it holds (never more than a FATTRS); the rest is zero.
FATTRS AttrsFromRecord(const FATTRS& in);

// A released presentation space takes its logical fonts with it.
void ForgetSpaceFonts(HPS hps);

}  // namespace pmlayer
