#include "platform/posix/BackgroundWriter.h"

#include "platform/posix/LargeBuffer.h"
#include "platform/posix/SafeFileWriter.h"

#include <QFile>

#include <unistd.h>

#include <cstring>
#include <exception>
#include <new>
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
    enqueue([this, path, bytes = std::move(bytes), done = std::move(done)]() mutable {
        // An exception would end the program from this thread, and with it the text the copy is for.
        FileError error = FileError::Io;
        try {
            error = writeFileSafely(path, bytes, NewFileMode::OwnerOnly);
        } catch (const std::exception&) {
        }
        // Let go of the bytes before reporting, so that the owner may fill the same buffer again.
        bytes = QByteArray();
        if (done)
            report([done = std::move(done), error] { done(error); });
    });
}

void BackgroundWriter::removeFile(const QString& path)
{
    enqueue([path] { ::unlink(QFile::encodeName(path).constData()); });
}

void BackgroundWriter::prepareBuffer(qsizetype capacity, std::function<void(QByteArray)> ready)
{
    enqueue([this, capacity, ready = std::move(ready)]() mutable {
        QByteArray buffer;
        // Without the memory, the copy fills a buffer of its own when it is due, as it would without this one.
        try {
            buffer = reserveLargeBuffer(capacity);
            buffer.resize(capacity);
            std::memset(buffer.data(), 0, static_cast<std::size_t>(capacity));
            buffer.resize(0);
        } catch (const std::bad_alloc&) {
            buffer = QByteArray();
        }
        report([ready = std::move(ready), buffer = std::move(buffer)] { ready(buffer); });
    });
}

void BackgroundWriter::enqueue(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

void BackgroundWriter::report(std::function<void()> report)
{
    QMetaObject::invokeMethod(this, std::move(report), Qt::QueuedConnection);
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

        job();
        job = nullptr;

        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
