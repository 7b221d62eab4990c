/*
 * Picks the picture by the file's dynamic type; the file keeps ownership, so the pointer must not
 * outlive it.
 */
#include "images/ImageOf.h"

#include "images/Srb.h"
#include "images/Mip.h"
#include "images/Pbf.h"

CMip* DecodedImageOf(CRavolaFile& file) {
    if (auto* mip = dynamic_cast<CMip*>(&file))
        return mip;
    if (auto* pbf = dynamic_cast<CPbf*>(&file))
        return pbf->m_Image.get();
    if (auto* srb = dynamic_cast<CSrb*>(&file))
        return srb->m_Mip.get();
    return nullptr;
}
