#include "lib/sqlite/wal_write_combining.hpp"

#include <memory>
#include <vector>

#include <sqlite3.h>

namespace zuno::store::sqlite {
namespace {

constexpr const char* kLayerName = "zuno-wal-combine";
// A frame's header as SQLite writes it; bytes 4 to 7 hold the database's size after a commit,
// 0 in every frame but a commit's last.
constexpr int kFrameHeaderBytes = 24;

struct WalFile;

// The main database file: its own calls go straight on; the release of the log's write lock
// first hands on what its log holds.
struct DbFile {
    sqlite3_file base;
    sqlite3_file* real = nullptr;
    WalFile* wal = nullptr;
};

// The log file: continuing writes gather in `pending`, which starts at `start`.
struct WalFile {
    sqlite3_file base;
    sqlite3_file* real = nullptr;
    DbFile* db = nullptr;
    std::vector<unsigned char> pending;
    sqlite3_int64 start = 0;
    // The length of the last page written after a header, kept room for behind the next one.
    std::size_t page_bytes = 0;

    sqlite3_int64 end() const { return start + static_cast<sqlite3_int64>(pending.size()); }
};

// The layer's file objects stand in front of the default layer's, which follows them in the
// memory SQLite gives for a file.
constexpr std::size_t kFrontBytes =
    ((sizeof(DbFile) > sizeof(WalFile) ? sizeof(DbFile) : sizeof(WalFile)) + 15) / 16 * 16;

sqlite3_vfs* real_vfs(sqlite3_vfs* layer) {
    return static_cast<sqlite3_vfs*>(layer->pAppData);
}

DbFile& db_of(sqlite3_file* file) {
    return *reinterpret_cast<DbFile*>(file);
}
WalFile& wal_of(sqlite3_file* file) {
    return *reinterpret_cast<WalFile*>(file);
}
const sqlite3_io_methods& real_methods(sqlite3_file* real) {
    return *real->pMethods;
}

// Writes what has gathered, in one write; the buffer is empty afterwards whether it succeeded or
// not (a failed write fails the transaction that wrote it, which SQLite then rolls back).
int hand_on(WalFile& wal) {
    if (wal.pending.empty())
        return SQLITE_OK;
    const int rc = real_methods(wal.real).xWrite(wal.real, wal.pending.data(),
                                                 static_cast<int>(wal.pending.size()), wal.start);
    wal.pending.clear();
    return rc;
}

// As the writer gives up the log's write lock, at the end of every write transaction. A commit's
// frames were all written before its mark, so what is left is only what a rolled-back spill
// wrote, which no commit names: it is written all the same (so that no older bytes of this
// connection can reach the file after another writer's), and a failure to write it changes
// nothing. Mid-transaction lock changes leave the buffer alone: its frames may still belong to
// the commit, whose writes report any failure.
void hand_on_at_transaction_end(DbFile& db) {
    if (db.wal != nullptr)
        static_cast<void>(hand_on(*db.wal));
}

// The shared-memory lock slot SQLite's log takes for its one writer.
constexpr int kWalWriteLockSlot = 0;

bool releases_write_lock(int offset, int count, int flags) {
    return (flags & SQLITE_SHM_UNLOCK) != 0 && (flags & SQLITE_SHM_EXCLUSIVE) != 0 &&
           offset <= kWalWriteLockSlot && kWalWriteLockSlot < offset + count;
}

// ---- The log file's methods.

int wal_close(sqlite3_file* file) {
    auto& wal = wal_of(file);
    int rc = hand_on(wal);
    if (wal.db != nullptr)
        wal.db->wal = nullptr;
    const int closed = real_methods(wal.real).xClose(wal.real);
    std::destroy_at(&wal);
    return rc != SQLITE_OK ? rc : closed;
}

int wal_read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    auto& wal = wal_of(file);
    if (const int rc = hand_on(wal); rc != SQLITE_OK)
        return rc;
    return real_methods(wal.real).xRead(wal.real, out, amount, offset);
}

// A frame header with a commit mark is written as it comes, after everything gathered before it:
// the commit's frames are then in the file, and SQLite writes the commit's page and names the
// frames to readers only after it. A frame header without one starts or continues the buffer;
// any other write continues it or goes on as it comes.
int wal_write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    auto& wal = wal_of(file);
    const auto* bytes = static_cast<const unsigned char*>(data);
    const bool header = amount == kFrameHeaderBytes;
    const bool commit_mark = header && (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
    const bool combining = wal.db != nullptr && !commit_mark;
    // A header is taken only with room for its page behind it, so a write holds whole frames.
    const std::size_t room_needed =
        static_cast<std::size_t>(amount) + (header ? wal.page_bytes : 0);
    if (combining && !wal.pending.empty() && offset == wal.end() &&
        wal.pending.size() + room_needed <= kWalWriteCombineBytes) {
        wal.pending.insert(wal.pending.end(), bytes, bytes + amount);
        if (!header)
            wal.page_bytes = static_cast<std::size_t>(amount);
        return SQLITE_OK;
    }
    if (const int rc = hand_on(wal); rc != SQLITE_OK)
        return rc;
    if (combining && header) {
        wal.start = offset;
        wal.pending.assign(bytes, bytes + amount);
        return SQLITE_OK;
    }
    return real_methods(wal.real).xWrite(wal.real, data, amount, offset);
}

int wal_truncate(sqlite3_file* file, sqlite3_int64 size) {
    auto& wal = wal_of(file);
    if (const int rc = hand_on(wal); rc != SQLITE_OK)
        return rc;
    return real_methods(wal.real).xTruncate(wal.real, size);
}

int wal_sync(sqlite3_file* file, int flags) {
    auto& wal = wal_of(file);
    if (const int rc = hand_on(wal); rc != SQLITE_OK)
        return rc;
    return real_methods(wal.real).xSync(wal.real, flags);
}

int wal_file_size(sqlite3_file* file, sqlite3_int64* size) {
    auto& wal = wal_of(file);
    if (const int rc = hand_on(wal); rc != SQLITE_OK)
        return rc;
    return real_methods(wal.real).xFileSize(wal.real, size);
}

int wal_lock(sqlite3_file* file, int level) {
    auto& wal = wal_of(file);
    if (const int rc = hand_on(wal); rc != SQLITE_OK)
        return rc;
    return real_methods(wal.real).xLock(wal.real, level);
}

int wal_unlock(sqlite3_file* file, int level) {
    auto& wal = wal_of(file);
    if (const int rc = hand_on(wal); rc != SQLITE_OK)
        return rc;
    return real_methods(wal.real).xUnlock(wal.real, level);
}

int wal_check_reserved_lock(sqlite3_file* file, int* reserved) {
    auto& wal = wal_of(file);
    if (const int rc = hand_on(wal); rc != SQLITE_OK)
        return rc;
    return real_methods(wal.real).xCheckReservedLock(wal.real, reserved);
}

int wal_file_control(sqlite3_file* file, int op, void* arg) {
    auto& wal = wal_of(file);
    if (const int rc = hand_on(wal); rc != SQLITE_OK)
        return rc;
    return real_methods(wal.real).xFileControl(wal.real, op, arg);
}

int wal_sector_size(sqlite3_file* file) {
    auto* real = wal_of(file).real;
    return real_methods(real).xSectorSize(real);
}

int wal_device_characteristics(sqlite3_file* file) {
    auto* real = wal_of(file).real;
    return real_methods(real).xDeviceCharacteristics(real);
}

const sqlite3_io_methods kWalMethods = {
    1,
    wal_close,
    wal_read,
    wal_write,
    wal_truncate,
    wal_sync,
    wal_file_size,
    wal_lock,
    wal_unlock,
    wal_check_reserved_lock,
    wal_file_control,
    wal_sector_size,
    wal_device_characteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// ---- The main database file's methods: all passed on.

int db_close(sqlite3_file* file) {
    auto& db = db_of(file);
    if (db.wal != nullptr)
        db.wal->db = nullptr;
    const int rc = real_methods(db.real).xClose(db.real);
    std::destroy_at(&db);
    return rc;
}

int db_read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    auto* real = db_of(file).real;
    return real_methods(real).xRead(real, out, amount, offset);
}

int db_write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    auto* real = db_of(file).real;
    return real_methods(real).xWrite(real, data, amount, offset);
}

