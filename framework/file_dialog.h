// The system's file dialogs as the framework's document commands use them.
#pragma once

#include <windows.h>

#include <string>

class CDocTemplate;

namespace framework {

// Asks for a file name with the open (bOpenFileDialog) or the save dialog, titled with string nIDSTitle,
// filtered by the template's file type and "All Files (*.*)". fileName is proposed and receives the
// choice; returns FALSE when the user cancels, and also, after the framework's "Command failed." message,
// when the system's dialogs cannot be loaded.
BOOL PromptFileName(std::wstring& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                    CDocTemplate* pTemplate);

}  // namespace framework
