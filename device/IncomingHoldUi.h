#pragma once

#include "ui/MainWindow.h"

// While a hold is alive the unit's messages wait in the inbox: during an
// applied message (also while its error box is on screen), a pause of the
// protocol or an upload. When the last hold ends, the waiting messages are
// applied in arrival order.
class MainWindow::IncomingHold {
public:
    explicit IncomingHold(MainWindow& window) : m_window(window) { ++m_window.m_incomingHolds; }
    ~IncomingHold()
    {
        if (--m_window.m_incomingHolds == 0)
            m_window.WakeIncoming();
    }
    IncomingHold(const IncomingHold&) = delete;
    IncomingHold& operator=(const IncomingHold&) = delete;

private:
    MainWindow& m_window;
};
