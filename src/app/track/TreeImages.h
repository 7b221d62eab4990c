#pragma once

#include "foundations/TreeImage.h"

#include <QIcon>

// The tree panel's thirty images, drawn for this program (16 x 15, crisp when scaled).
const QIcon& TreeIcon(TreeImage image);
const QIcon& TreeIconByIndex(int index);
