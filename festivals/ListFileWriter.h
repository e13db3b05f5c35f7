// The writer of the list file: the store's undeleted records in the ANSI
// form (GB18030, no mark, LF line ends), every kind in table order, each
// opened by a comment line and its section header:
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
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/os/FileResult.h"

class FestivalStore;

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
bool WriteListFile(const FestivalStore& store, std::u16string_view path);
