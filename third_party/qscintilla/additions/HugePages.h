#pragma once

#include <cstddef>

// Asks the kernel to back a block of memory with huge pages where it can, before the block is first
// touched. On this kind of machine a fault on fresh memory costs far more than the bytes it maps, and a
// text of 50 MB takes thousands of them in pages of 4 KiB, but a few dozen in huge pages. Blocks too small
// to hold a huge page are left alone, and so is every system without transparent huge pages.
void adviseHugePages(void* data, std::size_t bytes);
