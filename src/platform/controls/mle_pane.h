#pragma once
// The widget of the text pane (mle.cpp makes it): a QPlainTextEdit that
// keeps Tab while it is read-only, and that can show its lines as choices
// (MLM_SETCHOICELINES): a bar across the cursor line, and a double click on
// a line tells the owner (MLN_CHOOSELINE).
#include <QPlainTextEdit>

#include "platform/api/pm.h"

namespace pmlayer {

QPlainTextEdit* NewPaneWidget(HWND hwnd, QWidget* parent);

// MLM_SETCHOICELINES (reply: the state before) and MLM_QUERYCHOICELINES.
MRESULT SetChoiceLines(QPlainTextEdit& pane, bool on);
MRESULT QueryChoiceLines(const QPlainTextEdit& pane);

}  // namespace pmlayer
