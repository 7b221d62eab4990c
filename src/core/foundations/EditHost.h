#pragma once

class Observer;

// The document a file belongs to, as the file's records see it. A record's Explore hands itself
// over, so that what its editor confirms becomes an undoable edit of that document rather than
// a write into the record.
class IRecordEditHost {
public:
    virtual ~IRecordEditHost() = default;
    // True when the document ran the record's editor (confirmed or not).
    virtual bool ExploreRecord(Observer& record) = 0;
};
