/*
 * Runs one publish pass of events to a CalDAV collection and keeps the state file that lets a pass
 * tell its own resources from anyone else's. StatePath, LoadState and SaveState locate, read and
 * atomically rewrite that file. Sync lists the collection once, then compares each wanted resource
 * name with the server's ETag and with the stored ETag and content digest. It creates, updates or
 * deletes through the client and records each problem in the report. The caller loads the state
 * before Sync and supplies saveState, which Sync calls every kSaveEvery writes and once at the
 * end.
 */
#include "export/CalDavSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "export/Digest.h"
#include "export/IcsWriter.h"
#include "platform/os/ReadOpen.h"

namespace calexport {

namespace {

// Writes are saved to the state file in batches of this many.
constexpr int kSaveEvery = 50;

// Only a 2xx answer that actually arrived counts; Sync checks 412 and 404 separately.
bool Success(const HttpResult& r) { return r.transportOk && r.status >= 200 && r.status < 300; }

std::string Describe(const HttpResult& r) {
    if (!r.transportOk) return r.error;
    std::string s = "HTTP " + std::to_string(r.status);
    return s;
}

// The event's content without the stamp: equal digests, equal resources.
std::string ContentDigest(const CalendarEvent& e) {
    // Stamp 0 keeps the run's own stamp out of the digest, so two runs over an unchanged event
    // give equal digests and the second sends nothing.
    return Digest().Add(ResourceText(e, 0)).Hex();
}

}  // namespace

// Distinct for distinct events because BuildEvents makes every UID unique.
std::string ResourceName(const CalendarEvent& event) { return event.uid + ".ics"; }

std::string StatePath(const std::string& url, const std::string& user) {
    std::string base;
    // XDG_STATE_HOME is used only when it is an absolute path; otherwise $HOME/.local/state, or
    // ./.local/state when HOME is unset or empty.
    if (const char* s = std::getenv("XDG_STATE_HOME"); s && *s == '/') {
        base = s;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/state";
    }
    // URL and user are digested together, so each collection and account pair gets its own file;
    // two users of one URL never share a state.
    return base + "/moonleaf/sync/" + Digest().Add(url).Add(user).Hex() + ".tsv";
}

//   # moonleaf sync state for URL        first line, for people
//   NAME \t ETAG \t DIGEST               one line per resource this client wrote
bool LoadState(const std::string& path, SyncState* state, std::string* error) {
    // Cleared first so a missing file or a failed read leaves an empty state, not whatever the
    // caller held.
    state->clear();
    std::string text, why;
    if (!os::ReadRegularFile(path, 64 << 20, &text, &why)) {
        // A file that does not exist yet means a first run: empty state, success.
        if (errno == ENOENT) return true;
        *error = "cannot read the sync state '" + path + "': " + why;
        return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find('\t');
        // A line needs two tabs: the text before the first is the name, between them the ETag, the
        // rest the digest. Lines with fewer tabs are skipped, and a repeated name keeps its last
        // line.
        const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        (*state)[line.substr(0, a)] = SyncStateEntry{line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    }
    return true;
}

bool SaveState(const std::string& path, const std::string& url, const SyncState& state, std::string* error) {
    std::error_code ec;
    // The error is ignored here; a missing directory shows up as the open below failing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ostringstream out;
    out << "# moonleaf sync state for " << url << "\n";
    for (const auto& [name, e] : state) out << name << '\t' << e.etag << '\t' << e.digest << '\n';
    const std::string text = out.str();
    const std::string tmp = path + ".tmp";
    // Mode 0600 keeps the file to its owner. Writing a temporary file, syncing it and then
    // renaming it means a reader sees either the old state or the whole new one.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        // fsync and close run even when write fell short, so the descriptor is always closed; ok
        // stays false if any step failed.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    // Rename only after a complete, synced write, so a partial file never replaces the old state.
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        *error = "cannot write the sync state '" + path + "': " + std::strerror(errno);
        ::unlink(tmp.c_str());
    }
    return ok;
}

void Sync(CalDavClient& client, const std::vector<CalendarEvent>& events, SyncState* state, std::time_t stamp,
          const std::function<void(const SyncState&)>& saveState, SyncReport* report) {
    *report = SyncReport{};
    report->events = static_cast<int>(events.size());
    std::map<std::string, std::string> server;
    HttpResult listing;
    if (!client.List(&server, &listing)) {
        // Without a listing nothing can be compared, so nothing is sent. For example, a 200 answer
        // that is not a multistatus gives "HTTP 200: " plus the client's reason, while a refused
        // connection gives just the transport error.
        report->listError = listing.transportOk && listing.error.empty() ? Describe(listing)
                            : listing.transportOk ? Describe(listing) + ": " + listing.error
                                                  : listing.error;
        report->requests = client.Requests();
        return;
    }
    report->listed = true;

    int unsaved = 0;
    // Counts successful writes and saves the state every kSaveEvery (50) of them, so a run that
    // stops part-way leaves at most 49 writes unrecorded.
    auto wrote = [&] {
        if (++unsaved >= kSaveEvery) {
            saveState(*state);
            unsaved = 0;
        }
    };
    auto problem = [&](const std::string& name, const std::string& summary, const HttpResult* r, std::string message,
                       bool conflict) {
        // The status is kept only when an answer arrived; a transport failure appends its error to
        // the message instead.
        SyncProblem p{name, summary, r && r->transportOk ? r->status : 0, std::move(message), conflict};
        if (r && !r->transportOk) p.message += ": " + r->error;
        report->problems.push_back(std::move(p));
    };
    // Set when a successful PUT came back without an ETag; the collection is then listed once more
    // at the end.
    bool etagMissing = false;

    std::map<std::string, const CalendarEvent*> wanted;
    // Keyed by resource name, so the loop below runs in name order and can look each name up in
    // both state and listing.
    for (const CalendarEvent& e : events) wanted[ResourceName(e)] = &e;

    for (const auto& [name, e] : wanted) {
        const std::string digest = ContentDigest(*e);
        const auto mine = state->find(name);
        const auto there = server.find(name);
        // On the server: touched only if this client wrote it and the listed ETag is still the
        // recorded one.
        if (there != server.end()) {
            if (mine == state->end()) {
                problem(name, e->summary, nullptr, "a resource of this name exists on the server but was not written by this sync; left alone", true);
                continue;
            }
            if (mine->second.etag != there->second) {
                problem(name, e->summary, nullptr, "changed on the server since the last sync; not overwritten", true);
                continue;
            }
            if (mine->second.digest == digest) {
                ++report->unchanged;
                continue;
            }
            // Guarded by the listed ETag, which equals the recorded one here; a 412 means the
            // resource changed between the listing and this PUT.
            const HttpResult r = client.Put(name, ResourceText(*e, stamp), there->second);
            if (Success(r)) {
                // The new ETag and digest replace the entry, so the next run sees this resource as
                // unchanged.
                mine->second = SyncStateEntry{r.etag, digest};
                etagMissing |= r.etag.empty();
                ++report->updated;
                wrote();
            } else if (r.transportOk && r.status == 412) {
                problem(name, e->summary, &r, "changed on the server since the last sync; not overwritten", true);
            } else {
                problem(name, e->summary, &r, "update refused", false);
            }
            continue;
        }
        // Not on the server: new, or removed there since (then written anew).
        const HttpResult r = client.Put(name, ResourceText(*e, stamp), "");
        if (Success(r)) {
            (*state)[name] = SyncStateEntry{r.etag, digest};
            etagMissing |= r.etag.empty();
            ++report->created;
            wrote();
        } else if (r.transportOk && r.status == 412) {
            problem(name, e->summary, &r, "created on the server by someone else meanwhile; not overwritten", true);
        } else {
            problem(name, e->summary, &r, "create refused", false);
        }
    }

    // Resources this client wrote whose events are gone.
    for (auto it = state->begin(); it != state->end();) {
        // Copied, because erase below invalidates the iterator holding the name.
        const std::string name = it->first;
        // Still wanted: the first loop already handled it.
        if (wanted.count(name)) {
            ++it;
            continue;
        }
        const auto there = server.find(name);
        if (there == server.end()) {  // already gone
            // Already deleted on the server, so only the entry is left to forget; erase returns
            // the next entry.
            it = state->erase(it);
            continue;
        }
        if (there->second != it->second.etag) {
            problem(name, "", nullptr, "changed on the server since the last sync; not deleted", true);
            ++it;
            continue;
        }
        const HttpResult r = client.Delete(name, it->second.etag);
        // A 404 means the resource went away after the listing, which counts as deleted.
        if (Success(r) || (r.transportOk && r.status == 404)) {
            it = state->erase(it);
            ++report->deleted;
            wrote();
            continue;
        }
        if (r.transportOk && r.status == 412)
            problem(name, "", &r, "changed on the server since the last sync; not deleted", true);
        else
            problem(name, "", &r, "delete refused", false);
        // A refused delete keeps the entry, so the next run tries again.
        ++it;
    }

    // A server that answers a PUT without an ETag: read the ETags once more.
    if (etagMissing) {
        std::map<std::string, std::string> after;
        HttpResult again;
        if (client.List(&after, &again)) {
            for (auto& [name, entry] : *state) {
                const auto there = after.find(name);
                // Only entries still lacking an ETag take one; if this second listing fails they
                // stay empty.
                if (entry.etag.empty() && there != after.end()) entry.etag = there->second;
            }
        }
    }
    // The final save covers the writes made since the last batch save.
    saveState(*state);
    report->requests = client.Requests();
    report->writes = client.Writes();
}

}  // namespace calexport
