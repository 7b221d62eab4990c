#include "model3do/Tables.h"

#include "foundations/Format.h"
#include "model3do/ByteStreams.h"

std::string Point3D::Describe() const {
    std::int32_t w = TruncToInt32(m_W);
    if (m_AliasText.empty())
        return StrFormat("(%2.4f,%2.4f,%2.4f)unk=%d", m_X, m_Y, m_Z, w);
    return StrFormat("(%2.4f,%2.4f,%2.4f)unk=%d %s", m_X, m_Y, m_Z, w, m_AliasText.c_str());
}

std::string Point3D::TreeText() const {
    return StrFormat("[%d] %s", m_Index, Describe().c_str());
}

void CFourValues::SetNames(const char* a, const char* b, const char* c, const char* d) {
    m_Values[0].m_Name = a;
    m_Values[1].m_Name = b;
    m_Values[2].m_Name = c;
    m_Values[3].m_Name = d;
}

std::string CFourValues::Describe(int index) const {
    return StrFormat("Val[%d]: %f %f %f %f", index, m_Values[0].m_Value, m_Values[1].m_Value,
                     m_Values[2].m_Value, m_Values[3].m_Value);
}
