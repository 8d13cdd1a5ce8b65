// Runs under wine: makes the program named by the first argument the opener of ".txt" files, and
// checks this program's own version record and icon, which come from the same resource script as the
// editor's. check_under_wine.sh then reads the keys back with `wine reg query`.
#include "RegistryFileTypeKeys.h"
#include "VersionInfo.h"

#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool passed, const std::string& what)
{
    std::printf("%s: %s\n", passed ? "ok" : "FAILED", what.c_str());
    if (!passed)
        ++failures;
}

std::string utf8(const std::wstring& text)
{
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

// The registry refuses a lasting key under a volatile one, which makes a real failed write without
// needing rights the test cannot take away under wine.
void checkRefusedWriteIsReported()
{
    HKEY volatileRoot = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VantelloVolatileCheck", 0, nullptr, REG_OPTION_VOLATILE,
            KEY_ALL_ACCESS, nullptr, &volatileRoot, nullptr)
        != ERROR_SUCCESS) {
        check(false, "create a volatile key");
        return;
    }
    check(!writeRegistryFileTypeKeys(L"C:\\refused.exe", L"refused", L"C:\\refused.exe", volatileRoot),
        "a write the registry refuses is reported");
    RegCloseKey(volatileRoot);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VantelloVolatileCheck");
}

std::wstring ownPath()
{
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

void checkVersionRecord()
{
    const std::wstring path = ownPath();
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::vector<BYTE> record(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, record.data())) {
        check(false, "the program has a version record");
        return;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize);
    const std::string fixedVersion = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "."
        + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "."
        + std::to_string(LOWORD(fixed->dwFileVersionLS));
    check(fixedVersion == VersionInfo::version, "file version number " + fixedVersion);

    const struct {
        const wchar_t* name;
        const char* expected;
    } strings[] = {
        {L"FileDescription", VersionInfo::fileDescription},
        {L"ProductName", VersionInfo::productName},
        {L"FileVersion", VersionInfo::version},
        {L"ProductVersion", VersionInfo::version},
        {L"Comments", VersionInfo::comment},
        {L"CompanyName", VersionInfo::author},
    };
    for (const auto& entry : strings) {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\080404b0\\") + entry.name;
        const bool found = VerQueryValueW(record.data(), query.c_str(), reinterpret_cast<void**>(&value), &length);
        const std::string text = found && length > 0 ? utf8(std::wstring(value, length - 1)) : std::string();
        check(text == entry.expected, utf8(entry.name) + " is \"" + text + "\"");
    }
}

// The icon group of a .ico file as stored in the program: a header and one entry per image.
#pragma pack(push, 2)
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

void checkIcon()
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));
    const auto* group
        = resource ? static_cast<const IconGroupHeader*>(LockResource(LoadResource(nullptr, resource))) : nullptr;
    check(group && group->type == 1 && group->count == 7, "the program carries the 7-image icon");
}

} // namespace

int main()
{
    int argumentCount = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &argumentCount);
    if (argumentCount != 2) {
        std::printf("usage: vantello_windows_check PROGRAM-PATH\n");
        return 2;
    }
    const std::wstring program = arguments[1];
    LocalFree(arguments);

    checkRefusedWriteIsReported();
    check(writeRegistryFileTypeKeys(program, L"txt", program), "the four keys are written");
    checkVersionRecord();
    checkIcon();
    return failures == 0 ? 0 : 1;
}
