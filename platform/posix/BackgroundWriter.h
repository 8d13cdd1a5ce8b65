#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Writes and removes files on a thread of its own, one job after another in the order they were
// asked for, so that a later copy of a file always wins over an earlier one and a removal comes after
// the writes before it. Each report runs on the thread that owns this object.
class BackgroundWriter : public QObject {
public:
    BackgroundWriter();
    ~BackgroundWriter() override;
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Replaces the file as writeFileSafely() does; a new file is readable by its owner only.
    void writePrivateFile(const QString& path, QByteArray bytes, std::function<void(FileError)> done);
    void removeFile(const QString& path);
    // An empty byte array with room for capacity bytes whose memory has been written once, so that
    // filling it later costs no page faults.
    void prepareBuffer(qsizetype capacity, std::function<void(QByteArray)> ready);
    // Returns once every job asked for so far has run. Reports still pending are dropped.
    void finish();

private:
    using Job = std::function<void()>;

    void enqueue(Job job);
    // Runs report on the owner's thread, and not at all once the owner is gone.
    void report(std::function<void()> report);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};
