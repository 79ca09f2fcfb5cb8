// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// Runs a program in a real console and reads back what the console shows, as
// a user would see it. Started in a console of its own (CREATE_NEW_CONSOLE),
// it sets the console's output code page, runs the program with the
// console as its standard output and error, waits for it, and writes the
// screen's rows as UTF-8 lines to a file, each without its trailing blanks.
//   consolescreen CODEPAGE OUT.txt PROGRAM [ARGUMENT...]
// Exit status: the program's, or 100 and more when this could not run it.
#include <windows.h>
#include <cstdio>
#include <string>

// One argument as the C runtime's command-line parser reads it back.
static std::wstring quoted(const std::wstring &argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring text = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L'"';
}

static std::string utf8(const wchar_t *text, int length)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc < 4)
        return 100;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherited, OPEN_EXISTING, 0, nullptr);
    HANDLE keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE || keyboard == INVALID_HANDLE_VALUE)
        return 101;
    const UINT codePage = UINT(_wtoi(argv[1]));
    if (!SetConsoleOutputCP(codePage) || !SetConsoleCP(codePage))
        return 102;

    // Room for the longest answer, from a clean screen.
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info))
        return 103;
    const SHORT width = info.dwSize.X;
    SetConsoleScreenBufferSize(screen, COORD{width, 9999});
    if (!GetConsoleScreenBufferInfo(screen, &info))
        return 103;
    DWORD done = 0;
    FillConsoleOutputCharacterW(screen, L' ', DWORD(info.dwSize.X) * DWORD(info.dwSize.Y), COORD{0, 0}, &done);
    SetConsoleCursorPosition(screen, COORD{0, 0});

    std::wstring line;
    for (int i = 3; i < argc; ++i)
        line += (i > 3 ? L" " : L"") + quoted(argv[i]);
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = keyboard;
    start.hStdOutput = screen;
    start.hStdError = screen;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(argv[3], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process))
        return 104;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 104;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    if (!GetConsoleScreenBufferInfo(screen, &info))
        return 103;
    std::wstring shown;
    std::wstring row(size_t(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        if (!ReadConsoleOutputCharacterW(screen, row.data(), DWORD(row.size()), COORD{0, y}, &read))
            return 106;
        size_t length = read;
        while (length > 0 && row[length - 1] == L' ')
            --length;
        // A character outside the BMP wrapped at the row's end keeps its
        // two halves together.
        if (!shown.empty() && shown.back() == L'\n' && shown.size() > 1 && IS_HIGH_SURROGATE(shown[shown.size() - 2])
            && length > 0 && IS_LOW_SURROGATE(row[0]))
            shown.pop_back();
        shown.append(row, 0, length);
        shown += L'\n';
    }
    FILE *out = _wfopen(argv[2], L"wb");
    if (!out)
        return 105;
    const std::string bytes = utf8(shown.data(), int(shown.size()));
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    return std::fclose(out) == 0 ? int(status) : 105;
}
