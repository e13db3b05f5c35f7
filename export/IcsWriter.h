// Calendar events as RFC 5545 text, built and serialised by libical (which
// escapes TEXT values and folds long lines).
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "export/CalendarEvents.h"

namespace calexport {

// One VEVENT. `stamp` is the DTSTAMP (UTC seconds); everything else comes
// from the event, so the same event gives the same text apart from the stamp.
std::string EventComponentText(const CalendarEvent& event, std::time_t stamp);

// A whole VCALENDAR holding `events`, in their order.
std::string CalendarText(const std::vector<CalendarEvent>& events, std::time_t stamp);

// A VCALENDAR holding one event: the body of a CalDAV resource.
std::string ResourceText(const CalendarEvent& event, std::time_t stamp);

}  // namespace calexport
