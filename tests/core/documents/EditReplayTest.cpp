// Random sequences of edits, undos and redos on the demo track, then a save read back by a
// fresh document: what was written must be what the model holds, and undoing every step must
// give back the bytes each member's writer produced at the start.
#include "../model3do/Model3doTestUtil.h"

#include "archive/Dat.h"
#include "cameras/Cam.h"
#include "cameras/Camera.h"
#include "demo/DemoTrack.h"
#include "documents/DatDocument.h"
#include "documents/Document3do.h"
#include "documents/FileItems.h"
#include "documents/NodeDialogs.h"
#include "documents/ObjectTreeCommands.h"
#include "documents/PointEdits.h"
#include "documents/PointsEditor.h"
#include "documents/PolygonEditor.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Node.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "support/Fixtures.h"
#include "track/Trk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Aliases(const C3do& file) {
    std::vector<std::string> names;
    for (const auto& p : file.m_Points)
        names.push_back(p->AliasText());
    return names;
}

using MemberBytes = std::map<std::string, std::string>;

// What a save puts into the archive for each member: a member read is written by its writer,
// the others are copied as they are. With `loadedOnly`, only the members read.
MemberBytes WrittenMembers(const CDat& dat, bool loadedOnly = false) {
    MemberBytes bytes;
    for (int i = 0; i < dat.GetCount(); ++i)
        if (CRavolaFile* member = dat.GetMember(i)) {
            if (loadedOnly && !member->m_Loaded)
                continue;
            std::ostringstream out;
            if (member->m_Loaded)
                member->WriteToStream(out);
            else
                member->CopyRawTo(out);
            bytes[member->m_Name] = out.str();
        }
    return bytes;
}

// Where two byte strings first differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at " + std::to_string(i);
}

// The first line where two printed trees differ.
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, m;
    for (int n = 1;; ++n) {
        bool more = static_cast<bool>(std::getline(x, l)), also = static_cast<bool>(std::getline(y, m));
        if (!more && !also)
            return {};
        if (l != m || more != also) {
            return "line " + std::to_string(n) + ": \"" + l + "\" against \"" + m + "\"";
        }
    }
}

// The demo track, made once for all seeds.
class EditReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Dir = new TempDir;
        ASSERT_TRUE(MakeDemoTrack((s_Dir->path() / "demo").string(), DemoOptions{1, 3}, nullptr));
    }
    static void TearDownTestSuite() {
        delete s_Dir;
        s_Dir = nullptr;
    }
    static std::string DemoPath() { return (s_Dir->path() / "demo" / "demo.dat").string(); }
    static TempDir* s_Dir;
};
TempDir* EditReplay::s_Dir = nullptr;

// One replay: an open document, the host's editors answering as a user would, and the random
// steps.
class Replay {
public:
    Replay(const std::string& path, std::uint32_t seed) : m_Rng(seed) {
        EXPECT_TRUE(m_Doc.Open(path));
        m_3do = dynamic_cast<C3do*>(m_Doc.m_Main3do);
        if (m_3do)
            m_Shown = std::make_unique<CMy3DOEditorDoc>(m_Panel, m_3do);
        m_Doc.Changed().Subscribe([this](const Change& c) { m_Commands.Refresh(c); });
        m_Editors.choose = [this](const std::vector<ListChoice>&) {
            static const std::int32_t codes[] = {0x81F, 0x81D, 4, 5, 6};
            return std::optional<std::int32_t>(codes[Pick(5)]);
        };
        m_Editors.plane = [this](std::array<double, 4>& v) {
            for (double& x : v)
                x = Quarter();
            return true;
        };
        m_Editors.imageName = [this](const std::string&) {
            return std::optional<std::string>("name" + std::to_string(Pick(1000)));
        };
    }

    void Step() {
        const int roll = Pick(100);
        if (roll < 20) {
            m_Doc.Undo();
        } else if (roll < 30) {
            m_Doc.Redo();
        } else {
            Edit(Pick(20));
        }
    }

