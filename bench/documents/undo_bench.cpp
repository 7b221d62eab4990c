// Undo and redo of one edit on the demo track at scale 1 and at the large scale (about a million
// 3DO nodes at 900): the time of each against 5 ms, and the heap an edit holds at both scales,
// whose ratio must stay about 1 (an undo step costs the same whatever the file's size).
#include "archive/Dat.h"
#include "cameras/Cam.h"
#include "demo/DemoTrack.h"
#include "documents/CameraEdit.h"
#include "documents/DatDocument.h"
#include "documents/NodeEdits.h"
#include "documents/PointEdits.h"
#include "documents/RecordEdits.h"
#include "documents/UpdateTrackEdit.h"
#include "foundations/Host.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "track/Trk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lets the bench run unattended: message text is dropped, and of the yes/no questions only the one
// about reading the track tree gets a yes.
struct YesToTheTree : IMessages {
    void MessageBox(const std::string&) override {}
    bool AskYesNo(const std::string&, Question kind) override {
        return kind == Question::ReadTrackTree;
    }
};

// Keeps the fraction, since the times compared with 5 ms can be far below one: 250 microseconds
// gives 0.25.
double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes its own copy because sorting reorders it. The vector must not be empty. With the 41
// samples Measure collects, index 20 is the true middle; an even count would give the upper of the
// two middle values.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts the bytes malloc has handed out and not got back, so freed blocks drop out even while the
// allocator keeps their pages. Resident memory would not show that.
std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// One kind of edit: makes the i-th edit of a series (each on another record where it can).
struct EditKind {
    const char* name;
    std::function<std::unique_ptr<CEdit>(CDatDocument&, std::size_t)> make;
    // Also decides how Measure and main treat the kind: false means 20 edits instead of 2000 in
    // the heap measurement, and no part in the worst memory ratio. Entries that leave it out get
    // true.
    bool sizeFree = true; // whether what it holds can be independent of the file's size
};

Node* NodeWithChild(C3do& file, std::size_t i) {
    // The i-th node below the root that has a child, found by walking down first children.
    Node* node = file.m_Root;
    // The depth aimed at is 3 to 7 levels, varying with i. For i = 13 it is 3 + 3 = 6, and among
    // ten children the search starts at slot 3 and wraps round to slot 2. The walk ends early at a
    // node none of whose children has a child of its own, so the result may lie higher.
    for (std::size_t depth = 0; node && depth < 3 + i % 5; ++depth) {
        Node* next = nullptr;
        for (std::size_t k = 0; k < node->m_Children.size(); ++k)
            if (Node* c = node->m_Children[(i + k) % node->m_Children.size()];
                c && c->ChildCount() > 0) {
                next = c;
                break;
            }
        if (!next)
            break;
        node = next;
    }
    return node;
}

const EditKind kKinds[] = {
    {"Move Point",
     [](CDatDocument& doc, std::size_t i) -> std::unique_ptr<CEdit> {
         auto& points = dynamic_cast<C3do*>(doc.m_Main3do)->m_Points;
         // The large stride scatters successive edits over the table: with 10000 points, i = 2
         // picks 5838 and i = 3 picks 3757.
         Point3D& p = *points[(i * 7919) % points.size()];
         return std::make_unique<CPointMoveEdit>("Move Point", p, PositionOf(p),
                                                 PointXyz{1.0 * i, 2, 3});
     }},
    {"Edit Track Section",
     [](CDatDocument& doc, std::size_t i) -> std::unique_ptr<CEdit> {
         auto& sections = doc.MainTrk()->m_Sections;
         TrackSection& s = sections[(i * 31) % sections.size()];
         // The change is made on a copy, so the record in the track still has its old values when
         // the edit is built from the two.
         TrackSection copy = s;
         copy.m_Length += 1;
         return MakeTrackRecordEdit(s, copy);
     }},
    {"Edit Wall",
     [](CDatDocument& doc, std::size_t i) -> std::unique_ptr<CEdit> {
         auto& walls = doc.MainTrk()->m_Walls;
         WallSection& w = walls[(i * 31) % walls.size()];
         WallSection copy = w;
         copy.m_Height += 1;
         return MakeTrackRecordEdit(w, copy);
     }},
    {"Edit Camera",
     [](CDatDocument& doc, std::size_t i) -> std::unique_ptr<CEdit> {
         auto& cams = doc.MainCam()->m_First;
         CameraRecord& r = cams[i % cams.size()];
         CameraRecord copy = r;
         copy.Float(2) += 1;
         return std::make_unique<CCameraEdit>(doc.MainCam(), r, copy);
     }},
    {"Remove Node",
     [](CDatDocument& doc, std::size_t i) -> std::unique_ptr<CEdit> {
         auto& file = *dynamic_cast<C3do*>(doc.m_Main3do);
         Node* holder = NodeWithChild(file, i);
         auto* empty = new EmptyNode(0, holder);
         AdoptNode(file, empty);
         return std::make_unique<CSetChildSlotEdit>(
             "Remove Node", file, *holder, static_cast<int>(i % holder->m_Children.size()), empty);
     }},
    {"Replace X's",
     [](CDatDocument& doc, std::size_t i) -> std::unique_ptr<CEdit> {
         auto& file = *dynamic_cast<C3do*>(doc.m_Main3do);
         const Point3D& p = *file.m_Points[(i * 7919) % file.m_Points.size()];
         return std::make_unique<CReplaceCoordinatesEdit>(file, 0, static_cast<float>(p.m_X),
                                                          static_cast<float>(p.m_X + 0.5));
     },
     false}, // holds every point it changes
    {"Update Track",
     [](CDatDocument& doc, std::size_t i) -> std::unique_ptr<CEdit> {
         CTrk& trk = *doc.MainTrk();
         // Unlike the other kinds, this changes the track in place before the edit exists, so
         // Compute starts from a section whose length has just changed.
         trk.m_Sections[i % trk.m_Sections.size()].m_Length += 1;
         return CUpdateTrackEdit::Compute(trk);
     },
     false}, // holds every section's start
};

