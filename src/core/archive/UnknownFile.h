#pragma once

#include "foundations/RavolaFile.h"

// Any member the system does not understand; it travels through unpacking and building as
// its stored bytes.
class UnknownFile : public CRavolaFile {
public:
    explicit UnknownFile(std::int32_t kind = KIND_UNKNOWN) : CRavolaFile(kind) {}
    std::string GetDefaultExtension() const override { return "*.*"; }
    int LoadFromPath(const std::string&) override { return 0; }
    int ReadFromStream(BinaryReader&) override { return 0; }
};
