#include "platform/posix/BackgroundWriter.h"

#include "platform/posix/SafeFileWriter.h"

#include <QFile>

#include <unistd.h>
#include <utility>

BackgroundWriter::BackgroundWriter()
    : m_thread([this] { run(); })
{
}

BackgroundWriter::~BackgroundWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundWriter::writePrivateFile(const QString& path, QByteArray bytes, std::function<void(FileError)> done)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({path, std::move(bytes), false, std::move(done)});
    }
    m_changed.notify_all();
}

void BackgroundWriter::removeFile(const QString& path)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({path, {}, true, {}});
    }
    m_changed.notify_all();
}

void BackgroundWriter::finish()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void BackgroundWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Jobs still queued when the owner goes are run first: each may be someone's only copy.
        m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();

        FileError error = FileError::None;
        if (job.remove)
            ::unlink(QFile::encodeName(job.path).constData());
        else
            error = writeFileSafely(job.path, job.bytes, NewFileMode::OwnerOnly);
        // Let go of the bytes before reporting, so that the owner may fill the same buffer again.
        job.bytes = QByteArray();
        if (job.done) {
            // The report runs on the owner's thread, and not at all once the owner is gone.
            QMetaObject::invokeMethod(
                this, [done = std::move(job.done), error] { done(error); }, Qt::QueuedConnection);
        }

        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
