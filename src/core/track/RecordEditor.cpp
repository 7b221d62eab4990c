
#include "track/AltitudeSection.h"
#include "track/TrackSection.h"
#include "track/Trk.h"
#include "track/WallSection.h"

#include <cstring>

#include "foundations/EditHost.h"
#include "foundations/Log.h"

namespace {
// The document runs the editor, so that the change is an edit it announces and can undo. A
// record outside any document has nowhere to keep a change: it is left as it is.
void ByDocument(Observer& record, CTrk* owner) {
    if (owner && owner->m_EditHost && owner->m_EditHost->ExploreRecord(record))
        return;
    LogErr() << "Cannot edit the record: it belongs to no open document"
             << std::endl;
}
} // namespace

void TrackSection::Explore() {
    ByDocument(*this, m_Trk);
}
void WallSection::Explore() {
    ByDocument(*this, m_Trk);
}
void AltitudeSection::Explore() {
    ByDocument(*this, m_Trk);
}

TreeImage TrackSection::TreeImage() const {
    if (!IsCurved())
        return ::TreeImage::StraightSection;
    // A curved section with zero curvature gets the forward image.
    return m_Curvature >= 0 ? ::TreeImage::CurvedSection : ::TreeImage::CurvedBackSection;
}

float TrackSection::Unk6AsFloat() const {
    float f;
    // Copies the bits without converting the number: 0x3F800000 becomes 1.0, not 1065353216.0.
    std::memcpy(&f, &m_Unk6, sizeof f);
    return f;
}
