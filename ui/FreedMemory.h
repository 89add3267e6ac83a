#pragma once
// Hands memory freed by a finished report back to the system. The allocator
// keeps what a long preview or print freed for its own later use, so without
// this the host's resident memory stays at the report's peak after closing it.

void giveFreedMemoryBack();
