/*
 * Builds the registry entries as plain data and hands them to a writer the caller supplies, so
 * neither step touches the registry itself.
 */
#include "FileTypeKeys.h"

std::array<RegistryDefaultValue, 4> fileTypeKeys(
    const std::wstring& commandPath, const std::wstring& ext, const std::wstring& iconPath)
{
    // For ext "txt", given without its dot, ".txt" points to "txtfile", which holds the icon and
    // command.
    const std::wstring fileType = ext + L"file";
    return {{
        {L"." + ext, fileType},
        {fileType, ext},
        {fileType + L"\\DefaultIcon", L"\"" + iconPath + L"\",0"},
        {fileType + L"\\shell\\open\\command", L"\"" + commandPath + L"\" \"%1\""},
    }};
}

bool writeInOrder(
    const std::array<RegistryDefaultValue, 4>& keys, const std::function<bool(const RegistryDefaultValue&)>& write)
{
    for (const RegistryDefaultValue& entry : keys) {
        if (!write(entry))
            return false;
    }
    return true;
}
