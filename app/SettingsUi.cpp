// MainWindow's settings file: the remembered MIDI ports.
#include "app/ConfigFile.h"
#include "app/Texts.h"
#include "files/FileChooserUi.h"
#include "files/SafeFile.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <wx/menu.h>


bool MainWindow::ReadConfig()
{
    // Only a regular file is read, and without blocking: a FIFO or a device
    // in its place must not hang the start.
    const std::optional<std::string> text = vela::readConfigText(vela::ToFsPath(m_configPath));
    if (!text)
        return false;

    const vela::PortChoice choice = vela::parseConfig(*text, m_outputPortNames, m_inputPortNames);
    m_outputPort = choice.output;
    m_inputPort = choice.input;

    if (m_outputPort >= 0)
        m_outputPortMenu->Check(ID_OUTPUT_PORT_BASE + m_outputPort, true);
    else if (m_outputPortCount > 0)
        ShowError(vela::text::kSetMidiOut);
    if (m_inputPort >= 0)
        m_inputPortMenu->Check(ID_INPUT_PORT_BASE + m_inputPort, true);
    else if (m_inputPortCount > 0)
        ShowError(vela::text::kSetMidiIn);
    return true;
}

bool MainWindow::WriteConfig()
{
    // Written whole or not at all: a failure never leaves a broken file where
    // a good one stood.
    const std::string text = vela::formatConfig(m_outputPortNames.at(static_cast<std::size_t>(m_outputPort)),
                                                m_inputPortNames.at(static_cast<std::size_t>(m_inputPort)));
    return vela::writeFileSafely(vela::ToFsPath(m_configPath), text);
}
