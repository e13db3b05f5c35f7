#include "platform/os/Registry.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include "platform/kv/base/KvText.h"
#include "platform/os/DeviceFiles.h"
#include "platform/os/FaultSim.h"
#include "platform/os/FileReplace.h"
#include "platform/os/ReadOpen.h"

struct RegKeyHandle {
    std::string path;  // normalized full path
};

namespace os {

namespace {

constexpr const char* kRootName = "HKEY_LOCAL_MACHINE";

std::mutex gHandlesMutex;
// Held for the whole of each registry call: the one connection below is
// used by one call at a time.
std::recursive_mutex gDbMutex;

// The process keeps one connection to the store and reuses it for every
// key opened. Opening a WAL database as the only connection makes SQLite
// rebuild its shared index from the log while holding a lock, which stalls
// another process's poll; a connection that stays open avoids that and
// makes an open-read-close round cost a few microseconds. The connection is
// dropped when the store file is replaced (other inode), the device root
// changes, or the process forked.
struct Connection {
    sqlite3* db = nullptr;
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    pid_t pid = 0;
    bool schemaReady = false;
} gConn;

void DropConnection() {
    // In a forked child the connection belongs to the parent: forget it.
    if (gConn.db && gConn.pid == getpid()) sqlite3_close(gConn.db);
    gConn = Connection{};
}
std::set<const RegKeyHandle*> gHandles;  // live handles; anything else is rejected

bool IsLive(HKEY key) {
    std::lock_guard<std::mutex> lock(gHandlesMutex);
    return gHandles.count(key) != 0;
}

// The error code for an SQLite result. `db` (when given) tells an I/O error
// that comes from a full disk.
LONG FromSqlite(int rc, sqlite3* db = gConn.db) {
    if ((rc & 0xff) == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC) return ERROR_DISK_FULL;
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW: return ERROR_SUCCESS;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return ERROR_BUSY;
        case SQLITE_NOMEM: return ERROR_OUTOFMEMORY;
        case SQLITE_FULL: return ERROR_DISK_FULL;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
        case SQLITE_CANTOPEN: return ERROR_CANTOPEN;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA: return ERROR_BADDB;
        case SQLITE_ERROR: return ERROR_BADDB;  // e.g. the tables are missing
        default: return ERROR_CANTREAD;
    }
}

// A prepared statement that finalizes itself.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK && stmt_; }
    int Rc() const { return rc_; }
    sqlite3_stmt* get() { return stmt_; }
    void Text(int i, const std::string& s) { sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
    int Step() { return rc_ = sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Runs `body` (which returns an SQLite code) in a write transaction:
// committed when it returns SQLITE_OK, rolled back otherwise.
template <typename Body>
int InTransaction(sqlite3* db, Body body) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = body();
    return rc == SQLITE_OK ? Exec(db, "COMMIT") : (Exec(db, "ROLLBACK"), rc);
}

// A link at the store's name (or at one of SQLite's files beside it) that
// leads out of the device root is refused: the store is written through it.
LONG CheckStoreLinks(const std::string& path, std::string* resolved) {
    FileResult r = ResolveWriteTarget(path, resolved);
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        if (!r) break;
        struct stat st;
        std::string sideResolved;
        if (lstat((*resolved + side).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            r = ResolveWriteTarget(*resolved + side, &sideResolved);
    }
    if (r) return ERROR_SUCCESS;
    if (r.error == ENOENT) return ERROR_FILE_NOT_FOUND;
    std::fprintf(stderr, "registry store not opened: %s\n", r.Message().c_str());
    return ERROR_ACCESS_DENIED;
}

// The number of the store's two tables that exist: 0 in a new store (an
// empty file, or one whose creator has not committed yet), 2 once created.
LONG CountTables(sqlite3* db, int* count) {
    Stmt s(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals')");
    if (!s.Ok()) return FromSqlite(s.Rc());
    if (s.Step() != SQLITE_ROW) return FromSqlite(s.Rc());
    *count = sqlite3_column_int(s.get(), 0);
    return ERROR_SUCCESS;
}

// Creates the tables in one transaction, so that another process sees
// either no table or both.
LONG CreateSchema(sqlite3* db) {
    int rc = Exec(db, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return FromSqlite(rc);
    return FromSqlite(InTransaction(db, [&] {
        return Exec(db,
                    "CREATE TABLE IF NOT EXISTS keys(path TEXT PRIMARY KEY COLLATE NOCASE);"
                    "CREATE TABLE IF NOT EXISTS vals(key TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE "
                    "NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, name)) WITHOUT ROWID;");
    }));
}

// The store's connection. `create`: make the folder, the file and the
// tables. Without `create`, a store not created yet (no file, an empty one,
// or one still being created by another process) is not found.
LONG OpenDb(bool create, sqlite3** out) {
    *out = nullptr;
    if (FaultSim(FaultSite::RegistryOpen)) return ERROR_CANTOPEN;
    std::string path = RegistryPath();
    // Create the device root (and its parents) when missing.
    if (create && !MakeFolders(DeviceRoot())) return ERROR_CANTOPEN;
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    if (gConn.db && (gConn.pid != getpid() || !exists || gConn.path != path || gConn.dev != st.st_dev ||
                     gConn.ino != st.st_ino))
        DropConnection();
    if (!exists && !create) return ERROR_FILE_NOT_FOUND;
    if (exists && !S_ISREG(st.st_mode)) {
        // A FIFO or device under the store's name is never opened.
        LogLine("registry store " + path + " not opened: not a regular file");
        return ERROR_CANTOPEN;
    }
    if (!gConn.db) {
        std::string resolved;
        if (LONG r = CheckStoreLinks(path, &resolved); r != ERROR_SUCCESS) return r;
        sqlite3* db = nullptr;
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
        int rc = sqlite3_open_v2(resolved.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const LONG r = FromSqlite(rc, db);
            sqlite3_close(db);
            return r;
        }
        sqlite3_busy_timeout(db, kRegistryBusyTimeoutMs);
        // Closing must not checkpoint: that would contend with the other process.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // In WAL mode NORMAL keeps every commit atomic and survives a crash of
        // the program; only a power loss may roll back the latest commits.
        // It spares an fsync per write.
        Exec(db, "PRAGMA synchronous=NORMAL");
        if (stat(path.c_str(), &st) != 0) {
            sqlite3_close(db);
            return ERROR_CANTOPEN;
        }
        gConn = Connection{db, path, st.st_dev, st.st_ino, getpid(), false};
    }
    if (!gConn.schemaReady) {
        int tables = 0;
        if (LONG r = CountTables(gConn.db, &tables); r != ERROR_SUCCESS) return r;
        if (tables != 2 && create) {
            if (LONG r = CreateSchema(gConn.db); r != ERROR_SUCCESS) return r;
            tables = 2;
        }
        if (tables == 0) return ERROR_FILE_NOT_FOUND;
        if (tables != 2) return ERROR_BADDB;
        gConn.schemaReady = true;
    }
    *out = gConn.db;
    return ERROR_SUCCESS;
}

LONG KeyExists(sqlite3* db, const std::string& path, bool* exists) {
    if (FaultSim(FaultSite::RegistryFindKey)) return ERROR_CANTREAD;
    Stmt s(db, "SELECT 1 FROM keys WHERE path = ?1");
    if (!s.Ok()) return FromSqlite(s.Rc());
    s.Text(1, path);
    int rc = s.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return FromSqlite(rc);
    *exists = rc == SQLITE_ROW;
    return ERROR_SUCCESS;
}

// Joins a root handle (predefined or open) and a sub-key into a full path.
bool ResolvePath(HKEY root, LPCWSTR subKey, std::string* out) {
    std::string base;
    if (root == HKEY_LOCAL_MACHINE) {
        base = kRootName;
    } else if (IsLive(root)) {
        base = root->path;
    } else {
        return false;
    }
    std::string sub = subKey ? kv::text::ToUtf8(subKey) : std::string();
    std::string full = NormalizeKeyPath(sub.empty() ? base : base + "\\" + sub);
    if (full.empty()) return false;
    *out = full;
    return true;
}

HKEY NewHandle(std::string path) {
    HKEY key = new RegKeyHandle{std::move(path)};
    std::lock_guard<std::mutex> lock(gHandlesMutex);
    gHandles.insert(key);
    return key;
}

// Opens the store and tells whether the key `path` exists. Call with gDbMutex held.
LONG LookUpKey(const std::string& path, bool create, sqlite3** db, bool* exists) {
    *exists = false;
    const LONG r = OpenDb(create, db);
    return r == ERROR_SUCCESS ? KeyExists(*db, path, exists) : r;
}

// A statement over one value of an open key, with the key's path bound as
// ?1 and the value's name as ?2. Holds gDbMutex while it lives; Result()
// is not ERROR_SUCCESS when the store could not be opened or the statement
// not prepared.
class ValueStmt {
public:
    ValueStmt(HKEY key, LPCWSTR name, const char* sql) {
        r_ = OpenDb(false, &db_);
        if (r_ != ERROR_SUCCESS) return;
        s_.emplace(db_, sql);
        if (!s_->Ok()) {
            r_ = FromSqlite(s_->Rc());
            return;
        }
        s_->Text(1, key->path);
        s_->Text(2, name ? kv::text::ToUtf8(name) : std::string());
    }
    LONG Result() const { return r_; }
    sqlite3* Db() const { return db_; }
    Stmt* operator->() { return &*s_; }

private:
    std::lock_guard<std::recursive_mutex> lock_{gDbMutex};
    sqlite3* db_ = nullptr;
    std::optional<Stmt> s_;
    LONG r_ = ERROR_SUCCESS;
};

}  // namespace

std::string RegistryPath() { return DeviceRoot() + "/registry.db"; }

std::string RegistryErrorText(LONG code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: return "not found";
        case ERROR_BADDB: return "the registry store is damaged or unreadable";
        case ERROR_CANTOPEN: return "the registry store cannot be opened";
        case ERROR_BUSY: return "the registry store stayed busy";
        case ERROR_KEY_DELETED: return "the key was deleted meanwhile";
        case ERROR_ACCESS_DENIED: return "access denied";
        case ERROR_DISK_FULL: return "the disk is full";
        case ERROR_CANTREAD: return "the registry store cannot be read";
        case ERROR_CANTWRITE: return "the registry store cannot be written";
        default: return "error " + std::to_string(code);
    }
}

std::string NormalizeKeyPath(const std::string& text) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text + "\\") {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else if (static_cast<unsigned char>(c) < 0x20) {
            return {};
        } else {
            cur += c;
        }
    }
    if (parts.empty()) return {};
    std::string first = Upper(parts[0]);
    if (first == "HKLM" || first == kRootName) {
        parts[0] = kRootName;
    } else {
        parts.insert(parts.begin(), kRootName);
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '\\';
        out += parts[i];
    }
    return out;
}

std::u16string SubKeyOf(const std::string& normalizedPath) {
    const std::string prefix = std::string(kRootName) + "\\";
    if (normalizedPath.compare(0, prefix.size(), prefix) == 0) return kv::text::FromUtf8(normalizedPath.substr(prefix.size()));
    return kv::text::FromUtf8(normalizedPath == kRootName ? std::string() : normalizedPath);
}

LONG RegListValues(const std::string& keyPath, std::vector<RegValueEntry>* out) {
    out->clear();
    std::string path = NormalizeKeyPath(keyPath);
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> dbLock(gDbMutex);
    HKEY key = nullptr;
    LONG r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, SubKeyOf(path).c_str(), 0, KEY_READ, &key);
    if (r != ERROR_SUCCESS) return r;
    sqlite3* db = nullptr;
    r = OpenDb(false, &db);
    if (r == ERROR_SUCCESS) {
        Stmt s(db, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY name COLLATE NOCASE");
        if (!s.Ok()) {
            r = FromSqlite(s.Rc());
        } else {
            s.Text(1, path);
            int rc;
            while ((rc = s.Step()) == SQLITE_ROW) {
                RegValueEntry e;
                e.name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
                e.type = static_cast<DWORD>(sqlite3_column_int64(s.get(), 1));
                const uint8_t* d = static_cast<const uint8_t*>(sqlite3_column_blob(s.get(), 2));
                e.data.assign(d, d + sqlite3_column_bytes(s.get(), 2));
                out->push_back(std::move(e));
            }
            if (rc != SQLITE_DONE) r = FromSqlite(rc);
        }
    }
    RegCloseKey(key);
    return r;
}

}  // namespace os

