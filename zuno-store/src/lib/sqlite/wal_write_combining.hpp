#pragma once
// A file layer over SQLite's default one that hands the write-ahead log's frames to the system in
// long writes. SQLite writes each frame as two writes (its 24-byte header, then the page), so a
// commit of 13,000 pages made 26,000 system calls. Here the frames of a commit gather in a buffer
// and reach the file in writes of up to 128 KiB, all of them before the commit's own frame is
// written: when SQLite writes the commit mark, every frame of the commit is in the file, the
// mark and its page follow as before, and only then does the log's index name them to readers.
// What reaches the file, and in what order, is what SQLite wrote; only the number of writes
// changes. Durability is untouched: the log is synced exactly when SQLite syncs it.
//
// The buffer is handed on before anything that could observe the file through this connection
// or another one: a read, a sync, a truncate, a size query, a file control, the close, a write
// that does not continue it, and the release of the log's write lock, so it is empty whenever
// another connection could write to the log. Only frames that no commit names can sit in it at
// that release: those a cache spill wrote before a rollback.
#include <cstddef>

namespace zuno::store::sqlite {

// The layer's name, registered once with SQLite on first use; nullptr (SQLite's default layer)
// when it could not be registered.
const char* wal_write_combining_vfs();

// The most bytes gathered for one write: the default layer writes at most 128 KiB less one byte
// in one call (it masks longer lengths), 31 frames of 4 KiB pages.
inline constexpr std::size_t kWalWriteCombineBytes = 0x1ffff;

}  // namespace zuno::store::sqlite