int db_truncate(sqlite3_file* file, sqlite3_int64 size) {
    auto* real = db_of(file).real;
    return real_methods(real).xTruncate(real, size);
}

int db_sync(sqlite3_file* file, int flags) {
    auto* real = db_of(file).real;
    return real_methods(real).xSync(real, flags);
}

int db_file_size(sqlite3_file* file, sqlite3_int64* size) {
    auto* real = db_of(file).real;
    return real_methods(real).xFileSize(real, size);
}

int db_lock(sqlite3_file* file, int level) {
    auto* real = db_of(file).real;
    return real_methods(real).xLock(real, level);
}

int db_unlock(sqlite3_file* file, int level) {
    auto* real = db_of(file).real;
    return real_methods(real).xUnlock(real, level);
}

int db_check_reserved_lock(sqlite3_file* file, int* reserved) {
    auto* real = db_of(file).real;
    return real_methods(real).xCheckReservedLock(real, reserved);
}

int db_file_control(sqlite3_file* file, int op, void* arg) {
    auto* real = db_of(file).real;
    return real_methods(real).xFileControl(real, op, arg);
}

int db_sector_size(sqlite3_file* file) {
    auto* real = db_of(file).real;
    return real_methods(real).xSectorSize(real);
}

int db_device_characteristics(sqlite3_file* file) {
    auto* real = db_of(file).real;
    return real_methods(real).xDeviceCharacteristics(real);
}

