// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// What only the Windows build has: the resources and header flags in the two
// program files, COM set up for the GUI thread, and the error box's title
// from a Windows file name. Runs with the real Windows platform plugin.

#include "application.h"
#include "chinesefont.h"

#include <QFile>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QTest>

#include <windows.h>
#include <ole2.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray resource(HMODULE module, const wchar_t *name, const wchar_t *type)
{
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto *data = static_cast<const char *>(loaded ? LockResource(loaded) : nullptr);
    return data ? QByteArray(data, qsizetype(SizeofResource(module, found))) : QByteArray();
}

// Asks every visible top-level window of the process to close, as its
// title bar's button does; false when it has none.
bool closeWindowsOf(DWORD process)
{
    struct Search
    {
        DWORD process;
        bool found = false;
        static BOOL CALLBACK visit(HWND window, LPARAM self)
        {
            auto *search = reinterpret_cast<Search *>(self);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == search->process && IsWindowVisible(window)) {
                PostMessageW(window, WM_CLOSE, 0, 0);
                search->found = true;
            }
            return TRUE;
        }
    } search{process};
    EnumWindows(&Search::visit, LPARAM(&search));
    return search.found;
}

// GRPICONDIR and GRPICONDIRENTRY, as stored in an icon group resource.
#pragma pack(push, 2)
struct IconGroupEntry
{
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct IconGroup
{
    WORD reserved, type, count;
};
#pragma pack(pop)

} // namespace

class TestWindowsPlatform final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainIcon_data();
    void mainIcon();
    void manifest_data();
    void manifest();
    void versionRecord_data();
    void versionRecord();
    void terminalServerAware_data();
    void terminalServerAware();
    void platformVariableLeftInTheEnvironment();
    void oleOnTheGuiThread();
    void chineseFace();
    void errorBoxTitle_data();
    void errorBoxTitle();

private:
    // One row per program file: the window and the command.
    void addProgramRows();

    const QString m_program = QStringLiteral(TIRMUNA_PROGRAM_PATH);
    const QString m_query = QStringLiteral(TIRMUNA_QUERY_PATH);
    QHash<QString, HMODULE> m_modules;
};

void TestWindowsPlatform::initTestCase()
{
    for (const QString &program : {m_program, m_query}) {
        HMODULE module = LoadLibraryExW(reinterpret_cast<const wchar_t *>(program.utf16()), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        QVERIFY2(module, qPrintable(program));
        m_modules.insert(program, module);
    }
}

void TestWindowsPlatform::cleanupTestCase()
{
    for (HMODULE module : std::as_const(m_modules))
        FreeLibrary(module);
}

void TestWindowsPlatform::addProgramRows()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("Tirmuna.exe") << m_program;
    QTest::newRow("tirmuna-query.exe") << m_query;
}

void TestWindowsPlatform::mainIcon_data()
{
    addProgramRows();
}

void TestWindowsPlatform::mainIcon()
{
    QFETCH(QString, program);
    HMODULE module = m_modules.value(program);
    // Explorer shows the first icon group; it must be MAINICON, with a
    // 32 x 32 image among its sizes.
    const QByteArray group = resource(module, L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    QVERIFY(qsizetype(sizeof(IconGroup)) <= group.size());
    const auto *header = reinterpret_cast<const IconGroup *>(group.constData());
    QCOMPARE(header->type, WORD(1));
    QVERIFY(header->count > 0);
    QCOMPARE(group.size(), qsizetype(sizeof(IconGroup) + header->count * sizeof(IconGroupEntry)));
    const auto *entries = reinterpret_cast<const IconGroupEntry *>(header + 1);
    bool has32 = false;
    for (int i = 0; i < header->count; ++i) {
        has32 = has32 || (entries[i].width == 32 && entries[i].height == 32);
        QVERIFY(!resource(module, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3)).isEmpty()); // RT_ICON
    }
    QVERIFY(has32);

    struct FirstGroup
    {
        QString name;
        static BOOL CALLBACK take(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR self)
        {
            auto *first = reinterpret_cast<FirstGroup *>(self);
            first->name = IS_INTRESOURCE(name) ? u"#%1"_s.arg(quintptr(name)) : QString::fromWCharArray(name);
            return FALSE;
        }
    } first;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), &FirstGroup::take, LONG_PTR(&first));
    QCOMPARE(first.name, u"MAINICON"_s);
}

void TestWindowsPlatform::manifest_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("commonControls");
    // The window draws themed controls; the command has none.
    QTest::newRow("Tirmuna.exe") << m_program << true;
    QTest::newRow("tirmuna-query.exe") << m_query << false;
}

