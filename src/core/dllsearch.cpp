// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "dllsearch.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Dll {

void searchOnlyProgramFolderAndSystem()
{
#ifdef Q_OS_WIN
    // Qt loads its plugins by their full paths, and their own DLLs are the
    // program's neighbours or already loaded, so nothing of ours is lost.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Loads that still ask for the standard search order (with
    // LOAD_WITH_ALTERED_SEARCH_PATH) then skip the current folder too.
    SetDllDirectoryW(L"");
#endif
}

} // namespace Dll
