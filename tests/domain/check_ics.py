#!/usr/bin/env python3
"""Reads a calendar file we wrote with python3-icalendar and compares what it reads back.

Usage: check_ics.py <file.ics> <expectations as JSON>

Expectations: uid, sequence, summary, description, location (strings; empty means absent),
dtstart and dtend ({"date": "YYYY-MM-DD"} or {"datetime": "YYYY-MM-DDTHH:MM:SS"}; dtend may be
null for none), organizer (address or null), attendees (list of [name, address]).
Prints every mismatch and exits with 1 when there is one.
"""
import datetime
import json
import sys

import icalendar

problems = []


def check(what, got, expected):
    if got != expected:
        problems.append(f"{what}: read {got!r}, expected {expected!r}")


def raw_lines(data):
    if not data.endswith(b"\r\n") or data.count(b"\n") != data.count(b"\r\n"):
        problems.append("line ends are not CRLF throughout")
    for number, line in enumerate(data.split(b"\r\n")[:-1], 1):
        if len(line) > 75:
            problems.append(f"line {number} has {len(line)} octets")
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            problems.append(f"line {number} is cut inside a character")


def moment(value):
    # A floating time carries no zone: it is the wall-clock time where the training is.
    if isinstance(value, datetime.datetime):
        if value.tzinfo is not None:
            problems.append(f"{value} is not a floating time")
        return {"datetime": value.replace(tzinfo=None).isoformat()}
    return {"date": value.isoformat()}


def addresses(component, name):
    values = component.get(name)
    if values is None:
        return []
    if not isinstance(values, list):
        values = [values]
    found = []
    for value in values:
        text = str(value)
        if not text.lower().startswith("mailto:"):
            problems.append(f"{name} {text} is no mailto address")
        found.append([str(value.params.get("CN", "")), text[7:]])
    return found


def main():
    path, expected = sys.argv[1], json.loads(sys.argv[2])
    with open(path, "rb") as f:
        data = f.read()
    raw_lines(data)
    calendar = icalendar.Calendar.from_ical(data.decode("utf-8"))
    events = calendar.walk("VEVENT")
    check("number of events", len(events), 1)
    if not events:
        return
    event = events[0]

    method = calendar.get("METHOD")
    method = str(method) if method is not None else None
    organizer = addresses(event, "ORGANIZER")
    # A scheduling request needs an organizer; a plain entry names neither organizer nor attendees.
    check("METHOD", method, "REQUEST" if expected["organizer"] else None)
    check("ORGANIZER", [a for _, a in organizer], [expected["organizer"]] if expected["organizer"] else [])
    check("ATTENDEE", sorted(addresses(event, "ATTENDEE")),
          sorted(expected["attendees"]) if expected["organizer"] else [])

    for name in ("SUMMARY", "DESCRIPTION", "LOCATION"):
        value = event.get(name)
        check(name, str(value) if value is not None else "", expected[name.lower()])
    check("UID", str(event.get("UID")), expected["uid"])
    check("SEQUENCE", int(event.get("SEQUENCE")), expected["sequence"])
    check("DTSTART", moment(event.decoded("DTSTART")), expected["dtstart"])
    check("DTEND", moment(event.decoded("DTEND")) if "DTEND" in event else None, expected["dtend"])
    if "DTSTAMP" not in event:
        problems.append("DTSTAMP is missing")


if __name__ == "__main__":
    main()
    for problem in problems:
        print(problem, file=sys.stderr)
    sys.exit(1 if problems else 0)