void TestWindowsPlatform::manifest()
{
    QFETCH(QString, program);
    QFETCH(bool, commonControls);
    const QByteArray manifest = resource(m_modules.value(program), MAKEINTRESOURCEW(1),
                                         MAKEINTRESOURCEW(24)); // RT_MANIFEST
    QCOMPARE(manifest.contains(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"), commonControls);
    QVERIFY(manifest.contains(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"));
    // Windows 10's own behaviour, not that of the oldest version it emulates.
    QVERIFY(manifest.contains(R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)"));
}

void TestWindowsPlatform::versionRecord_data()
{
    addProgramRows();
}

void TestWindowsPlatform::versionRecord()
{
    QFETCH(QString, program);
    const auto *path = reinterpret_cast<const wchar_t *>(program.utf16());
    QByteArray record(qsizetype(GetFileVersionInfoSizeW(path, nullptr)), '\0');
    QVERIFY(!record.isEmpty());
    QVERIFY(GetFileVersionInfoW(path, 0, DWORD(record.size()), record.data()));

    void *value = nullptr;
    UINT size = 0;
    QVERIFY(VerQueryValueW(record.constData(), L"\\", &value, &size));
    QCOMPARE(size, UINT(sizeof(VS_FIXEDFILEINFO)));
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    QCOMPARE(fixed->dwSignature, DWORD(0xFEEF04BD));
    QCOMPARE(fixed->dwFileVersionMS, DWORD(0x00010000));
    QCOMPARE(fixed->dwFileVersionLS, DWORD(0));
    QCOMPARE(fixed->dwProductVersionMS, DWORD(0x00010000));
    QCOMPARE(fixed->dwProductVersionLS, DWORD(0));
    QCOMPARE(fixed->dwFileType, DWORD(VFT_APP));

    // US English, code page 1252.
    QVERIFY(VerQueryValueW(record.constData(), L"\\VarFileInfo\\Translation", &value, &size));
    QCOMPARE(size, UINT(4));
    QCOMPARE(static_cast<const WORD *>(value)[0], WORD(0x0409));
    QCOMPARE(static_cast<const WORD *>(value)[1], WORD(1252));
    for (const wchar_t *key :
         {L"\\StringFileInfo\\040904E4\\FileVersion", L"\\StringFileInfo\\040904E4\\ProductVersion"}) {
        QVERIFY(VerQueryValueW(record.constData(), key, &value, &size));
        QCOMPARE(QString::fromWCharArray(static_cast<const wchar_t *>(value)), u"1.0.0.0"_s);
    }
}

void TestWindowsPlatform::terminalServerAware_data()
{
    addProgramRows();
}

// A Remote Desktop server gives a program not marked so its compatibility
// redirections of files and registry keys.
void TestWindowsPlatform::terminalServerAware()
{
    QFETCH(QString, program);
    QFile file(program);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.read(4096);
    QVERIFY(image.size() >= qsizetype(sizeof(IMAGE_DOS_HEADER)));
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(image.constData());
    QCOMPARE(dos->e_magic, WORD(IMAGE_DOS_SIGNATURE));
    QVERIFY(dos->e_lfanew > 0 && dos->e_lfanew + qsizetype(sizeof(IMAGE_NT_HEADERS64)) <= image.size());
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS64 *>(image.constData() + dos->e_lfanew);
    QCOMPARE(nt->Signature, DWORD(IMAGE_NT_SIGNATURE));
    QVERIFY(nt->OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE);
}

// A QT_QPA_PLATFORM left in the user's environment (by another program's
// installer, say) names a plugin the folder does not ship: the window drops
// it and opens on its own, where Qt would show its English error box and the
// program would end with status 1.
void TestWindowsPlatform::platformVariableLeftInTheEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Under Wine a Windows program gets WINEQT_* variables as QT_* ones.
    for (const QString &name : {u"QT_QPA_PLATFORM"_s, u"WINEQT_QPA_PLATFORM"_s})
        environment.insert(name, u"nonexistent"_s);
    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(m_program, QStringList());
    QVERIFY(window.waitForStarted());
    const DWORD id = DWORD(window.processId());
    QElapsedTimer waited;
    waited.start();
    while (!closeWindowsOf(id) && !window.waitForFinished(100))
        QVERIFY2(waited.elapsed() < 120'000, "neither a window nor an end");
    QVERIFY(window.waitForFinished(120'000));
    const QByteArray errors = window.readAllStandardError();
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QVERIFY2(!errors.contains("无法打开窗口"), errors.constData());
    QCOMPARE(window.exitCode(), 0);
}

void TestWindowsPlatform::oleOnTheGuiThread()
{
    // The platform plugin has initialised OLE, in a single-threaded
    // apartment, for the GUI thread before any window exists: initialising
    // again only counts up, and the other apartment kind is refused.
    QCOMPARE(QGuiApplication::platformName(), u"windows"_s);
    const HRESULT again = OleInitialize(nullptr);
    QCOMPARE(again, S_FALSE);
    OleUninitialize();
    QCOMPARE(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
}

void TestWindowsPlatform::chineseFace()
{
    // The system's fonts as the real platform lists them hold a face the
    // window chooses.
    QVERIFY2(chineseFacePreferences().contains(QApplication::font().family()),
             qPrintable(QApplication::font().family()));
}

void TestWindowsPlatform::errorBoxTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("the built program") << m_program << u"Tirmuna"_s;
    QTest::newRow("native separators") << uR"(C:\Program Files\Tirmuna\Tirmuna.exe)"_s << u"Tirmuna"_s;
    QTest::newRow("dotted folder, upper-case name") << uR"(D:\Tirmuna 1.0\TIRMUNA.EXE)"_s << u"Tirmuna"_s;
    QTest::newRow("network share") << uR"(\\server\apps\tirmuna.exe)"_s << u"tirmuna"_s;
}

void TestWindowsPlatform::errorBoxTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(applicationTitle(path), title);
}

int main(int argc, char *argv[])
{
    // This test is about the real platform, whatever the environment asks for.
    qputenv("QT_QPA_PLATFORM", "windows");
    Application app(argc, argv);
    TestWindowsPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsplatform.moc"
