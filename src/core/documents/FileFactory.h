#pragma once

// The factory and images of member names live in the table of file kinds.
#include "documents/FileKinds.h"
