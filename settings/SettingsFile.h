#pragma once

#include <QString>

class SystemServices;

// The settings file, read and written item by item: GBK text in the Windows profile (INI) format, whose
// bytes SystemServices keeps. Reading never fails loudly: anything unreadable reads as "". A file that
// cannot be read, or that is larger than three short items ever need, is never written over, and a write
// replaces the file atomically or leaves it as it was.
class SettingsFile {
public:
    explicit SettingsFile(SystemServices& system);

    QString readItem(const QString& section, const QString& key) const;
    // True when the file now holds the value.
    bool writeItem(const QString& section, const QString& key, const QString& value) const;

private:
    SystemServices& m_system;
};
