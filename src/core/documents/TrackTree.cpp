#include "documents/TrackTree.h"

#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "archive/Ini.h"
#include "documents/FileFactory.h"
#include "foundations/Host.h"
#include "foundations/Log.h"

#include <new>

void BuildTrackTree(CDat& dat, ITreePanel& panel, TreeItem parent) {
    LogErr() << "Loading Tree" << std::endl;
    auto group = [&](const char* text, int image, bool exists) {
        return exists ? panel.AddItem(parent, text, image) : kNoItem;
    };
    TreeItem mips = group("Mip Files", 7, dat.CountKind(KIND_MIP) > 0);
    TreeItem mi4s = group("Mi4 Files", 7, dat.CountKind(KIND_MI4) > 0);
    TreeItem srbs = group("Srb Files", 11, dat.CountKind(KIND_SRB) > 0);
    TreeItem pbfs = group("Pbf Files", 12, dat.CountKind(KIND_PBF) > 0);
    TreeItem pcxs = group("Pcx Files", 12, dat.CountKind(KIND_PCX) > 0);
    TreeItem objects = group("3do Files", 0, dat.CountKind(KIND_3DO) > 0);
    TreeItem setups = group("Setup Files", 21, dat.CountKind(KIND_SETUP) > 0);
    TreeItem lps = panel.AddItem(parent, "Lp Files", 22);
    TreeItem inis = panel.AddItem(parent, "Ini Files", 20);
    TreeItem sounds = group("Sound Files (Wav)", 13, dat.CountKind(KIND_WAV) > 0);

    for (int i = 0; i < dat.m_Files.GetCount(); ++i) {
        CRavolaFile* f = dat.GetMember(i);
        try {
            TreeItem where = kNoItem;
            switch (f->m_Kind) {
            case KIND_3DO:
                where = objects;
                break;
            case KIND_MIP:
                where = mips;
                break;
            case KIND_MI4:
                where = mi4s;
                break;
            case KIND_SRB:
                where = srbs;
                break;
            case KIND_PBF:
                where = pbfs;
                break;
            case KIND_PCX:
                where = pcxs;
                break;
            default:
                if (f->m_Name.rfind("setup", 0) == 0)
                    where = setups;
                else if (f->m_Kind == KIND_WAV)
                    where = sounds;
            }
            if (!where)
                where = parent;
            f->m_TreeItem = panel.AddItem(where, f->m_Name, TreeImageForName(f->m_Name));
            panel.SetItemObject(f->m_TreeItem, f);
            f->AddToTree(f->m_TreeItem, panel);
        } catch (const std::bad_alloc&) {
            ShowMessage("Out of Memory Exception");
        }
    }
    for (int i = 0; i < 6; ++i)
        if (CLp* line = dat.m_LpSet->LineInTreeOrder(i))
            line->AddToTree(lps, panel);
    if (dat.m_TrackIni)
        dat.m_TrackIni->AddToTree(inis, panel);
    if (dat.m_RecordIni)
        dat.m_RecordIni->AddToTree(inis, panel);
    LogErr() << "Done Loading Tree" << std::endl;
}