    void Edit(int kind) {
        C3do& file = *m_3do;
        CTrk& trk = *m_Doc.MainTrk();
        switch (kind) {
        case 0: { // a point dragged
            if (file.m_Points.empty())
                return;
            Point3D& p = *file.m_Points[Pick(file.m_Points.size())];
            m_Doc.Do(std::make_unique<CPointMoveEdit>("Move Point", p, PositionOf(p),
                                                      PointXyz{Quarter(), Quarter(), Quarter()}));
            return;
        }
        case 1: { // Replace X's, Y's or Z's from a point's value
            if (file.m_Points.empty())
                return;
            const Point3D& p = *file.m_Points[Pick(file.m_Points.size())];
            const int axis = Pick(3);
            const double old = PositionOf(p)[static_cast<std::size_t>(axis)];
            m_Doc.Do(std::make_unique<CReplaceCoordinatesEdit>(file, axis, static_cast<float>(old),
                                                               static_cast<float>(Quarter())));
            return;
        }
        case 2: { // a section, wall or altitude record confirmed in its editor
            m_Editors.trackRecord = [this](Observer& copy) {
                if (auto* s = dynamic_cast<TrackSection*>(&copy))
                    s->m_Length = 1000 + Pick(40000);
                else if (auto* w = dynamic_cast<WallSection*>(&copy))
                    w->m_Height = Pick(5000);
                else if (auto* a = dynamic_cast<AltitudeSection*>(&copy))
                    a->m_StartHeight = Pick(3000) - 1500;
                return true;
            };
            const int which = Pick(3);
            if (which == 0 && !trk.m_Sections.empty())
                trk.m_Sections[Pick(trk.m_Sections.size())].Explore();
            else if (which == 1 && !trk.m_Walls.empty())
                trk.m_Walls[Pick(trk.m_Walls.size())].Explore();
            else if (!trk.m_Altitudes.empty())
                trk.m_Altitudes[Pick(trk.m_Altitudes.size())].Explore();
            return;
        }
        case 3: { // a camera confirmed in its editor
            CCam& cam = *m_Doc.MainCam();
            auto& list = Pick(2) == 0 || cam.m_Second.empty() ? cam.m_First : cam.m_Second;
            if (list.empty())
                return;
            m_Editors.camera = [this](CameraRecord& values, bool) {
                const int k = 1 + Pick(14);
                if (CameraRecord::IsInteger(k))
                    values.Int(k) = Pick(200) - 100;
                else
                    values.Float(k) = static_cast<float>(Quarter());
                return true;
            };
            CCamera camera(&cam, &list[Pick(list.size())]);
            camera.Explore();
            return;
        }
        case 4:
            m_Doc.OnUpdateTrack();
            return;
        case 5:
            EditNodeFields();
            return;
        case 15:
            PointsEditor();
            return;
        case 16:
            DistanceSwitch();
            return;
        case 17:
            Sprite();
            return;
        case 18:
        case 19:
            PolygonCommand();
            return;
        default:
            TreeCommand(kind - 6);
            return;
        }
    }

    // The points editor on a point: Update or OK with new coordinates, and the Alias box typed
    // into.
    void PointsEditor() {
        C3do& file = *m_3do;
        if (file.m_Points.empty())
            return;
        Point3D& p = *file.m_Points[Pick(file.m_Points.size())];
        CPtsEdit dialog(m_Doc, p);
        std::string alias;
        for (int i = Pick(4); i > 0; --i)
            dialog.OnAliasChanged(alias += static_cast<char>('a' + Pick(26)));
        dialog.m_X = Quarter();
        if (Pick(2) == 0)
            dialog.OnUpdate();
        dialog.m_Z = Quarter();
        dialog.OnOk();
    }

    // "Node T-11 Distance Switch": a child's distance edited from the list, then OK with the
    // numbers or Cancel.
    void DistanceSwitch() {
        auto* node = SomeNodeOf<NodeEleven>();
        if (!node)
            return;
        CDistanceSwitchEdit d(*node, &m_Doc);
        const auto lines = d.ListLines();
        if (!lines.empty()) {
            m_Dialogs.Ok({std::to_string(Quarter())});
            d.ActivateLine(Pick(static_cast<int>(lines.size())));
        }
        if (Pick(2) == 0)
            return; // Cancel keeps the distance
        std::vector<std::string> texts;
        for (int i = 0; i < d.FieldCount(); ++i)
            texts.push_back(std::to_string(Pick(100)));
        if (!d.Accept(texts))
            m_Doc.Do(d.MakeEdit());
    }