int db_shm_map(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
    auto* real = db_of(file).real;
    if (real_methods(real).iVersion < 2 || real_methods(real).xShmMap == nullptr)
        return SQLITE_IOERR_SHMMAP;
    return real_methods(real).xShmMap(real, region, size, extend, mapped);
}

int db_shm_lock(sqlite3_file* file, int offset, int count, int flags) {
    auto& db = db_of(file);
    if (releases_write_lock(offset, count, flags))
        hand_on_at_transaction_end(db);
    if (real_methods(db.real).iVersion < 2 || real_methods(db.real).xShmLock == nullptr)
        return SQLITE_IOERR_SHMLOCK;
    return real_methods(db.real).xShmLock(db.real, offset, count, flags);
}

void db_shm_barrier(sqlite3_file* file) {
    auto& db = db_of(file);
    if (real_methods(db.real).iVersion >= 2 && real_methods(db.real).xShmBarrier != nullptr)
        real_methods(db.real).xShmBarrier(db.real);
}

int db_shm_unmap(sqlite3_file* file, int remove) {
    auto& db = db_of(file);
    if (real_methods(db.real).iVersion < 2 || real_methods(db.real).xShmUnmap == nullptr)
        return SQLITE_OK;
    return real_methods(db.real).xShmUnmap(db.real, remove);
}

int db_fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    auto* real = db_of(file).real;
    if (real_methods(real).iVersion < 3 || real_methods(real).xFetch == nullptr) {
        *out = nullptr;  // read through xRead instead
        return SQLITE_OK;
    }
    return real_methods(real).xFetch(real, offset, amount, out);
}

int db_unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    auto* real = db_of(file).real;
    if (real_methods(real).iVersion < 3 || real_methods(real).xUnfetch == nullptr)
        return SQLITE_OK;
    return real_methods(real).xUnfetch(real, offset, page);
}

const sqlite3_io_methods kDbMethods = {
    3,
    db_close,
    db_read,
    db_write,
    db_truncate,
    db_sync,
    db_file_size,
    db_lock,
    db_unlock,
    db_check_reserved_lock,
    db_file_control,
    db_sector_size,
    db_device_characteristics,
    db_shm_map,
    db_shm_lock,
    db_shm_barrier,
    db_shm_unmap,
    db_fetch,
    db_unfetch,
};

// ---- The layer.

// Opens the real file behind `front`; on failure nothing is left open and `front` has no
// methods, so SQLite does not close it.
int open_behind(sqlite3_vfs* layer, sqlite3_filename name, sqlite3_file* front, sqlite3_file* real,
                int flags, int* out_flags) {
    auto* below = real_vfs(layer);
    real->pMethods = nullptr;
    const int rc = below->xOpen(below, name, real, flags, out_flags);
    if (rc != SQLITE_OK) {
        if (real->pMethods != nullptr)
            real->pMethods->xClose(real);
        front->pMethods = nullptr;
    }
    return rc;
}

int layer_open(sqlite3_vfs* layer, sqlite3_filename name, sqlite3_file* file, int flags,
               int* out_flags) {
    auto* real =
        reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(file) + kFrontBytes);
    if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
        auto* db = std::construct_at(reinterpret_cast<DbFile*>(file));
        db->real = real;
        if (const int rc = open_behind(layer, name, file, real, flags, out_flags);
            rc != SQLITE_OK) {
            std::destroy_at(db);
            return rc;
        }
        db->base.pMethods = &kDbMethods;
        return SQLITE_OK;
    }
    if ((flags & SQLITE_OPEN_WAL) != 0) {
        auto* wal = std::construct_at(reinterpret_cast<WalFile*>(file));
        wal->real = real;
        if (const int rc = open_behind(layer, name, file, real, flags, out_flags);
            rc != SQLITE_OK) {
            std::destroy_at(wal);
            return rc;
        }
        wal->base.pMethods = &kWalMethods;
        // Without its database's file in front of it, the log has no hook at the index's lock
        // changes, so its writes go on as they come.
        if (name != nullptr) {
            auto* db_file = sqlite3_database_file_object(name);
            // The buffer grows at the first write: readers, which open the log too, never
            // write to it.
            if (db_file != nullptr && db_file->pMethods == &kDbMethods) {
                wal->db = &db_of(db_file);
                wal->db->wal = wal;
            }
        }
        return SQLITE_OK;
    }
    // Every other file is the default layer's own.
    return real_vfs(layer)->xOpen(real_vfs(layer), name, file, flags, out_flags);
}

