/*
 * Routes the editing of track records. Explore offers the record to the owner's edit host first
 * and runs the editor directly only if there is no owner or host, or the host declines.
 * EditTrackRecord finds the concrete type by dynamic_cast, because the owner to mark modified is a
 * member of each type.
 */
#include "track/RecordEditor.h"

#include "track/AltitudeSection.h"
#include "track/TrackSection.h"
#include "track/Trk.h"
#include "track/WallSection.h"

#include <cstring>

#include "foundations/Host.h"

namespace {
bool EditOwned(Observer& record, CTrk* owner) {
    if (!Host().editors->EditTrackRecord(record))
        return false;
    if (owner)
        owner->m_Modified = 1;
    return true;
}
} // namespace

bool EditTrackRecord(Observer& record) {
    if (auto* s = dynamic_cast<TrackSection*>(&record)) {
        const bool edited = EditOwned(record, s->m_Trk);
        // The editor may have changed the length or type in place.
        if (s->m_Trk)
            s->m_Trk->SectionsChanged();
        return edited;
    }
    if (auto* w = dynamic_cast<WallSection*>(&record))
        return EditOwned(record, w->m_Trk);
    if (auto* a = dynamic_cast<AltitudeSection*>(&record))
        return EditOwned(record, a->m_Trk);
    return EditOwned(record, nullptr);
}

namespace {
// In the editor the document runs the editor, so that the change can be undone.
bool ByDocument(Observer& record, CTrk* owner) {
    return owner && owner->m_EditHost && owner->m_EditHost->ExploreRecord(record);
}
} // namespace

void TrackSection::Explore() {
    if (!ByDocument(*this, m_Trk))
        EditTrackRecord(*this);
}
void WallSection::Explore() {
    if (!ByDocument(*this, m_Trk))
        EditTrackRecord(*this);
}
void AltitudeSection::Explore() {
    if (!ByDocument(*this, m_Trk))
        EditTrackRecord(*this);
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
