// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// Reads a Windows shortcut through the shell's own IShellLink, as Explorer
// does, and writes what it points at to a file as UTF-8 lines:
// target, arguments, working folder, icon file, icon index. The target is
// read from the shortcut's item list, which holds every name in full; the
// plain path beside it is kept in the ANSI code page.
//   lnkinfo SHORTCUT.lnk OUT.txt
#include <windows.h>
#include <shlobj.h>
#include <cstdio>
#include <string>

static std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    IShellLinkW *link = nullptr;
    IPersistFile *file = nullptr;
    PIDLIST_ABSOLUTE items = nullptr;
    wchar_t target[MAX_PATH] = {}, arguments[32768] = {}, folder[MAX_PATH] = {}, icon[MAX_PATH] = {};
    int iconIndex = -1;
    const bool read = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                                 reinterpret_cast<void **>(&link)))
                      && SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))
                      && SUCCEEDED(file->Load(argv[1], STGM_READ)) && SUCCEEDED(link->GetIDList(&items))
                      && SHGetPathFromIDListW(items, target) && SUCCEEDED(link->GetArguments(arguments, 32768))
                      && SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))
                      && SUCCEEDED(link->GetIconLocation(icon, MAX_PATH, &iconIndex));
    CoTaskMemFree(items);
    if (file)
        file->Release();
    if (link)
        link->Release();
    CoUninitialize();
    if (!read)
        return 1;
    FILE *out = _wfopen(argv[2], L"wb");
    if (!out)
        return 1;
    std::fprintf(out, "%s\n%s\n%s\n%s\n%d\n", utf8(target).c_str(), utf8(arguments).c_str(), utf8(folder).c_str(),
                 utf8(icon).c_str(), iconIndex);
    return std::fclose(out) == 0 ? 0 : 1;
}
