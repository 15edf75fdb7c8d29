#pragma once

#include "ui/MainWindow.h"

#include <utility>

// While a hold is alive the unit's messages wait in the inbox: during an
// applied message (also while its error box is on screen), a pause of the
// protocol or an upload. When the last hold ends, the waiting messages are
// applied in arrival order: by the drain under way, if the hold ended inside
// one, or else by a new one.
class MainWindow::IncomingHold {
public:
    explicit IncomingHold(MainWindow& window) : m_window(window) { ++m_window.m_incomingHolds; }
    ~IncomingHold()
    {
        if (--m_window.m_incomingHolds == 0 && !m_window.m_draining)
            m_window.WakeIncoming();
    }
    IncomingHold(const IncomingHold&) = delete;
    IncomingHold& operator=(const IncomingHold&) = delete;

private:
    MainWindow& m_window;
};

// Marks a drain under way for the holds that end inside it.
class MainWindow::DrainUnderWay {
public:
    explicit DrainUnderWay(MainWindow& window) : m_window(window), m_before(std::exchange(window.m_draining, true)) {}
    ~DrainUnderWay() { m_window.m_draining = m_before; }
    DrainUnderWay(const DrainUnderWay&) = delete;
    DrainUnderWay& operator=(const DrainUnderWay&) = delete;

private:
    MainWindow& m_window;
    bool m_before;
};

class MainWindow::PanelBurst {
public:
    explicit PanelBurst(MainWindow& window) : m_window(window), m_outer(!window.m_inPanelBurst)
    {
        m_window.m_inPanelBurst = true;
    }
    ~PanelBurst()
    {
        if (!m_outer)
            return;
        m_window.m_inPanelBurst = false;
        if (!m_window.DeferPanelWhileDownloading())
            m_window.ShowDuePanel();
    }
    PanelBurst(const PanelBurst&) = delete;
    PanelBurst& operator=(const PanelBurst&) = delete;

private:
    MainWindow& m_window;
    bool m_outer;
};
