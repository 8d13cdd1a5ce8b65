#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

// A mount that lasts for one test and is always undone, whichever way the test ends. Only
// root in a system that allows mounting can make one; tests skip when isMounted() is false.
class ScopedMount {
public:
    ScopedMount(const char* source, const QString& target, const char* type, unsigned long flags,
                const char* options)
        : m_target(QFile::encodeName(target))
    {
        m_mounted = ::mount(source, m_target.constData(), type, flags, options) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount()
    {
        if (m_mounted)
            ::umount2(m_target.constData(), MNT_DETACH);
    }

    static ScopedMount tmpfs(const QString& target, const char* options = "size=1m")
    {
        return ScopedMount("tmpfs", target, "tmpfs", 0, options);
    }

    bool isMounted() const { return m_mounted; }
    std::string failure() const { return std::strerror(m_error); }

    bool remountReadOnly()
    {
        return ::mount(nullptr, m_target.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
            == 0;
    }

private:
    QByteArray m_target;
    bool m_mounted = false;
    int m_error = 0;
};
