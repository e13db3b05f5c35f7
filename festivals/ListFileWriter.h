// The writer of the list file. A new list (a store without a loaded file, or
// whose file held no line) is written in the ANSI form (GB18030, no mark, LF
// line ends), every kind in table order, each opened by a comment line and
// its section header:
//
//   #农历生日                    comment: the kind's label
//   [LunarBirth]                 header: the kind's section name
//   19800316|A|B                 kinds 1-6: "%04d%02d%02d" date | name | detail
//   ...                          (the six other kinds alike)
//   #公历提醒
//   [SolarRemind]
//   5|每周|C                     Weekly, Monthly: "%d" number | word | detail
//   20101001|倒计|D              CountDown, CountUp: date | word | detail
//
// An empty store gives the fourteen comment and header lines.
//
// A loaded list is written back over the image of its file (FestivalStore::
// Image): in the form it was read in (mark, GB18030 / UTF-8 / UTF-16, CR LF
// or LF), every line as it stood, except that deleted records lose their
// line, changed records get a new one in their place, and added records
// follow the last line of their kind's last section (a section the file
// lacks is added at the end, before an unterminated last line). Lines the
// reader skipped (comments, unknown sections, broken records) stay where
// they were, so a save changes only what the user changed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/os/FileResult.h"

class FestivalStore;
struct FestivalRecord;
namespace festivals {

struct ListFileImage;

// A record's line text without line end: "%04d%02d%02d" (or "%d" for weekly
// and monthly reminders) | name or reminder word | detail.
std::u16string RecordLineText(const FestivalRecord& record);

// The whole file content; with `next`, also its image (what a store holds
// after saving it).
std::string BuildListFile(const FestivalStore& store, ListFileImage* next);

// Calls `line` with every line of the file, line feed included, in order.
// Stops and returns false as soon as `line` returns false.
bool ForEachListLine(const FestivalStore& store, const std::function<bool(std::string_view)>& line);

// The whole file content.
std::string ListFileText(const FestivalStore& store);

// Writes the file atomically with os::ReplaceFile: a temporary file in the
// same folder receives the content (one piece per line, for fault
// simulation) and is renamed over `path`. Any failure removes the temporary
// file, leaves an existing file untouched and says why; a missing folder
// creates nothing, and a file that may not be written is kept (EACCES).
os::FileResult SaveListFile(const FestivalStore& store, std::u16string_view path);
// The same with an image already built (BuildListFile): its bytes, one
// piece per line.
os::FileResult SaveListImage(const ListFileImage& image, std::u16string_view path);

}  // namespace festivals
