#pragma once

class TTrainingDataModule;

// "Create resources" on an event: the event's course becomes the current course, and each of
// its resources becomes a resource of the event, at the resource's cost and the course's
// quantity. A new event is stored first, so the copies carry its number.
namespace CourseResourceCopy {
// False when the event names no course that exists; nothing is copied then. A refused insert
// right ends the copy after its one message (Abort); a row the database refuses is dropped
// and the next one is tried. Throws Abort, DatabaseError or ValueError when the event
// cannot be stored.
bool copyToEvent(TTrainingDataModule& dm);
} // namespace CourseResourceCopy
