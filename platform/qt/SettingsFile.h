#pragma once

#include <QString>

// The settings file, read and written item by item. Reading never fails loudly: anything unreadable
// reads as "". A write replaces the file atomically or leaves it as it was.
class SettingsFile {
public:
    explicit SettingsFile(QString path);

    QString readItem(const QString& section, const QString& key) const;
    bool writeItem(const QString& section, const QString& key, const QString& value) const;

private:
    QString m_path;
};
