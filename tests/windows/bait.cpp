// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// A bait DLL: whatever name it is copied under, if a program ever loads it,
// it leaves an empty file beside itself named after itself plus ".loaded"
// (bait.dll.loaded). The checks plant it where no program of ours should
// look and then look for that file.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        static wchar_t path[32768];
        const DWORD length = GetModuleFileNameW(self, path, 32768 - 8);
        if (length > 0 && length < 32768 - 8) {
            lstrcpyW(path + length, L".loaded");
            CloseHandle(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        }
    }
    return TRUE;
}
