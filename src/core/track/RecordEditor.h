#pragma once

#include <functional>

class Observer;

// The section, wall and altitude editors are the host's dialogs: the editor changes the record
// in place and answers true on OK. Without one, exploring a record does nothing.
using TrackRecordEditor = std::function<bool(Observer& record)>;
void SetTrackRecordEditor(TrackRecordEditor editor);
// Runs the editor on the record; on OK the owning file is marked modified.
bool EditTrackRecord(Observer& record);