using os::Stmt;

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string path;
    if (!os::ResolvePath(root, subKey, &path)) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> dbLock(os::gDbMutex);
    sqlite3* db;
    bool exists;
    LONG r = os::LookUpKey(path, false, &db, &exists);
    if (r == ERROR_SUCCESS && !exists) r = ERROR_FILE_NOT_FOUND;
    if (r != ERROR_SUCCESS) return r;
    *result = os::NewHandle(path);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, void*, PHKEY result,
                     LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string path;
    if (!os::ResolvePath(root, subKey, &path)) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> dbLock(os::gDbMutex);
    sqlite3* db;
    bool existed;
    LONG r = os::LookUpKey(path, true, &db, &existed);
    if (r == ERROR_SUCCESS && !existed) {
        if (os::FaultSim(os::FaultSite::RegistryCreateKey)) {
            r = ERROR_CANTWRITE;
        } else {
            r = os::FromSqlite(os::InTransaction(db, [&] {
                Stmt s(db, "INSERT OR IGNORE INTO keys(path) VALUES(?1)");
                int rc = s.Rc();
                // The key and every ancestor, so listings find each level.
                for (size_t i = 0; rc == SQLITE_OK && i <= path.size(); ++i) {
                    if (i != path.size() && path[i] != '\\') continue;
                    sqlite3_reset(s.get());
                    s.Text(1, path.substr(0, i));
                    int step = s.Step();
                    if (step != SQLITE_DONE) rc = step;
                }
                return rc;
            }));
        }
    }
    if (r != ERROR_SUCCESS) return r;
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = os::NewHandle(path);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD cbData) {
    if (!os::IsLive(key)) return ERROR_INVALID_HANDLE;
    if (data && !cbData) return ERROR_INVALID_PARAMETER;
    if (os::FaultSim(os::FaultSite::RegistryQuery)) return ERROR_CANTREAD;
    os::ValueStmt s(key, name, "SELECT type, data FROM vals WHERE key = ?1 AND name = ?2");
    if (s.Result() != ERROR_SUCCESS) return s.Result();
    int rc = s->Step();
    if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
    if (rc != SQLITE_ROW) return os::FromSqlite(rc);
    DWORD t = static_cast<DWORD>(sqlite3_column_int64(s->get(), 0));
    const void* blob = sqlite3_column_blob(s->get(), 1);
    DWORD size = static_cast<DWORD>(sqlite3_column_bytes(s->get(), 1));
    if (type) *type = t;
    if (!cbData) return ERROR_SUCCESS;
    if (!data) {
        *cbData = size;
        return ERROR_SUCCESS;
    }
    if (*cbData < size) {
        *cbData = size;
        return ERROR_MORE_DATA;
    }
    if (size) std::memcpy(data, blob, size);
    *cbData = size;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD cbData) {
    if (!os::IsLive(key)) return ERROR_INVALID_HANDLE;
    if (!data && cbData) return ERROR_INVALID_PARAMETER;
    if (type == REG_DWORD && cbData != 4) return ERROR_INVALID_PARAMETER;
    if (os::FaultSim(os::FaultSite::RegistrySet)) return ERROR_CANTWRITE;
    // Written only while the key exists: a handle whose key another process
    // deleted must not leave a value behind for a later key of that name.
    os::ValueStmt s(key, name,
                    "INSERT OR REPLACE INTO vals(key, name, type, data) SELECT ?1, ?2, ?3, ?4"
                    " WHERE EXISTS (SELECT 1 FROM keys WHERE path = ?1)");
    if (s.Result() != ERROR_SUCCESS) return s.Result();
    sqlite3_bind_int64(s->get(), 3, type);
    static const BYTE kEmpty = 0;
    sqlite3_bind_blob(s->get(), 4, cbData ? data : &kEmpty, static_cast<int>(cbData), SQLITE_TRANSIENT);
    int rc = s->Step();
    if (rc != SQLITE_DONE) return os::FromSqlite(rc);
    return sqlite3_changes(s.Db()) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
    if (!os::IsLive(key)) return ERROR_INVALID_HANDLE;
    if (os::FaultSim(os::FaultSite::RegistryDeleteValue)) return ERROR_CANTWRITE;
    os::ValueStmt s(key, name, "DELETE FROM vals WHERE key = ?1 AND name = ?2");
    if (s.Result() != ERROR_SUCCESS) return s.Result();
    int rc = s->Step();
    if (rc != SQLITE_DONE) return os::FromSqlite(rc);
    return sqlite3_changes(s.Db()) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegDeleteKeyW(HKEY root, LPCWSTR subKey) {
    std::string path;
    if (!os::ResolvePath(root, subKey, &path)) return ERROR_INVALID_HANDLE;
    if (path == os::kRootName) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::recursive_mutex> dbLock(os::gDbMutex);
    sqlite3* db;
    bool exists;
    LONG r = os::LookUpKey(path, false, &db, &exists);
    if (r == ERROR_SUCCESS && !exists) r = ERROR_FILE_NOT_FOUND;
    if (r == ERROR_SUCCESS) {
        if (os::FaultSim(os::FaultSite::RegistryDeleteKey)) {
            r = ERROR_CANTWRITE;
        } else {
            // The key itself and everything below "path\".
            const std::string below = path + "\\";
            r = os::FromSqlite(os::InTransaction(db, [&] {
                int rc = SQLITE_OK;
                for (const char* sql :
                     {"DELETE FROM vals WHERE key = ?1 OR substr(key, 1, length(?2)) = ?2 COLLATE NOCASE",
                      "DELETE FROM keys WHERE path = ?1 OR substr(path, 1, length(?2)) = ?2 COLLATE NOCASE"}) {
                    Stmt s(db, sql);
                    rc = s.Rc();
                    if (rc != SQLITE_OK) break;
                    s.Text(1, path);
                    s.Text(2, below);
                    int step = s.Step();
                    if (step != SQLITE_DONE) rc = step;
                    if (rc != SQLITE_OK) break;
                }
                return rc;
            }));
        }
    }
    return r;
}

LONG RegCloseKey(HKEY key) {
    {
        std::lock_guard<std::mutex> lock(os::gHandlesMutex);
        if (!os::gHandles.erase(key)) return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}
