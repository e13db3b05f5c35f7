// The festival list the day commands (`day`, `ics`, `sync`) read: the file
// --list names, or without one the widget folder's list below the device
// root (\Widgets\Moonleaf\sys_festivals.txt).
#pragma once

class FestivalStore;

namespace moonleaf {

// Loads the list into `store` and sets *dayStore to it, or to null when no
// list loads (none there, or the UTF-8 form): the widget then has no store
// either, so the days show the fixed festival tables and no icons. `list`
// is a native path read as it is (null: the widget folder's list). False
// when `list` names no regular file.
bool LoadDayList(const char* list, FestivalStore* store, FestivalStore** dayStore);

}  // namespace moonleaf
