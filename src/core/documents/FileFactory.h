#pragma once

#include "foundations/RavolaFile.h"

#include <memory>
#include <string>

// The file object for a member name, chosen by its extension (or its base "setup").
std::unique_ptr<CRavolaFile> CreateFileForName(const std::string& name);
// The tree image of a member name.
int TreeImageForName(const std::string& name);
