/*
 * Shows one 3DO model in the tree panel and runs opening, saving and the table insert commands on
 * it. The model is either handed to the constructor or read by OnOpenDocument, which keeps it in
 * m_Owned and sets m_OwnsFile; the destructor and OnSaveDocument branch on that flag. Opening also
 * does a trial write to see whether the model reproduces its file, and saving uses that result and
 * the remembered disk state to decide what to ask. Each insert command builds an edit, passes it
 * to Do and then relists the file's items.
 */
#include "documents/Document3do.h"
#include "documents/RecordExplore.h"

#include "documents/TableEdits.h"
#include "documents/WriteQuestions.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"
#include "model3do/C3do.h"

#include <filesystem>
#include <sstream>

CMy3DOEditorDoc::CMy3DOEditorDoc(ITreePanel& panel, C3do* file) : m_3do(file), m_Panel(panel) {
    Attach();
}

// The two links are tested separately, so a model may keep another document yet take this one as
// edit host. It runs again in OnOpenDocument because m_3do then points to a new model.
void CMy3DOEditorDoc::Attach() {
    if (!m_3do)
        return;
    if (!m_3do->m_Document)
        m_3do->m_Document = this;
    if (!m_3do->m_EditHost)
        m_3do->m_EditHost = this;
}

bool CMy3DOEditorDoc::ExploreRecord(Observer& record) {
    return ExploreRecordThrough(*this, record);
}

CMy3DOEditorDoc::~CMy3DOEditorDoc() {
    // A file shown but not owned outlives the document: it must not point back to it.
    if (m_3do && !m_OwnsFile) {
        // Attach may have left another object's link in place, so each link is cleared only when
        // it is this document's.
        if (m_3do->m_Document == this)
            m_3do->m_Document = nullptr;
        if (m_3do->m_EditHost == this)
            m_3do->m_EditHost = nullptr;
    }
    // The item carries a raw pointer to the model, so it is removed here, while m_Owned still
    // holds the model; members are destroyed after this body.
    if (m_OwnsFile && m_3do) {
        if (m_3do->m_TreeItem)
            m_Panel.DeleteItem(m_3do->m_TreeItem);
        m_3do->m_TreeItem = kNoItem;
    }
}

namespace {

// Stands in for the user during the trial write: messages vanish and each question gets a no.
class Silent : public IMessages {
public:
    void MessageBox(const std::string&) override {}
    bool AskYesNo(const std::string&, Question) override { return false; }
};

// Whether writing the model back gives the bytes it was read from; the difference otherwise.
std::optional<CMy3DOEditorDoc::ReadLosses> LossesOf(C3do& file, BinaryReader in) {
    // The same stream was just used to read the model, so it goes back to the start.
    in.Seek(0);
    std::string original(static_cast<std::size_t>(in.Size()), '\0');
    // Read may deliver less than Size reported; the string is cut to what came, so padding zeros
    // do not count as a difference.
    original.resize(in.Read(original.data(), original.size()));
    std::ostringstream written, logs;
    {
        // The inner block limits the silent host and the diverted log to the write itself. The
        // text gathered in logs is dropped.
        Silent silent;
        ScopedHost quiet(HostServices{&silent, nullptr, nullptr, nullptr, nullptr});
        ScopedLogs noLogs(logs);
        file.WriteToStream(written);
    }
    // Content is compared, not just length: a 1000-byte file written back as 1000 bytes with one
    // of them changed still counts as read with losses.
    if (written.view() == original)
        return std::nullopt;
    // The path stays empty here; OnOpenDocument fills it in.
    return CMy3DOEditorDoc::ReadLosses{original.size(), written.view().size(), {}};
}

} // namespace

int CMy3DOEditorDoc::OnOpenDocument(const std::string& path) {
    std::string error;
    auto in = BinaryReader::OpenFile(path, &error);
    if (!in) {
        ShowMessage(StrFormat("Cannot open %s : %s", path.c_str(), error.c_str()));
        return 0;
    }
    m_Owned = std::make_unique<C3do>(this);
    m_3do = m_Owned.get();
    Attach();
    m_3do->m_Name = path;
    m_3do->m_Folder = FolderOf(path);
    m_3do->ReadFromStream(*in);
    m_3do->m_Loaded = 1;
    m_3do->ReadAliases(path);
    // Needs the model fully read and the stream still open, since it writes the one and rereads
    // the other.
    m_ReadLosses = LossesOf(*m_3do, *in);
    if (m_ReadLosses) {
        m_ReadLosses->path = path;
        LogErr() << StrFormat(kReadWithLossesNote, path.c_str(),
                              static_cast<unsigned long long>(m_ReadLosses->writtenBytes),
                              static_cast<unsigned long long>(m_ReadLosses->fileBytes))
                 << std::endl;
    }
    // The identity comes from the source that was read, not from a second look at the path.
    // Another kind of source leaves m_OnDisk as it was.
    if (const auto* file = dynamic_cast<const FileDataSource*>(in->Source().get()))
        m_OnDisk.Remember(path, file->Identity());
    m_OwnsFile = 1;
    m_3do->m_TreeItem = m_Panel.AddItem(
        m_Panel.GetRootItem(), StrFormat("3DO File %s", path.c_str()), TreeImage::Object3do);
    // Lookups such as PointItem and NodeItem give up unless the file's item holds this very model,
    // so the link is set before the children are listed.
    m_Panel.SetItemObject(m_3do->m_TreeItem, m_3do);
    m_3do->AddToTree(m_3do->m_TreeItem, m_Panel);
    return 1;
}

