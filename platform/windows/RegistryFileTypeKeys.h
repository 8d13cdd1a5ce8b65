#pragma once

#include <string>
#include <windows.h>

// Writes the keys of fileTypeKeys under root (HKEY_CLASSES_ROOT for the program; a test may pass a
// key under which the registry refuses new keys), in order, and stops at the first write that fails. True when all four
// were written.
bool writeRegistryFileTypeKeys(const std::wstring& commandPath, const std::wstring& ext, const std::wstring& iconPath,
    HKEY root = HKEY_CLASSES_ROOT);
