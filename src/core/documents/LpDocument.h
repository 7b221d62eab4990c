#pragma once

#include "documents/Edit.h"
#include "foundations/TreePanel.h"

#include <memory>
#include <string>

class CLpSet;

// The document of the AI-line chart: one opened .lp file, or a track's six lines ("LP Charts").
class CLpDocument : public CEditableDocument {
public:
    CLpDocument();
    // The line set of a track, which the track's archive owns.
    explicit CLpDocument(CLpSet& trackLines);
    ~CLpDocument();
    CLpDocument(const CLpDocument&) = delete;
    CLpDocument& operator=(const CLpDocument&) = delete;

    // Opens a single line file and lists it under `parent`; succeeds even when the line
    // cannot be read, as the chart then shows an empty line.
    bool OnOpenDocument(const std::string& path, ITreePanel& panel, TreeItem parent);

    CLpSet& Lines() const { return *m_Lines; }

private:
    std::unique_ptr<CLpSet> m_Owned;
    CLpSet* m_Lines;
};
