#pragma once

#include "foundations/Host.h"

#include <cstdint>
#include <vector>

class C3do;
class Node;

// The lines of "Add New Node...": each flavor's text and the code it carries (flavor-5
// selectors as 0x500 + subtype), in the dialog's own order; the dialog sorts them by text.
const std::vector<ListChoice>& NewNodeChoices();

// Asks the host for a flavor and builds a node of it under `parent` (the node it will be put
// under), with its fixed children as empty slots (or as many as the user asks for), and four
// vertices for the polygons 0x81D to 0x821. The file owns the node. Null when the user
// cancels or the code is one the factory does not know (its message shown).
Node* CreateNodeByDialog(C3do& file, std::int32_t base, Node* parent);
