#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class Node;
class NodeStream;

// Thrown by the factory on an unknown flavor code; the tree reader shows it and stops.
class C3doErrorException : public std::runtime_error {
public:
    explicit C3doErrorException(const std::string& text) : std::runtime_error(text) {}
    std::string Text() const { return what(); }
};

// Makes the node class of a flavor code (reading flavor 5's reference and subtype first).
// The stream may be null for every code but 5. Null for an unknown flavor-5 subtype.
Node* CreateNode(std::int32_t code, std::int32_t base, Node* parent, NodeStream* in);

// Per-label counters of the nodes made; they describe the last tree read.
void ResetNodeStatistics();
void PrintNodeStatistics();
