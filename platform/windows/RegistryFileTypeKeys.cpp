/*
 * Passes the entries of fileTypeKeys through writeInOrder to a writer bound to root, which opens
 * or creates each key and sets its value. Keys written before a failure stay written.
 */
#include "RegistryFileTypeKeys.h"

#include "FileTypeKeys.h"

namespace {

bool writeDefaultValue(HKEY root, const RegistryDefaultValue& entry)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(
            root, entry.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    // REG_SZ counts its bytes with the terminating NUL.
    const auto bytes = static_cast<DWORD>((entry.value.size() + 1) * sizeof(wchar_t));
    // The null name selects the key's default value.
    const LONG result
        = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.value.c_str()), bytes);
    // Closed before the result is looked at, so a failed write does not leak the handle.
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

} // namespace

bool writeRegistryFileTypeKeys(
    const std::wstring& commandPath, const std::wstring& ext, const std::wstring& iconPath, HKEY root)
{
    return writeInOrder(fileTypeKeys(commandPath, ext, iconPath),
        [root](const RegistryDefaultValue& entry) { return writeDefaultValue(root, entry); });
}
