#pragma once
// The widget of the text pane (mle.cpp makes it): a QPlainTextEdit that
// keeps Tab while it is read-only, and that can show its lines as choices
// (MLM_SETCHOICELINES): a bar across the cursor line, and a double click on
// a line tells the owner (MLN_CHOOSELINE).
#include <QColor>
#include <QPlainTextEdit>

#include "platform/api/pm.h"

namespace pmlayer {

QPlainTextEdit* NewPaneWidget(HWND hwnd, QWidget* parent);

// MLM_SETCHOICELINES (reply: the state before) and MLM_QUERYCHOICELINES.
MRESULT SetChoiceLines(QPlainTextEdit& pane, bool on);
MRESULT QueryChoiceLines(const QPlainTextEdit& pane);

// MLM_MARKMATCHES and MLM_QUERYMARKS.
MRESULT MarkMatches(QPlainTextEdit& pane, const QString& needle, bool caseSensitive);
MRESULT QueryMark(const QPlainTextEdit& pane, LONG index, IPT* start);

// The colour of the marks over a pane of that background and text, beside
// a selection of `highlight`: paler than the selection, apart from the
// background, and with the text on it still readable.
QColor MatchMarkColour(const QColor& base, const QColor& text, const QColor& highlight);

}  // namespace pmlayer
