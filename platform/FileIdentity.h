#pragma once

#include <cstdint>

// A file as the system last described it: which file it is (device and inode) and what was last done
// to it (size, and the modification time to the nanosecond). Two different identities at one path
// mean that something wrote, replaced or renamed the file between the two looks; a write that leaves
// size and time alike within the clock's resolution cannot be told from no write at all.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    friend constexpr bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
