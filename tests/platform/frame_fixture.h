#pragma once
// A main frame like the program's: title bar, action bar, accelerators,
// icon and a client window of class Recorder.
#include "layer_fixture.h"
#include "test_resources.h"

class FrameTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        RegisterTestResources();
        ULONG flags = 0xCC3F;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kRecorderClass, "Tomelens",
                                    WS_VISIBLE, NULLHANDLE, kMainResources, &client_);
        ASSERT_NE(frame_, NULLHANDLE);
        ASSERT_NE(client_, NULLHANDLE);
        menu_ = WinWindowFromID(frame_, FID_MENU);
        ASSERT_NE(menu_, NULLHANDLE);
        Pump();
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    HWND menu_ = NULLHANDLE;
};
