// Publishing the events to a CalDAV collection, one resource per event.
//
// The sync keeps a small state file of what it wrote: for each resource it
// created, the ETag the server gave and a digest of the event's content.
// With it a run
//   - lists the collection once (PROPFIND depth 1);
//   - creates a resource for a new event (If-None-Match: *), updates one whose
//     content digest changed (If-Match: the ETag it wrote), deletes one whose
//     event is gone (If-Match), and sends nothing for the rest;
//   - never touches a resource it did not create;
//   - treats a resource whose ETag is not the one it wrote as changed on the
//     server: reported as a conflict and left alone (its state kept, so the
//     next run reports it again; deleting it on the server lets the next run
//     write it anew).
#pragma once
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "export/CalDavClient.h"
#include "export/CalendarEvents.h"

namespace calexport {

struct SyncStateEntry {
    std::string etag;
    std::string digest;
};
// Resource name -> what this client last wrote there.
using SyncState = std::map<std::string, SyncStateEntry>;

// The state file of a collection: $XDG_STATE_HOME/moonleaf/sync/<digest of
// URL and user>.tsv ($HOME/.local/state when XDG_STATE_HOME is unset).
std::string StatePath(const std::string& url, const std::string& user);
// A missing file is an empty state; false only when it exists and cannot be read.
bool LoadState(const std::string& path, SyncState* state, std::string* error);
// Written to a temporary file and renamed over the old one.
bool SaveState(const std::string& path, const std::string& url, const SyncState& state, std::string* error);

struct SyncProblem {
    std::string name;     // resource name
    std::string summary;  // the event's summary, when known
    long status = 0;      // the server's HTTP status; 0 when none
    std::string message;
    bool conflict = false;
};

struct SyncReport {
    int events = 0;
    int created = 0, updated = 0, deleted = 0, unchanged = 0;
    std::vector<SyncProblem> problems;
    int requests = 0, writes = 0;
    bool listed = false;       // false: the collection could not be listed, nothing was sent
    std::string listError;
};

// The resource name of an event ("<uid>.ics").
std::string ResourceName(const CalendarEvent& event);

// One run. `saveState` is called after every batch of writes and at the end
// so that what the server holds and the state agree even when a run stops
// part-way.
void Sync(CalDavClient& client, const std::vector<CalendarEvent>& events, SyncState* state, std::time_t stamp,
          const std::function<void(const SyncState&)>& saveState, SyncReport* report);

}  // namespace calexport
