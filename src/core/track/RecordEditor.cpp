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
    if (auto* s = dynamic_cast<TrackSection*>(&record))
        return EditOwned(record, s->m_Trk);
    if (auto* w = dynamic_cast<WallSection*>(&record))
        return EditOwned(record, w->m_Trk);
    if (auto* a = dynamic_cast<AltitudeSection*>(&record))
        return EditOwned(record, a->m_Trk);
    return EditOwned(record, nullptr);
}

void TrackSection::Explore() {
    EditTrackRecord(*this);
}
void WallSection::Explore() {
    EditTrackRecord(*this);
}
void AltitudeSection::Explore() {
    EditTrackRecord(*this);
}

int TrackSection::TreeImage() const {
    if (!IsCurved())
        return 17;
    return m_Curvature >= 0 ? 16 : 18;
}

float TrackSection::Unk6AsFloat() const {
    float f;
    std::memcpy(&f, &m_Unk6, sizeof f);
    return f;
}
