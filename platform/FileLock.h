#pragma once

// An exclusive lock on a file, held for as long as this object lives. The system drops it when the
// process ends, however it ends, so a lock that can be taken shows that its last holder is gone.
class FileLock {
public:
    virtual ~FileLock() = default;
};
