#pragma once

#include <array>
#include <functional>
#include <string>

// The default value of one key under HKEY_CLASSES_ROOT: the key's path and its text.
struct RegistryDefaultValue {
    std::wstring key;
    std::wstring value;
};

// The four keys that make the program at commandPath the opener of ".ext" files, in the order they are
// written. The command is `"P" "%1"` and the icon `"P",0`: with the quotes, a path with spaces stays one
// argument, and so does a file name with spaces, which can then never be taken for further arguments.
std::array<RegistryDefaultValue, 4> fileTypeKeys(
    const std::wstring& commandPath, const std::wstring& ext, const std::wstring& iconPath);

// Hands the keys to write in order and stops at the first one it could not write. True when all were written.
bool writeInOrder(
    const std::array<RegistryDefaultValue, 4>& keys, const std::function<bool(const RegistryDefaultValue&)>& write);
