#pragma once

class C3do;
class Node;

// A copy of the node and everything below it, made by writing the records and reading them
// back, so that it holds exactly what a save would keep (shared nodes stay shared inside the
// copy). The copy belongs to `file` (its repository owns the new nodes), has no parent and
// is entered nowhere in the tree. Null when the records cannot be copied (the headerless
// layout keeps points inside its node records).
Node* CopySubTree(Node& node, C3do& file);