    // "Flavor 3 Node Srb Editor" confirmed with a new colour and scale.
    void Sprite() {
        auto* node = SomeNodeOf<NodeSrb>();
        if (!node)
            return;
        CEditSrb d(*node);
        std::vector<std::string> texts;
        for (int i = 0; i < d.FieldCount(); ++i)
            texts.push_back(d.Text(i));
        for (int f : {CEditSrb::kRed, CEditSrb::kGreen, CEditSrb::kBlue, CEditSrb::kAlpha})
            texts[static_cast<std::size_t>(f)] = std::to_string(Pick(256));
        texts[CEditSrb::kScale] = std::to_string(Quarter());
        if (!d.Accept(texts))
            m_Doc.Do(d.MakeEdit());
    }

    // One command of the polygon editor, then OK with a colour or Cancel.
    void PolygonCommand() {
        auto* polygon = SomeNodeOf<NodePolygon>();
        if (!polygon || polygon->m_VertexCount <= 0)
            return;
        using L = CPolygonEditor::List;
        CPolygonEditor e(*polygon, &m_Doc);
        e.Select(L::Vertices, Pick(polygon->m_VertexCount));
        e.Select(L::TexCoords, Pick(polygon->m_VertexCount));
        switch (Pick(7)) {
        case 0: e.VertexUp(); break;
        case 1: e.VertexDown(); break;
        case 2: e.VertexAdd(); break;
        case 3:
            if (polygon->m_VertexCount > 3)
                e.VertexRemove();
            break;
        case 4: e.TexCoordUp(); break;
        case 5: e.SelectTexture(Pick(static_cast<int>(e.TextureNames().size()))); break;
        default: e.Recalculate(); break;
        }
        if (Pick(2) == 0)
            return;
        std::vector<std::string> texts;
        for (int i = 0; i < e.FieldCount(); ++i)
            texts.push_back(e.Text(i));
        texts[CPolygonEditor::kRed] = std::to_string(Pick(256));
        if (!e.Accept(texts))
            e.OnOk();
    }

    // A node of the class in the tree as it is now (a node cut or replaced may be gone).
    template <class T> T* SomeNodeOf() {
        std::vector<T*> found;
        std::vector<Node*> stack{m_3do ? m_3do->m_Root : nullptr};
        std::unordered_set<Node*> seen;
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (!n || !seen.insert(n).second)
                continue;
            if (auto* t = dynamic_cast<T*>(n))
                found.push_back(t);
            for (Node* c : n->m_Children)
                stack.push_back(c);
        }
        return found.empty() ? nullptr : found[Pick(found.size())];
    }

    // A node's own editor confirmed with some of its numbers changed.
    void EditNodeFields() {
        Node* node = SomeNode();
        if (!node)
            return;
        auto dialog = MakeNodeDialog(*node, &m_Doc);
        auto* fields = dynamic_cast<CNodeFieldsDialog*>(dialog.get());
        if (!fields)
            return;
        std::vector<std::string> texts;
        for (int i = 0; i < fields->FieldCount(); ++i) {
            std::string text = fields->Text(i);
            if (Pick(2) == 0 && fields->Enabled(i) && !fields->ReadOnly(i)) {
                if (fields->TypeOf(i) == CValueDialog::FieldType::Integer)
                    text = std::to_string(std::stoll(text) + Pick(3) - 1);
                else if (fields->TypeOf(i) != CValueDialog::FieldType::Text &&
                         fields->TypeOf(i) != CValueDialog::FieldType::Check)
                    text = std::to_string(Quarter());
            }
            texts.push_back(text);
        }
        if (fields->Accept(texts))
            return; // refused: a value the file cannot hold
        if (auto edit = fields->MakeEdit())
            m_Doc.Do(std::move(edit));
    }

    void TreeCommand(int which) {
        Node* node = SomeNode();
        if (!node || node == m_3do->m_Root)
            return;
        RebuildFileItems(*m_3do, m_Doc.m_Panel, node);
        const TreeItem item = NodeItem(*m_3do, m_Doc.m_Panel, *node);
        if (!item)
            return;
        switch (which) {
        case 0: m_Commands.RemoveNode(item); return;
        case 1: m_Commands.CutNode(item); return;
        case 2: m_Commands.CopyNode(item); return;
        case 3: m_Commands.PasteNode(item); return;
        case 4: m_Commands.InsertPoint(item); return;
        case 5: m_Commands.InsertPlane(item); return;
        case 6: m_Commands.InsertString(item); return;
        case 7: m_Commands.ReplaceNode(item); return;
        default: m_Commands.InsertChildNode(item); return;
        }
    }

    // A node reached from the root by random steps down.
    Node* SomeNode() {
        Node* node = m_3do ? m_3do->m_Root : nullptr;
        for (int depth = 0; node && depth < 64 && Pick(6) != 0; ++depth) {
            std::vector<Node*> children;
            for (Node* c : node->m_Children)
                if (c)
                    children.push_back(c);
            if (children.empty())
                break;
            node = children[Pick(children.size())];
        }
        return node;
    }

    std::size_t Pick(std::size_t n) { return n ? m_Rng() % n : 0; }
    int Pick(int n) { return static_cast<int>(Pick(static_cast<std::size_t>(n))); }
    // Values a float holds exactly, so that a save and a read give them back.
    double Quarter() { return (Pick(4001) - 2000) * 0.25; }

    RecordingHost m_Host;
    ScopedEditors m_Editors;
    RecordingDialogs m_Dialogs; // the points editor opened by Insert Point: cancelled
    MemoryTreePanel m_Panel;
    CDatDocument m_Doc{m_Panel};
    CObjectTreeCommands m_Commands{m_Panel, [this](CRavolaFile&) { return &m_Doc; }};
    C3do* m_3do = nullptr;
    // The track's object shown in a 3D view: its points can be named.
    std::unique_ptr<CMy3DOEditorDoc> m_Shown;

