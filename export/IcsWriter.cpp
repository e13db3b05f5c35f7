/*
 * Builds RFC 5545 text for calendar events with libical and returns it as plain strings. NewEvent
 * maps one event to a VEVENT component, either a UTC moment or an all-day span with its
 * recurrence, exception dates and extra dates. TakeText serialises a component and frees both the
 * libical string and the component, so no libical object outlives a call. CalendarText writes the
 * calendar's own lines once and places each event's text between them.
 */
#include "export/IcsWriter.h"

#include <libical/ical.h>

#include <cstdlib>

namespace calexport {

namespace {

constexpr const char* kProductId = "-//Moonleaf//Lunar festival list//ZH";

// A date-only value; with is_date set, libical writes it without a time part.
icaltimetype Day(const SolarDate& d) {
    icaltimetype t = icaltime_null_date();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    t.is_date = 1;
    return t;
}

// A TEXT value holds no control characters but the line break, which libical
// escapes as \n: a carriage return (alone or before a line feed) becomes a
// line break, other controls are left out.
std::string TextValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A carriage return followed by a line feed makes a single line break. For example,
        // "a\r\nb\r" becomes "a\nb\n".
        if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if ((c >= 0x20 && c != 0x7F) || c == '\n' || c == '\t') {
            out += static_cast<char>(c);
        }
    }
    return out;
}

icalcomponent* NewEvent(const CalendarEvent& e, std::time_t stamp) {
    icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(ev, icalproperty_new_uid(e.uid.c_str()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone())));
    // A negative beijingMinute marks an all-day event.
    if (e.beijingMinute >= 0) {
        // A moment (no DTEND), in UTC: Beijing time less eight hours.
        icaltimetype t = icaltime_null_time();
        t.year = e.start.year;
        t.month = e.start.month;
        t.day = e.start.day;
        t.hour = e.beijingMinute / 60;
        t.minute = e.beijingMinute % 60;
        // The hour shift carries across midnight. For example, minute 30 on the 5th is 00:30
        // Beijing time and becomes 16:30 UTC on the 4th.
        icaltime_adjust(&t, 0, -8, 0, 0);
        icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
        icalcomponent_add_property(ev, icalproperty_new_dtstart(t));
    } else {
        icalcomponent_add_property(ev, icalproperty_new_dtstart(Day(e.start)));
        // DTEND is the next day, which makes the event span exactly one whole day.
        icalcomponent_add_property(ev, icalproperty_new_dtend(Day(calendar::NextDay(e.start))));
    }
    icalcomponent_add_property(ev, icalproperty_new_summary(TextValue(e.summary).c_str()));
    if (!e.description.empty()) icalcomponent_add_property(ev, icalproperty_new_description(TextValue(e.description).c_str()));
    icalcomponent_add_property(ev, icalproperty_new_categories(CategoryName(e.kind)));
    // Transparent, so the event does not show the user as busy.
    icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (!e.rule.empty())
        icalcomponent_add_property(ev, icalproperty_new_rrule(icalrecurrencetype_from_string(e.rule.c_str())));
    for (const SolarDate& d : e.exceptionDays) icalcomponent_add_property(ev, icalproperty_new_exdate(Day(d)));
    for (const SolarDate& d : e.extraDays) {
        icaldatetimeperiodtype p{};
        p.time = Day(d);
        p.period = icalperiodtype_null_period();
        icalproperty* rdate = icalproperty_new_rdate(p);
        // The VALUE=DATE parameter marks the RDATE as a date rather than a date-time.
        icalproperty_add_parameter(rdate, icalparameter_new_value(ICAL_VALUE_DATE));
        icalcomponent_add_property(ev, rdate);
    }
    return ev;
}

icalcomponent* NewCalendar() {
    icalcomponent* cal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid(kProductId));
    icalcomponent_add_property(cal, icalproperty_new_calscale("GREGORIAN"));
    return cal;
}

std::string TakeText(icalcomponent* c) {
    // A null result from libical becomes empty text. The string is freed with free because this
    // call returns memory the caller owns.
    char* text = icalcomponent_as_ical_string_r(c);
    std::string out = text ? text : "";
    std::free(text);
    icalcomponent_free(c);
    return out;
}

}  // namespace

std::string EventComponentText(const CalendarEvent& event, std::time_t stamp) {
    return TakeText(NewEvent(event, stamp));
}

std::string CalendarText(const std::vector<CalendarEvent>& events, std::time_t stamp) {
    // The calendar's own lines around the events, each event serialised on
    // its own so a long list never sits twice in memory as components.
    std::string head = TakeText(NewCalendar());
    const std::string end = "END:VCALENDAR\r\n";
    // The serialised header ends with END:VCALENDAR; the text before it is kept, and the end line
    // is written again after the events.
    const size_t cut = head.rfind(end);
    std::string out = head.substr(0, cut);
    out.reserve(out.size() + events.size() * 320);  // a typical event's text
    for (const CalendarEvent& e : events) out += EventComponentText(e, stamp);
    out += end;
    return out;
}

std::string ResourceText(const CalendarEvent& event, std::time_t stamp) {
    icalcomponent* cal = NewCalendar();
    // The event becomes a child of the calendar, so freeing the calendar in TakeText frees the
    // event too.
    icalcomponent_add_component(cal, NewEvent(event, stamp));
    return TakeText(cal);
}

}  // namespace calexport