int CMy3DOEditorDoc::OnSaveDocument(const std::string& path) {
    if (!m_3do) {
        ShowMessage("You Must Save the TrackFile that this 3do object is part of");
        return 0;
    }
    m_3do->Load(1);
    // With an error code, equivalent does not throw: a path that does not exist yet gives false,
    // so saving under a new name skips the losses question.
    std::error_code ec;
    if (m_OnDisk.ChangedSince(path)) {
        // What was read with losses is no longer there: this is the one question.
        if (!AskYesNo(StrFormat(kOverwriteChangedQuestion, path.c_str()),
                      Question::OverwriteChanged))
            return 0;
    } else if (m_ReadLosses && std::filesystem::equivalent(path, m_ReadLosses->path, ec) &&
               !AskYesNo(StrFormat(kSaveWithLossesQuestion, path.c_str(),
                                   static_cast<unsigned long long>(m_ReadLosses->writtenBytes),
                                   static_cast<unsigned long long>(m_ReadLosses->fileBytes)),
                         Question::SaveWithLosses)) {
        return 0;
    }
    AskBeforeWriting(*m_3do);
    // The modified mark, the disk state and the losses change only after a successful save. The
    // return value is 0 either way and tells the caller nothing.
    if (m_3do->SaveAs(&path)) {
        m_3do->m_Modified = 0;
        if (m_OwnsFile)
            m_OnDisk.RememberNow(path);
        // The file now holds what the model has.
        if (m_ReadLosses && std::filesystem::equivalent(path, m_ReadLosses->path, ec))
            m_ReadLosses.reset();
        // A lone file is now the one saved: its name and its line in the tree say so.
        if (m_OwnsFile && m_3do->m_Name != path) {
            m_3do->m_Name = path;
            if (m_3do->m_TreeItem != kNoItem)
                m_Panel.SetItemText(m_3do->m_TreeItem, StrFormat("3DO File %s", path.c_str()));
        }
    }
    return 0;
}

CEdit* CMy3DOEditorDoc::OnInsertPoint() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return nullptr;
    }
    auto point = std::make_unique<Point3D>(m_3do, m_3do->m_PointCount);
    // The raw pointer is taken before the point moves into the edit, because the points editor
    // needs it after Do.
    Point3D* added = point.get();
    auto edit = std::make_unique<CAddPointEdit>(*m_3do, std::move(point));
    // Do takes ownership of the edit, so the caller gets a pointer to look at and must not delete
    // it.
    CEdit* done = edit.get();
    Do(std::move(edit));
    // The point stays whether or not its editor is confirmed.
    ExplorePoint(*this, *added, nullptr);
    // Relisting comes after the editor closes, so the tree shows the values it left.
    RebuildFileItems(*m_3do, m_Panel);
    return done;
}

namespace {

// The record its editor confirmed; null when the editor was cancelled (nothing is added).
template <class T> std::unique_ptr<T> FourValuesFromEditor() {
    std::array<double, 4> values{0, 0, 0, 0};
    // The editor starts from four zeros and changes them in place; they are copied to the record
    // in the same order.
    if (!Host().editors->EditPlane(values))
        return nullptr;
    auto record = std::make_unique<T>();
    for (int i = 0; i < 4; ++i)
        record->m_Values[i].m_Value = values[static_cast<std::size_t>(i)];
    return record;
}

} // namespace

// Null also means a cancelled editor; in that case no edit is made and the tree is left alone.
CEdit* CMy3DOEditorDoc::OnAddPlane() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return nullptr;
    }
    auto plane = FourValuesFromEditor<CPlanes>();
    if (!plane)
        return nullptr;
    auto edit = MakeAddPlaneEdit(*m_3do, std::move(plane));
    CEdit* done = edit.get();
    Do(std::move(edit));
    RebuildFileItems(*m_3do, m_Panel);
    return done;
}

// Takes the same steps as OnAddPlane, with the same four-value editor filling a CNormals record.
CEdit* CMy3DOEditorDoc::OnAddNormal() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return nullptr;
    }
    auto normal = FourValuesFromEditor<CNormals>();
    if (!normal)
        return nullptr;
    auto edit = MakeAddNormalEdit(*m_3do, std::move(normal));
    CEdit* done = edit.get();
    Do(std::move(edit));
    RebuildFileItems(*m_3do, m_Panel);
    return done;
}

// Null is returned only without a model: dismissing the name editor still adds a string.
CEdit* CMy3DOEditorDoc::OnAddString() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return nullptr;
    }
    // As the tree's "Insert String": "unknown", unless its name is chosen at once.
    std::string text = "unknown";
    if (std::optional<std::string> name = Host().editors->EditImageName(text))
        text = *name;
    auto edit = std::make_unique<CAddStringEdit>(*m_3do, text);
    CEdit* done = edit.get();
    Do(std::move(edit));
    RebuildFileItems(*m_3do, m_Panel);
    return done;
}