private:
    std::mt19937 m_Rng;
};

} // namespace

TEST_F(EditReplay, SavedEditsReadBackAndUndoingAllRestoresEveryMember) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        Replay replay(DemoPath(), seed);
        ASSERT_NE(replay.m_3do, nullptr);
        ASSERT_NE(replay.m_Doc.MainTrk(), nullptr);
        ASSERT_NE(replay.m_Doc.MainCam(), nullptr);
        const MemberBytes start = WrittenMembers(*replay.m_Doc.m_Dat, true);
        const std::vector<std::string> aliases = Aliases(*replay.m_3do);

        for (int step = 0; step < 400; ++step)
            replay.Step();

        // The save, read back as the CLI reads a track.
        // (Main members are named after the archive: the copy keeps its name.)
        const fs::path saved = s_Dir->path() / ("saved" + std::to_string(seed)) / "demo.dat";
        fs::create_directories(saved.parent_path());
        ASSERT_TRUE(replay.m_Doc.Save(saved.string()));
        fs::rename(fs::path(saved).replace_extension(".tmp"), saved);
        const MemberBytes edited = WrittenMembers(*replay.m_Doc.m_Dat);
        {
            MemoryTreePanel panel;
            CDatDocument reread(panel);
            ASSERT_TRUE(reread.Open(saved.string()));
            const MemberBytes back = WrittenMembers(*reread.m_Dat);
            ASSERT_EQ(back.size(), edited.size());
            for (const auto& [name, bytes] : edited) {
                SCOPED_TRACE(name);
                EXPECT_TRUE(back.at(name) == bytes) << FirstDifference(back.at(name), bytes);
            }
            // The node tree as "Output Tree" writes it, record positions left out (a save lays
            // the records out afresh).
            auto* back3do = dynamic_cast<C3do*>(reread.m_Main3do);
            ASSERT_NE(back3do, nullptr);
            EXPECT_EQ(FirstDifferentLine(WithoutPositions(Dump(*back3do)),
                                         WithoutPositions(Dump(*replay.m_3do))),
                      "");
        }

        int undos = 0;
        while (replay.m_Doc.Undo())
            ++undos;
        EXPECT_GT(undos, 50); // the replay did edit
        const MemberBytes undone = WrittenMembers(*replay.m_Doc.m_Dat, true);
        for (const auto& [name, bytes] : start) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(undone.at(name) == bytes) << FirstDifference(undone.at(name), bytes);
        }
        EXPECT_EQ(Aliases(*replay.m_3do), aliases);
        EXPECT_EQ(replay.m_3do->m_Modified, 0);
        EXPECT_EQ(replay.m_Doc.MainTrk()->m_Modified, 0);
        EXPECT_EQ(replay.m_Doc.MainCam()->m_Modified, 0);
    }
}
