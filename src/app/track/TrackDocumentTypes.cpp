/*
 * Registers four document types with the frame, giving each its own provider, which makes the
 * documents and their windows. The providers share one TrackContext and keep it alive between
 * them.
 */
#include "TrackDocumentTypes.h"

#include "DocumentFrame.h"
#include "TrackContext.h"
#include "TrackDocument.h"
#include "TrackPlanWindow.h"
#include "TrackTableWindow.h"
#include "model3do/C3do.h"

namespace {

class TrackProvider : public DocumentTypeProvider {
public:
    TrackProvider(std::shared_ptr<TrackContext> context, DocumentType type)
        : m_Context(std::move(context)), m_Type(type) {}

    std::unique_ptr<EditorDocument> Open(const std::string& path) override {
        auto document = std::make_unique<TrackDocument>(*m_Context, m_Type);
        // A document that failed to open is destroyed on return, and its destructor takes it off
        // the context's list.
        if (!document->Open(path))
            return nullptr;
        return document;
    }

    std::unique_ptr<EditorDocument> Restore(const RecoveryCopy& copy) override {
        auto document = std::make_unique<TrackDocument>(*m_Context, m_Type);
        if (!document->Restore(copy))
            return nullptr;
        return document;
    }

    DocumentView* CreateView(EditorDocument& document) override {
        auto* track = dynamic_cast<TrackDocument*>(&document);
        if (!track)
            return nullptr;
        // The provider's own type decides on the table, so a document opened as another type can
        // be shown in one too.
        if (m_Type == DocumentType::TrkTable)
            return new TrackTableWindow(*track);
        return new TrackPlanWindow(*track, track->Type());
    }

private:
    std::shared_ptr<TrackContext> m_Context;
    DocumentType m_Type;
};

} // namespace

void RegisterTrackDocumentTypes(IDocumentFrame& frame) {
    // Made once, outside the loop: each context connects the tree's signals, so one per type would
    // run a tree command four times per activation.
    auto context = std::make_shared<TrackContext>(frame);
    for (DocumentType type : {DocumentType::TrackProject, DocumentType::TrackArchive,
                              DocumentType::LoneTrk, DocumentType::TrkTable})
        frame.RegisterDocumentType(type, std::make_unique<TrackProvider>(context, type));
}
