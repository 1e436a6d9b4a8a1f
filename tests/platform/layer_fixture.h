#pragma once
// A started layer for each test, a recording window class, and helpers that
// let Qt and the message queue run.
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/api/pm.h"

struct Recorded {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// Every message that reaches a window of class "Recorder" (sent or dispatched).
std::vector<Recorded>& RecordedMessages();
// Messages of one number, in order.
std::vector<Recorded> RecordedOf(ULONG msg);
inline constexpr PCSZ kRecorderClass = "Recorder";

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A top-level window of class Recorder, shown, with the given size.
    HWND MakeTopWindow(LONG cx, LONG cy);
    // After a Pump: the commands that reached Recorder windows, in order.
    std::vector<USHORT> Commands();
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
};

// Lets Qt handle what is pending and dispatches every queued message.
void Pump();
// Dispatches queued messages until one of `msg` has been recorded, or gives up.
bool PumpUntilRecorded(ULONG msg, int rounds = 50);
QWidget* WidgetOf(HWND hwnd);
// Imports `bytes` into the text pane `mle` at `at` in `format`, through
// `buffer` (which must live as long as the pane may read it).
void ImportIntoPane(HWND mle, std::vector<char>& buffer, std::string_view bytes, IPT at = 0,
                    ULONG format = MLFIE_NOTRANS);