int layer_delete(sqlite3_vfs* layer, const char* name, int sync_dir) {
    return real_vfs(layer)->xDelete(real_vfs(layer), name, sync_dir);
}
int layer_access(sqlite3_vfs* layer, const char* name, int flags, int* result) {
    return real_vfs(layer)->xAccess(real_vfs(layer), name, flags, result);
}
int layer_full_pathname(sqlite3_vfs* layer, const char* name, int size, char* out) {
    return real_vfs(layer)->xFullPathname(real_vfs(layer), name, size, out);
}
void* layer_dl_open(sqlite3_vfs* layer, const char* name) {
    return real_vfs(layer)->xDlOpen(real_vfs(layer), name);
}
void layer_dl_error(sqlite3_vfs* layer, int size, char* out) {
    real_vfs(layer)->xDlError(real_vfs(layer), size, out);
}
void (*layer_dl_sym(sqlite3_vfs* layer, void* handle, const char* symbol))(void) {
    return real_vfs(layer)->xDlSym(real_vfs(layer), handle, symbol);
}
void layer_dl_close(sqlite3_vfs* layer, void* handle) {
    real_vfs(layer)->xDlClose(real_vfs(layer), handle);
}
int layer_randomness(sqlite3_vfs* layer, int size, char* out) {
    return real_vfs(layer)->xRandomness(real_vfs(layer), size, out);
}
int layer_sleep(sqlite3_vfs* layer, int microseconds) {
    return real_vfs(layer)->xSleep(real_vfs(layer), microseconds);
}
int layer_current_time(sqlite3_vfs* layer, double* now) {
    return real_vfs(layer)->xCurrentTime(real_vfs(layer), now);
}
int layer_get_last_error(sqlite3_vfs* layer, int size, char* out) {
    return real_vfs(layer)->xGetLastError(real_vfs(layer), size, out);
}
int layer_current_time_int64(sqlite3_vfs* layer, sqlite3_int64* now) {
    return real_vfs(layer)->xCurrentTimeInt64(real_vfs(layer), now);
}
int layer_set_system_call(sqlite3_vfs* layer, const char* name, sqlite3_syscall_ptr call) {
    return real_vfs(layer)->xSetSystemCall(real_vfs(layer), name, call);
}
sqlite3_syscall_ptr layer_get_system_call(sqlite3_vfs* layer, const char* name) {
    return real_vfs(layer)->xGetSystemCall(real_vfs(layer), name);
}
const char* layer_next_system_call(sqlite3_vfs* layer, const char* name) {
    return real_vfs(layer)->xNextSystemCall(real_vfs(layer), name);
}

// Fills the layer over the default one; its optional calls are there exactly when the default
// layer has them.
sqlite3_vfs make_layer(sqlite3_vfs* below) {
    sqlite3_vfs layer{};
    layer.iVersion = below->iVersion < 3 ? below->iVersion : 3;
    layer.szOsFile = static_cast<int>(kFrontBytes) + below->szOsFile;
    layer.mxPathname = below->mxPathname;
    layer.zName = kLayerName;
    layer.pAppData = below;
    layer.xOpen = layer_open;
    layer.xDelete = layer_delete;
    layer.xAccess = layer_access;
    layer.xFullPathname = layer_full_pathname;
    layer.xDlOpen = below->xDlOpen != nullptr ? layer_dl_open : nullptr;
    layer.xDlError = below->xDlError != nullptr ? layer_dl_error : nullptr;
    layer.xDlSym = below->xDlSym != nullptr ? layer_dl_sym : nullptr;
    layer.xDlClose = below->xDlClose != nullptr ? layer_dl_close : nullptr;
    layer.xRandomness = layer_randomness;
    layer.xSleep = layer_sleep;
    layer.xCurrentTime = layer_current_time;
    layer.xGetLastError = below->xGetLastError != nullptr ? layer_get_last_error : nullptr;
    if (layer.iVersion >= 2)
        layer.xCurrentTimeInt64 =
            below->xCurrentTimeInt64 != nullptr ? layer_current_time_int64 : nullptr;
    if (layer.iVersion >= 3) {
        layer.xSetSystemCall = below->xSetSystemCall != nullptr ? layer_set_system_call : nullptr;
        layer.xGetSystemCall = below->xGetSystemCall != nullptr ? layer_get_system_call : nullptr;
        layer.xNextSystemCall =
            below->xNextSystemCall != nullptr ? layer_next_system_call : nullptr;
    }
    return layer;
}

const char* register_layer() {
    sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
    if (below == nullptr)
        return nullptr;
    // SQLite keeps the pointer for the life of the process; the layer never changes after this.
    static sqlite3_vfs layer = make_layer(below);
    if (sqlite3_vfs_register(&layer, 0) != SQLITE_OK)
        return nullptr;
    return kLayerName;
}

}  // namespace

const char* wal_write_combining_vfs() {
    static const char* const name = register_layer();
    return name;
}

}  // namespace zuno::store::sqlite
