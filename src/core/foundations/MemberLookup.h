#pragma once

#include "foundations/BinaryReader.h"

#include <string>

class CRavolaFile;

// What a file kind may ask of the archive that holds it: its own bytes, its Temp file, and the
// other members it refers to by name. The archive implements it; the kinds know no more of it.
class IMemberLookup {
public:
    virtual ~IMemberLookup() = default;

    virtual CRavolaFile* FindMain3do() const = 0;
    virtual CRavolaFile* FindMainCam() const = 0;
    virtual CRavolaFile* FindMainTrk() const = 0;
    virtual CRavolaFile* FindSrb(const std::string& base) const = 0;
    virtual CRavolaFile* FindMip(const std::string& base) const = 0;
    virtual CRavolaFile* Find3do(const std::string& base) const = 0;
    // First member whose name equals `name` ignoring case.
    virtual CRavolaFile* FindMember(const std::string& name) const = 0;
    virtual CRavolaFile* GetMember(int i) const = 0;
    virtual int GetCount() const = 0;

    // The member's stored bytes, bounded by its entry and the archive (a project member's
    // bytes are its Temp file).
    virtual BinaryReader MemberData(const CRavolaFile& member) const = 0;
    virtual bool IsProject() const = 0;
    virtual std::string TempFolder() const = 0;
    // The folder the archive lies in: where its members' files outside it are looked for.
    virtual std::string TrackFolder() const = 0;
    virtual std::string TempPathOf(const std::string& name) const = 0;
    // The folder the archive or project was opened from, where files its members name are
    // looked for outside it.
    virtual std::string DocumentFolder() const = 0;
    // True, after saying so, when the file the archive was opened from was itself rewritten
    // since: its members' bytes are no longer the ones listed, and none may be read. (A file
    // replaced under its name is still held open, and reads as it did.)
    virtual bool RefuseChangedOnDisk() const { return false; }
};
