#pragma once

#include <memory>

class CEdit;
class CEditableDocument;
class CMy3DOEditorDoc;
class Observer;
class Point3D;

// Runs the host's section, wall or altitude editor on a copy of the record; the edit of what it
// confirmed, or null when it was cancelled or the object is no track record.
std::unique_ptr<CEdit> ExploreTrackRecord(Observer& record);
// Runs the points editor on the point; what it changes is done through `target`.
void ExplorePoint(CEditableDocument& target, Point3D& point, CMy3DOEditorDoc* document);

// Explore of a record of one of the document's files (a track record, a camera or a point),
// its result done through `target`; false for an object without an editor here.
bool ExploreRecordThrough(CEditableDocument& target, Observer& record,
                          CMy3DOEditorDoc* document = nullptr);
