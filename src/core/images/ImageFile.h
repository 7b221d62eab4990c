#pragma once

#include "foundations/Observer.h"

#include <cstdint>
#include <string>

class CDat;

// An image referenced by name: one per entry of a 3DO file's string table.
class CImageFile : public Observer {
public:
    CImageFile(CDat* dat, std::string name)
        : Observer(KIND_IMAGE), m_Name(std::move(name)), m_Dat(dat) {}

    std::string m_Name;
    std::int32_t m_StringOffset = 0;
    CDat* m_Dat;
};