struct Figures {
    double undoMs = 0, redoMs = 0;
    double bytesPerEdit = 0;
};

Figures Measure(CDatDocument& doc, const EditKind& kind) {
    Figures f;
    const int rounds = 41;
    std::vector<double> undo, redo;
    // One edit must be in place before the loop, as each round undoes it and then redoes it,
    // ending in the state it began with.
    doc.Do(kind.make(doc, 1));
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        doc.Undo();
        auto t1 = std::chrono::steady_clock::now();
        doc.Redo();
        auto t2 = std::chrono::steady_clock::now();
        undo.push_back(Ms(t1 - t0));
        redo.push_back(Ms(t2 - t1));
    }
    f.undoMs = Median(undo);
    f.redoMs = Median(redo);

    // The heap N edits add, each done and kept in the history.
    const std::size_t n = kind.sizeFree ? 2000 : 20;
    // Read after the timing, so the first edit and the sample vectors are not counted. Whatever
    // make allocates and the history keeps is counted.
    const std::size_t before = HeapInUse();
    // Starts at index 2 because the timed edit used 1. Each edit is made only after the previous
    // one is done, so it sees the document as that one left it.
    for (std::size_t i = 0; i < n; ++i)
        doc.Do(kind.make(doc, i + 2));
    f.bytesPerEdit = static_cast<double>(HeapInUse() - before) / static_cast<double>(n);
    // Undoes the whole series and the timed edit too, because main passes the same two documents
    // to the next kind.
    while (doc.Undo()) {
    }
    return f;
}

// The document is constructed from the panel, so the panel must be declared first; it is then also
// destroyed last.
struct Track {
    MemoryTreePanel panel;
    CDatDocument doc{panel};
};

std::unique_ptr<Track> OpenDemo(const fs::path& folder, int scale) {
    const fs::path dat = folder / "demo.dat";
    // A demo left by an earlier run is reused, so only the first run at a scale pays for making
    // it. The caller puts the scale in the folder name to keep sizes apart.
    if (!fs::exists(dat)) {
        std::printf("making the demo at scale %d in %s\n", scale, folder.string().c_str());
        if (!MakeDemoTrack(folder.string(), DemoOptions{scale, 1}, nullptr))
            return nullptr;
    }
    auto track = std::make_unique<Track>();
    // These checks let the edit makers and the node count use the 3DO, track and cameras without
    // testing for null.
    if (!track->doc.Open(dat.string()) || !dynamic_cast<C3do*>(track->doc.m_Main3do) ||
        !track->doc.MainTrk() || !track->doc.MainCam())
        return nullptr;
    return track;
}

} // namespace

int main(int argc, char** argv) {
    const int large = argc > 1 ? std::atoi(argv[1]) : 900;
    const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "undo_bench";
    std::ostringstream quiet;
    YesToTheTree messages;
    // Set up before the demos are opened, and declared after the objects it points to so that it
    // goes first.
    ScopedHost host(HostServices{.messages = &messages, .out = &quiet, .err = &quiet});

    auto small = OpenDemo(work / "scale-1", 1);
    auto big = OpenDemo(work / ("scale-" + std::to_string(large)), large);
    if (!small || !big) {
        std::fprintf(stderr, "cannot make or open the demo tracks under %s\n",
                     work.string().c_str());
        return 1;
    }
    auto nodes = [](Track& t) {
        return dynamic_cast<C3do*>(t.doc.m_Main3do)->m_Repository.Count();
    };
    std::printf("demo at scale 1: %zu nodes; at scale %d: %zu nodes\n", nodes(*small), large,
                nodes(*big));
    std::printf("%-20s %9s %9s %12s %12s %12s %9s\n", "edit", "undo ms", "redo ms",
                "vs 5 ms", "bytes/edit 1", "bytes/edit L", "L / 1");
    double worstTime = 0, worstMemory = 0;
    for (const EditKind& kind : kKinds) {
        Figures s = Measure(small->doc, kind);
        Figures b = Measure(big->doc, kind);
        // The slower of the two medians as a share of the 5 ms limit: 0.5 ms gives 0.1.
        const double time = std::max(b.undoMs, b.redoMs) / 5.0;
        // The guard avoids dividing by zero; a ratio of 0 cannot raise the worst figure.
        const double memory = s.bytesPerEdit > 0 ? b.bytesPerEdit / s.bytesPerEdit : 0;
        std::printf("%-20s %9.4f %9.4f %12.5f %12.0f %12.0f %9.2f%s\n", kind.name, b.undoMs,
                    b.redoMs, time, s.bytesPerEdit, b.bytesPerEdit, memory,
                    kind.sizeFree ? "" : "  (holds what it changes)");
        worstTime = std::max(worstTime, time);
        if (kind.sizeFree)
            worstMemory = std::max(worstMemory, memory);
    }
    std::printf("undo/redo at scale %d against 5 ms: %.5f (target <= 1)\n", large, worstTime);
    std::printf("bytes an edit holds, scale %d against scale 1: %.2f (target ~1)\n", large,
                worstMemory);
    // The targets are only printed: missing one does not change the exit status, which is 1 only
    // when a demo cannot be made or opened.
    return 0;
}
