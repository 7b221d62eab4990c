#pragma once

class CMip;
class CRavolaFile;

// The decoded picture a mip, PBF or SRB file holds, or null for any other kind (or a PBF or
// SRB not read yet).
CMip* DecodedImageOf(CRavolaFile& file);
